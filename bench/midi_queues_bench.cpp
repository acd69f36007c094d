// MIDI between the coprocessor and the renderer's threads, as the
// application wires it: a note from the coprocessor goes through the I/O
// mediator to the MIDI engine, which only tracks it while no play engine is on
// (the coprocessor sends the keybed's notes out itself), and through the
// event-side MIDI queue to the Event thread, where a client answers it through
// the mediator and the MIDI output queue.
//
// midi_round_trip: one note at a time from the coprocessor simulator until
// its answer is back; items are notes, with the p99 latency in microseconds.
// midi_queue_path: bursts of 64 notes into the mediator on the MIDI thread,
// without the simulator; "allocations" per note after a warm-up (goal 0).
// Every wait is bounded, and a run ends with an error when the answers do not
// come back one a note, so that a changed road cannot hang or mislead it.

#include "allocation_counter.hpp"
#include "app/core/event_thread.hpp"
#include "app/io/coprocessor_midi.hpp"
#include "app/io/io_mediator.hpp"
#include "base/asio/eventfd_event.hpp"
#include "base/asio/worker_thread.hpp"
#include "base/os/testing/board_environment.hpp"
#include "base/thread/manual_reset_event.hpp"
#include "board/firmware/pmx_mk3_firmware_controller.hpp"
#include "board/intercore/stm_intercore_io.hpp"
#include "board/rpmsg/sim/coprocessor_simulator.hpp"
#include "board/rpmsg/sim/simulated_rpmsg_bus.hpp"
#include "engines/din/din_midi_overload_monitor.hpp"
#include "engines/embedded/embedded_midi_engine.hpp"
#include "engines/queue/midi_event_queue.hpp"

#include <benchmark/benchmark.h>
#include <boost/asio/buffer.hpp>
#include <boost/asio/post.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace vq::odr::renderer;
using namespace std::chrono_literals;

midi::universal_packet note(std::uint32_t index) { return {{0x20900064u | ((index % 128) << 8), 0, 0, 0}}; }

// The application's side: the MIDI engine's input.
class engine_client final : public io_mediator_client {
public:
    std::shared_ptr<embedded_midi_engine> engine;

    void handleMIDIPacket(const midi::universal_packet& packet) override { engine->handle_universal_packet(packet); }
    void handleMIDISysex7(std::uint8_t group, const midi::sysex7& message) override
    {
        engine->handle_sysex7(group, message);
    }
    void dispatchIntercoreCommand(std::span<const std::byte>) override {}
    void handleDeviceEvent(const VQ::Kestrel2::DeviceEvent&) override {}
    void dispatchOnMainThread(vq::nonnull_function<void()>) override {}
};

// A client on the Event thread that answers every note through the mediator.
class answering_client final : public abstract_midi_handler {
public:
    explicit answering_client(IOMediator& mediator) : mediator_(mediator) {}

    void handle_universal_packet(const midi::universal_packet& packet) override
    {
        mediator_.send_universal_packet(packet);
    }
    void handle_sysex7(std::uint8_t, midi::sysex7&&) override {}
    void handle_universal_packets(std::span<const midi::universal_packet> packets) override
    {
        mediator_.send_universal_packets(packets);
    }

private:
    IOMediator& mediator_;
};

// Counts what would be written to the coprocessor.
class counting_link final : public vq::midi_support::abstract_midi_sender {
public:
    void send_universal_packet(const midi::universal_packet&) override { packets.fetch_add(1); }
    void send_universal_packets(std::span<const midi::universal_packet> sent) override { packets.fetch_add(sent.size()); }
    void send_sysex7(std::uint8_t, midi::sysex7&&) override {}
    void send_sysex7(std::uint8_t, const midi::sysex7&) override {}

    std::atomic<std::uint64_t> packets{0};
};

// The pieces of the application between the MIDI channel and the Event
// thread, in its order, around a mediator and a link to the coprocessor.
struct midi_roads {
    midi_roads(boost::asio::io_context& eventLoop, boost::asio::io_context& midiLoop, IOMediator& mediator,
               engine_client& client, vq::midi_support::abstract_midi_sender& link)
        : eventQueue(eventLoop), outputQueue(midiLoop), monitor(eventLoop, 3, [] {}, [] {}, 1000, 1000)
    {
        client.engine = std::make_shared<embedded_midi_engine>(
            midiLoop, eventLoop, std::make_shared<midi_thread_midi_sender>(link, monitor, dinMirror), nullptr);
        dinMirror.test_and_set();
        eventQueue.set_consumer(std::make_shared<answering_client>(mediator));
        outputQueue.set_consumer(std::make_shared<midi_output_queue_consumer>(link));
        eventQueue.set_backoff_relief([this] { outputQueue.drain(); });
        mediator.setMIDIQueues(&eventQueue, &outputQueue);
        eventQueue.start();
        outputQueue.start();
    }

    midi_event_queue eventQueue;
    midi_event_queue outputQueue;
    std::atomic_flag dinMirror;
    din_midi_overload_monitor monitor;
};

// Each note comes back once: the client's answer (the engine only tracks it).
constexpr std::size_t answers_per_note = 1;
// The longest wait for answers, far above any latency measured here.
constexpr auto answer_timeout = 5s;
// How long answers that should not come are waited for at the end of a run.
constexpr auto extra_answers_settle = 50ms;

constexpr const char* missing_answer = "a note's answer did not come back";
constexpr const char* extra_answers = "notes came back more than once: the MIDI road has changed";

