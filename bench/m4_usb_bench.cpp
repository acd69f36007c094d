// The coprocessor firmware's USB data paths, host build on the simulator:
// UMPs through the USB MIDI burst buffer, and the host-data Sync pipes' bytes
// between the simulator's USB host and its Linux (Sync OUT copies each byte
// once into the stream, Sync IN copies each of Linux's messages once into
// its ring and gives its buffer back, keeping it in place while the ring is
// full).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" {
#include "main/main_fsm.h"
#include "main/main_startup.h"
#include "odr/intercore_odr_pipes.h"
#include "openamp/rpmsg_virtio_sim.h"
#include "sim/sim.h"
#include "sim/sim_usb.h"
#include "usb/usbd_composite.h"
#include "usb/usbd_midi_burst.h"
}

namespace {

constexpr std::uint32_t kOdrChannel = 1024;
constexpr std::uint32_t kLinuxOdr = kOdrChannel + 0x1000;

std::uint64_t bytesAtLinux;

void countAtLinux(void*, std::uint32_t source, std::uint32_t, const std::uint8_t*, std::uint32_t length)
{
    if (source == kOdrChannel) {
        bytesAtLinux += length;
    }
}

void runFor(std::uint64_t microseconds) { Sim_vRunUntil(Sim_uGetNowUs() + microseconds); }

void control(std::uint8_t request, std::uint16_t value)
{
    SimUsbSetup setup{0x00, request, value, 0, 0};
    std::uint32_t length = 0;
    (void)SimUsb_eControl(&setup, nullptr, &length);
}

// Booted to the handshake stage, "rpmsg-vq-odr" opened by Linux, the device
// configured and the pipes told the host is there.
bool startPipes()
{
    Sim_vPowerOn();
    SimRpmsg_vSetLinuxReceiver(countAtLinux, nullptr);
    Sim_vScheduleIpcc(1, MAIN_IPCC_CHANNEL_ATTACH);
    if (!Sim_bBoot()) {
        return false;
    }
    Sim_vRunUntil(500000);
    const std::uint8_t open[2] = {0, 0};
    if (eStateMainFSM != MAIN_STATE_HANDSHAKE || !SimRpmsg_bLinuxSend(kLinuxOdr, kOdrChannel, open, 2) ||
        !Sim_bRunGuarded(MX_USB_DEVICE_Init) || SimUsb_eAttach(PORT_USB_SPEED_HIGH) != SIM_USB_ACK) {
        return false;
    }
    control(5, 7);
    control(9, 1);
    ODR_vNotifyHostConnection(true);
    runFor(1000);
    bytesAtLinux = 0;
    return true;
}

void burst_buffer_umps(benchmark::State& state)
{
    USBD_MIDI_Burst_vFlush();
    const std::uint32_t ump[2] = {0x40903C00u, 0x7F000000u};  // a MIDI 2.0 note on
    std::uint64_t umps = 0;
    for (auto _ : state) {
        while (USBD_MIDI_Burst_eAppend(ump, sizeof ump) == 0) {
            ++umps;
        }
        const std::uint8_t* chunk = nullptr;
        while (USBD_MIDI_Burst_uTakeChunk(&chunk) != 0) {
            benchmark::DoNotOptimize(chunk);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(umps));
}
BENCHMARK(burst_buffer_umps);

// Packets of 512 bytes from the host, each copied once into the stream and
// sent to Linux from the idle loop.
void sync_out_bytes(benchmark::State& state)
{
    if (!startPipes()) {
        state.SkipWithError("the pipes did not start");
        return;
    }
    const std::vector<std::uint8_t> packet(512, 0x5A);
    for (auto _ : state) {
        (void)SimUsb_eOut(0x03, packet.data(), static_cast<std::uint32_t>(packet.size()));
        runFor(100);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytesAtLinux));
}
BENCHMARK(sync_out_bytes);

// Linux's messages of 496 bytes, each copied into Sync IN's ring, its
// buffer given back, and sent to the host from the copy.
void sync_in_bytes(benchmark::State& state)
{
    if (!startPipes()) {
        state.SkipWithError("the pipes did not start");
        return;
    }
    const std::vector<std::uint8_t> message(496, 0xA5);
    std::vector<std::uint8_t> received(512);
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        (void)SimRpmsg_bLinuxSend(kLinuxOdr, kOdrChannel, message.data(), static_cast<std::uint32_t>(message.size()));
        runFor(100);
        std::uint32_t length = 0;
        if (SimUsb_eIn(0x83, received.data(), static_cast<std::uint32_t>(received.size()), &length) == SIM_USB_ACK) {
            bytes += length;
        }
        runFor(100);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(sync_in_bytes);

// Frames of 1 MiB from Linux in messages of 496 bytes, sent as fast as
// Linux's buffers come back, read by a host that takes every transfer at
// once. Besides the host's time: the bytes per second of the firmware's
// own clock ("firmware_bytes_per_second").
void sync_in_megabyte_frames(benchmark::State& state)
{
    if (!startPipes()) {
        state.SkipWithError("the pipes did not start");
        return;
    }
    constexpr std::uint32_t kFrame = 4 + (1U << 20);
    std::vector<std::uint8_t> message(496, 0xA5);
    std::vector<std::uint8_t> received(4096);
    std::uint64_t bytes = 0;
    const std::uint64_t startUs = Sim_uGetNowUs();
    for (auto _ : state) {
        std::uint32_t sent = 0;
        std::uint32_t got = 0;
        const std::uint64_t frameStartUs = Sim_uGetNowUs();
        while (got < kFrame) {
            if (Sim_uGetNowUs() - frameStartUs > 600'000'000) {
                state.SkipWithError("a frame did not arrive within 10 minutes of the firmware's clock");
                return;
            }
            while (sent < kFrame && SimRpmsg_uGetLinuxBuffersFree() != 0) {
                const std::uint32_t length = std::min<std::uint32_t>(496, kFrame - sent);
                if (sent == 0) {
                    const std::uint32_t payload = kFrame - 4;
                    std::memcpy(message.data(), &payload, 4);
                } else {
                    std::memset(message.data(), 0xA5, 4);
                }
                if (!SimRpmsg_bLinuxSend(kLinuxOdr, kOdrChannel, message.data(), length)) {
                    break;
                }
                sent += length;
            }
            runFor(20);
            std::uint32_t length = 0;
            while (SimUsb_eIn(0x83, received.data(), static_cast<std::uint32_t>(received.size()), &length) ==
                       SIM_USB_ACK &&
                   length != 0) {
                got += length;
                runFor(5);
            }
        }
        bytes += got;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    const double firmwareSeconds = static_cast<double>(Sim_uGetNowUs() - startUs) / 1e6;
    state.counters["firmware_bytes_per_second"] = static_cast<double>(bytes) / firmwareSeconds;
}
BENCHMARK(sync_in_megabyte_frames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
