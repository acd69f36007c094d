// Throughput of the coprocessor firmware's MIDI conversion, host build: the
// DIN input's byte stream and USB-MIDI 1.0 packets into UMPs, and UMPs into
// MIDI 1.0 bytes and packets for the DIN output and the host. Reported as
// messages per second (items_per_second).

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

extern "C" {
#include "midi/midi1_to_ump.h"
#include "midi/ump_to_midi1.h"
}

namespace {

std::uint32_t made;  // keeps the conversions from being optimised away

std::int32_t count_ump(const Ump* ump)
{
    made += ump->auWords[0];
    return 0;
}

std::int32_t count_bytes(const std::uint8_t* bytes, std::uint32_t length)
{
    made += bytes[0] + length;
    return 0;
}

std::int32_t count_packet(const std::uint8_t* packet)
{
    made += packet[0];
    return 0;
}

// Notes with running status and clocks in between: 8 messages.
constexpr std::array<std::uint8_t, 16> din_stream = {0x90, 0x3C, 0x40, 0x3E, 0x40, 0xF8, 0x40, 0x40,
                                                     0x80, 0x3C, 0x00, 0x3E, 0x00, 0xF8, 0x40, 0x00};
constexpr int din_messages = 8;

void din_bytes_to_ump(benchmark::State& state)
{
    Midi1ToUmp converter;
    MIDI1_TO_UMP_eInit(&converter, 2);
    MIDI1_TO_UMP_eRegisterCallback(&converter, count_ump);
    for (auto _ : state) {
        for (std::uint8_t byte : din_stream) {
            MIDI1_TO_UMP_eConvertStream(&converter, byte);
        }
    }
    state.SetItemsProcessed(state.iterations() * din_messages);
    benchmark::DoNotOptimize(made);
}
BENCHMARK(din_bytes_to_ump);

// A note on, a note off and a clock, then a 12-byte SysEx in four packets.
constexpr std::array<std::array<std::uint8_t, 4>, 7> usb_packets = {{{0x09, 0x90, 0x3C, 0x40},
                                                                     {0x08, 0x80, 0x3C, 0x00},
                                                                     {0x0F, 0xF8, 0x00, 0x00},
                                                                     {0x04, 0xF0, 0x7E, 0x7F},
                                                                     {0x04, 0x01, 0x02, 0x03},
                                                                     {0x04, 0x04, 0x05, 0x06},
                                                                     {0x07, 0x07, 0x08, 0xF7}}};
constexpr int usb_messages = 4;

void usb_packets_to_ump(benchmark::State& state)
{
    Midi1ToUmp converter;
    MIDI1_TO_UMP_eInit(&converter, 0);
    MIDI1_TO_UMP_eRegisterCallback(&converter, count_ump);
    for (auto _ : state) {
        for (const auto& packet : usb_packets) {
            MIDI1_TO_UMP_eConvertMessageUSB(&converter, packet.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * usb_messages);
    benchmark::DoNotOptimize(made);
}
BENCHMARK(usb_packets_to_ump);

// Two notes, a clock and a SysEx of two packets: 4 messages.
const std::array<Ump, 5> umps = {{{{0x23903C40u, 0, 0, 0}},
                                  {{0x23803C00u, 0, 0, 0}},
                                  {{0x13F80000u, 0, 0, 0}},
                                  {{0x33167E7Fu, 0x01020304u, 0, 0}},
                                  {{0x33330506u, 0x07000000u, 0, 0}}}};
constexpr int ump_messages = 4;

void ump_to_midi1(benchmark::State& state)
{
    UmpToMidi1 converter;
    UMP_TO_MIDI1_eInit(&converter, 0);
    UMP_TO_MIDI1_eRegisterCallback(&converter, UMP_TO_MIDI1_CALLBACK_BYTES, {.pfBytes = count_bytes});
    UMP_TO_MIDI1_eRegisterCallback(&converter, UMP_TO_MIDI1_CALLBACK_PACKET, {.pfPacket = count_packet});
    for (auto _ : state) {
        for (const Ump& ump : umps) {
            UMP_TO_MIDI1_eConvertUMP(&converter, &ump);
        }
    }
    state.SetItemsProcessed(state.iterations() * ump_messages);
    benchmark::DoNotOptimize(made);
}
BENCHMARK(ump_to_midi1);

}  // namespace

BENCHMARK_MAIN();