void midi_round_trip(benchmark::State& state)
{
    vq::os::testing::board_environment board;
    board.write_board_file("/.lumeros-version", "1.0.0\n");
    vq::stm32mp1::sim::coprocessor_simulator simulator;
    vq::stm32mp1::sim::simulated_rpmsg_bus bus(simulator);
    simulator.connect(bus);
    event_thread events;
    events.start_thread(true);
    auto client = std::make_shared<engine_client>();
    auto mediator = std::make_shared<IOMediator>(events.context(), client);
    STMIntercoreIO io(mediator, std::make_shared<PMXMk3FirmwareController>(mediator, nullptr), events.context());
    coprocessor_midi_link link(io);
    {
        midi_roads roads(events.context(), io.midi_context(), *mediator, *client, link);
        mediator->setIntercoreIO(&io);
        io.openChannels();
        auto gate = std::make_shared<manual_reset_event>();
        io.start({}, gate, false);
        gate->set();

        std::vector<double> latencies;
        std::uint32_t sent = 0;
        // The microseconds until the note's answer is back; false when it does not come.
        const auto send_one = [&](double& latency) {
            const auto word = note(sent++).words[0];
            const std::array<std::byte, 4> bytes{static_cast<std::byte>(word), static_cast<std::byte>(word >> 8),
                                                 static_cast<std::byte>(word >> 16),
                                                 static_cast<std::byte>(word >> 24)};
            const auto begin = std::chrono::steady_clock::now();
            if (!simulator.send_midi(bytes) || !simulator.wait_for_midi_packets(sent * answers_per_note, answer_timeout)) {
                return false;
            }
            latency = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
            return true;
        };
        double latency = 0;
        if (!send_one(latency)) {  // the MIDI thread starts
            state.SkipWithError(missing_answer);
        }
        for (auto _ : state) {
            if (!send_one(latency)) {
                state.SkipWithError(missing_answer);
                break;
            }
            latencies.push_back(latency);
        }
        std::this_thread::sleep_for(extra_answers_settle);
        if (!state.error_occurred() && simulator.midi_packets().size() != sent * answers_per_note) {
            state.SkipWithError(extra_answers);
        }
        if (!latencies.empty()) {
            std::sort(latencies.begin(), latencies.end());
            state.counters["p99_us"] = latencies[latencies.size() * 99 / 100];
        }
        state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
        io.stopIOThread();
        io.stopMIDIThread();
        events.stop(true);
        mediator->setMIDIQueues(nullptr, nullptr);
        client->engine.reset();  // its wake-ups belong to the loops
    }
    mediator->setIntercoreIO(nullptr);
}
BENCHMARK(midi_round_trip)->UseRealTime()->Unit(benchmark::kMicrosecond);

void midi_queue_path(benchmark::State& state)
{
    constexpr std::size_t burst = 64;
    event_thread events;
    events.start_thread(true);
    vq::asio::worker_thread midi(vq::asio::unsafe_io);
    midi.start_thread(true);
    auto client = std::make_shared<engine_client>();
    auto mediator = std::make_shared<IOMediator>(events.context(), client);
    counting_link link;
    {
        midi_roads roads(events.context(), midi.context(), *mediator, *client, link);
        std::array<midi::universal_packet, burst> notes;
        for (std::uint32_t i = 0; i < burst; ++i) {
            notes[i] = note(i);
        }
        // Each wake-up of the trigger feeds one burst on the MIDI thread, as
        // the MIDI channel's reads do (a post from this thread would allocate).
        vq::asio::eventfd_event trigger(midi.context());
        std::uint64_t triggered = 0;
        std::function<void()> feed = [&] {
            trigger.descriptor().async_read_some(boost::asio::buffer(&triggered, sizeof triggered),
                                                 [&](const boost::system::error_code& error, std::size_t) {
                                                     if (error) {
                                                         return;
                                                     }
                                                     for (const auto& packet : notes) {
                                                         mediator->handleIntercoreUniversalPacket(packet);
                                                     }
                                                     feed();
                                                 });
        };
        boost::asio::post(midi.context(), feed);
        std::uint64_t expected = 0;
        // False when the burst's answers do not all come back.
        const auto run_burst = [&] {
            trigger.notify();
            expected += burst * answers_per_note;
            const auto deadline = std::chrono::steady_clock::now() + answer_timeout;
            while (link.packets.load() < expected) {
                if (std::chrono::steady_clock::now() > deadline) {
                    return false;
                }
                std::this_thread::yield();
            }
            return true;
        };
        for (int i = 0; i < 100; ++i) {
            if (!run_burst()) {  // warm-up: the loops' handler memory, the queues' slots
                state.SkipWithError(missing_answer);
                break;
            }
        }
        const std::uint64_t before = vq::bench::allocation_count();
        for (auto _ : state) {
            if (!run_burst()) {
                state.SkipWithError(missing_answer);
                break;
            }
        }
        if (state.iterations() > 0) {
            const auto notesSent = static_cast<double>(state.iterations() * burst);
            state.counters["allocations"] =
                benchmark::Counter(static_cast<double>(vq::bench::allocation_count() - before) / notesSent);
        }
        state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * burst));
        std::this_thread::sleep_for(extra_answers_settle);
        if (!state.error_occurred() && link.packets.load() != expected) {
            state.SkipWithError(extra_answers);
        }
        midi.stop(true);
        events.stop(true);
        mediator->setMIDIQueues(nullptr, nullptr);
    }
}
BENCHMARK(midi_queue_path)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    spdlog::set_level(spdlog::level::warn);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
