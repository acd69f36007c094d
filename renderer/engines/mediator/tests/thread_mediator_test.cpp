/*
 * Exercises the path between a model's controller and an engine settings target through the thread
 * mediator. Model changes come out at the target when the midi loop runs, and note states come out
 * at the controller's observer when the event loop runs. The fixture polls both loops by hand, so
 * a test decides when each side wakes up. The last test uses real worker threads instead and
 * destroys the mediator while their queues are full.
 */
#include "engines/mediator/embedded_midi_engine_controller.hpp"
#include "engines/mediator/embedded_midi_engine_thread_mediator.hpp"
#include "engines/mediator/tests/recording_settings_target.hpp"

#include "base/asio/worker_thread.hpp"

#include <boost/asio/post.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace vq::odr::renderer {
namespace {

using testing::recording_settings_target;

class recording_note_observer : public midi_note_on_state::observer {
public:
    void note_on_state_changed(const midi_note_on_state& state) override { tables.push_back(state); }
    std::vector<midi_note_on_state> tables;
};

// Both loops run on the test thread, one poll at a time.
class ThreadMediator : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A change travels only once the controller observes the model and knows the mediator. The
        // two polls then run whatever the wiring has queued. An io_context that runs out of work
        // stops, and later polls return at once without restart(); the tests never call restart(),
        // so they rely on work staying outstanding in both loops.
        model->add_observer(controller);
        controller->set_thread_mediator(&mediator);
        midi.poll();
        events.poll();
    }

    boost::asio::io_context midi;
    boost::asio::io_context events;
    recording_settings_target target;
    std::shared_ptr<models::fluxplay_engine_model> model = std::make_shared<models::fluxplay_engine_model>();
    std::shared_ptr<embedded_midi_engine_controller> controller = std::make_shared<embedded_midi_engine_controller>();
    // Declared last because it is built from the members above, and so it is also destroyed first,
    // while they still exist.
    embedded_midi_engine_thread_mediator mediator{midi, events, target, *controller};
};

TEST_F(ThreadMediator, NothingReachesTheEngineBeforeTheFirstNotification)
{
    midi.poll();
    EXPECT_TRUE(target.applied.empty());
}

TEST_F(ThreadMediator, TwoScaleChangesBeforeTheWakeUpApplyOnlyTheSecond)
{
    model->data().scale_model.root_note = models::root_note::d;
    model->notify_scale_changed();
    model->data().scale_model.root_note = models::root_note::e;
    model->notify_scale_changed();
    midi.poll();

    // One entry, not two: the record with D was replaced before the loop ran. The value 64 is the
    // E above middle C, 60 + 4.
    ASSERT_EQ(target.applied, std::vector<std::string>{"scale"});
    EXPECT_EQ(std::get<0>(target.scales[0].engine).root_note, 64);
}

TEST_F(ThreadMediator, ModelThenArpeggiatorChangeApplyInOrderWithTheSecondArpeggiatorRecord)
{
    model->data().scale_model.enabled = true;
    model->data().midi_configuration.destination_group = 2;
    model->notify_model_changed();
    model->data().arpeggiator_model.enabled = true;
    model->notify_arpeggiator_changed();
    midi.poll();

    // Two notifications give three applies, because the arpeggiator record of the first was
    // replaced by that of the second before the poll.
    EXPECT_EQ(target.applied, (std::vector<std::string>{"scale", "arpeggiator", "midi configuration"}));
    EXPECT_TRUE(target.scales[0].enabled);
    EXPECT_TRUE(target.arpeggiators[0].enabled);
    EXPECT_EQ(target.configurations[0].destination_group, 2);
}

TEST_F(ThreadMediator, AWakeUpWithNothingNewChangesNothing)
{
    model->notify_midi_configuration_changed();
    midi.poll();
    ASSERT_EQ(target.applied.size(), 1U);

    boost::asio::post(midi, [] {});  // the loop keeps turning
    model->notify_focus_changed();   // publishes nothing
    midi.poll();
    // The record taken in the first poll is not applied again when the loop runs a second time.
    EXPECT_EQ(target.applied.size(), 1U);
}

TEST_F(ThreadMediator, SoundingNotesReachTheActiveNoteObserverOnTheEventLoop)
{
    const auto observer = mediator.active_note_observer();
    midi_note_on_state first;
    first.set(0, 60, true);
    observer->note_on_state_changed(first);  // dropped: nobody listens yet
    events.poll();

    const auto keyglow = std::make_shared<recording_note_observer>();
    controller->set_active_note_observer(keyglow);
    // Starts as a copy, so the table that arrives last holds both notes.
    midi_note_on_state second = first;
    second.set(9, 36, true);
    observer->note_on_state_changed(first);
    observer->note_on_state_changed(second);
    // The observer is not called from within the publishing call, only from the event loop.
    EXPECT_TRUE(keyglow->tables.empty());
    events.poll();
    // Two states published before one poll arrive as one call with the newer table.
    ASSERT_EQ(keyglow->tables.size(), 1U);
    EXPECT_EQ(keyglow->tables[0], second);
}

TEST(ThreadMediatorTeardown, CompletionsAfterDestructionTouchNothingWhileBothLoopsAreBusy)
{
    vq::asio::worker_thread midi_thread;
    vq::asio::worker_thread event_thread;
    midi_thread.start_thread(true);
    event_thread.start_thread(true);
    const auto keep_busy = [](vq::asio::worker_thread& thread) {
        for (int i = 0; i < 50; ++i) {
            // Fifty sleeps of 200 microseconds queue at least 10 ms of work on a thread in each
            // round.
            boost::asio::post(thread.context(), [] { std::this_thread::sleep_for(std::chrono::microseconds(200)); });
        }
    };
    for (int round = 0; round < 20; ++round) {
        recording_settings_target target;
        auto controller = std::make_shared<embedded_midi_engine_controller>();
        auto mediator = std::make_unique<embedded_midi_engine_thread_mediator>(midi_thread.context(),
                                                                               event_thread.context(), target,
                                                                               *controller);
        controller->set_thread_mediator(mediator.get());
        controller->set_active_note_observer(std::make_shared<recording_note_observer>());
        keep_busy(midi_thread);
        keep_busy(event_thread);
        models::fluxplay_engine_model_data data;
        controller->model_changed(data);
        mediator->active_note_observer()->note_on_state_changed(midi_note_on_state{});
        // The pause grows from 0 to 1900 microseconds, so the destruction falls at different
        // points of the queued work. All pauses add up to a nominal 19 ms against 200 ms of queued
        // sleeps, which leaves many handlers to run after their round has ended.
        std::this_thread::sleep_for(std::chrono::microseconds(100 * round));
        // The target and the controller die at the end of the round too, so a late handler that
        // still used them would touch freed objects.
        mediator.reset();
    }
    midi_thread.stop(true);
    event_thread.stop(true);
}

}  // namespace
}  // namespace vq::odr::renderer
