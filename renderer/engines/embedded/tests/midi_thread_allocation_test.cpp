// Runs in a program of its own: the global allocation functions below count
// the allocations of each thread, so that the MIDI thread's share is seen.
#include "engines/embedded/embedded_midi_engine.hpp"
#include "engines/embedded/tests/fixed_midi_function_data.hpp"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <thread>

namespace {

// A thread-local of plain type in the program itself allocates nothing when
// it is read.
thread_local std::uint64_t allocations_of_this_thread = 0;

void* allocate(std::size_t size)
{
    ++allocations_of_this_thread;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace vq::odr::renderer {
namespace {

using midi_function_data = testing::fixed_midi_function_data;

// Counts what leaves the engine; allocates nothing.
class counting_sender final : public vq::midi_support::abstract_midi_sender {
public:
    void send_universal_packet(const midi::universal_packet&) override { ++packets; }
    void send_universal_packets(std::span<const midi::universal_packet> sent) override { packets += sent.size(); }
    void send_sysex7(std::uint8_t, midi::sysex7&&) override {}
    void send_sysex7(std::uint8_t, const midi::sysex7&) override {}
    std::atomic<std::size_t> packets{0};
};

// The key glow's end of the notes' table, on the Event thread.
class note_table_observer final : public midi_note_on_state::observer {
public:
    void note_on_state_changed(const midi_note_on_state&) override {}
};

// The engine's side of the MIDI thread with the Event thread running apart,
// as in the program: the notes' table and the settings cross between them.
class MidiThreadAllocations : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        model->add_observer(engine.controller());
        engine.controller()->set_active_note_observer(keyglow);
        model->data().scale_model.scale = main_scale{1};
        model->data().scale_model.enabled = GetParam();
        model->notify_scale_changed();
        while (midi.poll() + events.poll() > 0) {
        }
        ASSERT_EQ(engine.fluxplay_engine().is_active(), GetParam());
        events.restart();
        event_thread = std::thread([this] { events.run(); });
    }
    void TearDown() override
    {
        events.stop();
        event_thread.join();
    }

    // On a MIDI thread of its own, inside its loop as the packets' reads
    // are: `warm_up` key presses (note on, note off of keys round two
    // octaves), then `presses` more, each followed by the loop's own work;
    // the allocations of that thread during the second lot.
    std::uint64_t allocations_of_presses(int warm_up, int presses)
    {
        std::uint64_t allocations = 0;
        const auto press = [this](int i) {
            const std::uint32_t note = 48 + static_cast<std::uint32_t>(i % 24);
            engine.handle_universal_packet({{0x20900064 | note << 8, 0, 0, 0}});
            engine.handle_universal_packet({{0x20800040 | note << 8, 0, 0, 0}});
            midi.poll();
        };
        boost::asio::post(midi, [&] {
            for (int i = 0; i < warm_up; ++i) {
                press(i);
            }
            const std::uint64_t before = allocations_of_this_thread;
            for (int i = 0; i < presses; ++i) {
                press(i);
            }
            allocations = allocations_of_this_thread - before;
            midi.stop();
        });
        std::thread midi_thread([this] {
            midi.restart();
            midi.run();
        });
        midi_thread.join();
        return allocations;
    }

    boost::asio::io_context midi;
    boost::asio::io_context events;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work =
        boost::asio::make_work_guard(events);
    std::thread event_thread;
    std::shared_ptr<counting_sender> output = std::make_shared<counting_sender>();
    embedded_midi_engine engine{midi, events, output, std::make_shared<midi_function_data>()};
    std::shared_ptr<models::fluxplay_engine_model> model = std::make_shared<models::fluxplay_engine_model>();
    std::shared_ptr<note_table_observer> keyglow = std::make_shared<note_table_observer>();
};

// Played or only tracked, a note allocates nothing on the MIDI thread once
// the road has been taken once.
TEST_P(MidiThreadAllocations, NotesAllocateNothing)
{
    EXPECT_EQ(allocations_of_presses(30, 1000), 0U);
    EXPECT_EQ(output->packets.load(), GetParam() ? 2U * 1030 : 0U);
}

INSTANTIATE_TEST_SUITE_P(EnginesOffAndScaleEngineOn, MidiThreadAllocations, ::testing::Bool());

}  // namespace
}  // namespace vq::odr::renderer
