// The MIDI packet paths of the real-time thread: cutting sysex7 messages into
// packets through a chunking sender, and cutting packets out of the byte stream
// from the coprocessor. Both must allocate nothing once warmed up; the
// "allocations" counter is per iteration after a warm-up pass (goal 0).

#include "allocation_counter.hpp"
#include "base/midi/chunk_midi_sender.hpp"
#include "base/midi/universal_packet_stream.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using vq::midi_support::abstract_midi_sender;
using vq::midi_support::chunk_midi_sender;

// The end of the chain: looks at every packet and keeps nothing.
class discarding_sender : public abstract_midi_sender {
public:
    void send_universal_packet(const midi::universal_packet& packet) override { take(packet); }
    void send_universal_packets(std::span<const midi::universal_packet> packets) override
    {
        for (const auto& packet : packets)
            take(packet);
    }
    // A whole message that gets this far is dropped without being counted, so the count below
    // holds only what arrived as packets.
    void send_sysex7(std::uint8_t, midi::sysex7&&) override {}
    void send_sysex7(std::uint8_t, const midi::sysex7&) override {}

    // Runs on over the sender's whole life and is not reset between sends.
    std::uint64_t packets = 0;

private:
    void take(const midi::universal_packet& packet)
    {
        ++packets;
        benchmark::DoNotOptimize(packet.words[1]);
    }
};

// Must run after the timed loop, since it divides by the iterations done. The mean keeps its
// fraction: one allocation in 1000 iterations shows as 0.001, not 0.
void report_allocations(benchmark::State& state, std::uint64_t before)
{
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(vq::bench::allocation_count() - before) / iterations);
}

void sysex7_to_packets(benchmark::State& state)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    midi::sysex7 message{midi::universal_non_real_time, std::vector<std::uint8_t>(size)};
    for (std::size_t i = 0; i < size; ++i)
        message.data[i] = static_cast<std::uint8_t>(i * 7);

    auto downstream = std::make_shared<discarding_sender>();
    chunk_midi_sender sender(downstream);
    const auto send = [&] {
        // Lives until the lambda returns, so every timed send includes opening and closing the
        // chunking scope.
        chunk_midi_sender::scoped_chunking chunking(sender);
        sender.send_sysex7(0, message);
    };
    send();  // warm-up
    // Read while exactly one send has run; later the counter holds the sum of all sends and would
    // inflate the item rate.
    const auto packets_per_message = downstream->packets;

    // Taken after the warm-up, so that building the message, the senders and any buffers grown by
    // the first send stay out of the count.
    const auto allocations_before = vq::bench::allocation_count();
    for (auto _ : state)
        send();
    report_allocations(state, allocations_before);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * message.size()));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * packets_per_message));
}
BENCHMARK(sysex7_to_packets)->Arg(1024)->Arg(20000);

// A stream of 1-, 2- and 4-word packets, cut into reads of at most 496 bytes
// as the rpmsg channel delivers them.
struct mixed_stream {
    std::vector<std::uint8_t> bytes;
    std::size_t packets = 0;

    mixed_stream()
    {
        // One round of the pattern is 1 + 2 + 1 + 2 + 4 = 10 words, or 40 bytes; the 4000 packets
        // make 800 rounds, 32000 bytes.
        const std::array<midi::universal_packet, 5> pattern{{
            {{0x20903C7F, 0, 0, 0}},
            {{0x40B00700, 0xFFFFFFFF, 0, 0}},
            {{0x10F80000, 0, 0, 0}},
            {{0x30167E01, 0x02030405, 0, 0}},
            {{0xF0000001, 1, 2, 3}},
        }};
        std::array<std::uint8_t, 16> buffer{};
        for (std::size_t i = 0; i < 4000; ++i) {
            // The buffer fits the longest packet, four words. Only the bytes just written are
            // appended, as a shorter packet leaves older ones behind it.
            const auto size = vq::midi_support::write_packet_bytes(pattern[i % pattern.size()], buffer);
            bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(size));
            ++packets;
        }
    }
};

void universal_packet_assembly(benchmark::State& state)
{
    constexpr std::size_t read_size = 496;
    const mixed_stream stream;
    // Shared by all passes, because a packet may begin in one read and end in the next: the second
    // read ends at byte 992, 8 bytes into a 16-byte packet.
    vq::midi_support::universal_packet_stream_assembler assembler;
    std::uint64_t delivered = 0;
    const auto feed_all = [&] {
        const std::span<const std::uint8_t> bytes(stream.bytes);
        for (std::size_t offset = 0; offset < bytes.size(); offset += read_size) {
            // The last read is shorter: 64 reads cover 31744 bytes and leave 256.
            assembler.feed(bytes.subspan(offset, std::min(read_size, bytes.size() - offset)),
                           [&](const midi::universal_packet& packet) {
                               ++delivered;
                               benchmark::DoNotOptimize(packet.words[0]);
                           });
        }
    };
    // The stream ends on a packet boundary, so each pass starts with no partial packet left from
    // the one before.
    feed_all();  // warm-up

    const auto allocations_before = vq::bench::allocation_count();
    for (auto _ : state)
        feed_all();
    report_allocations(state, allocations_before);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * stream.packets));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.bytes.size()));
    // Includes the warm-up's packets, so the rates above are worked out from the stream's own
    // totals instead.
    benchmark::DoNotOptimize(delivered);
}
BENCHMARK(universal_packet_assembly);

}  // namespace

BENCHMARK_MAIN();
