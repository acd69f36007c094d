/*
 * Drives the client against real engine and global models, with test doubles that count light
 * refreshes and record tracked events. Device actions are compared as formatted text, and the
 * encoder state is read through the index of one quantizer. Many tests write to the model data
 * directly and then call a notify method, which separates a change from its announcement.
 */
#include "clients/play_assist/play_assist_client.hpp"

#include "base/testing/log_capture.hpp"
#include "device/delegates/testing/stub_delegate_factory.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace events = client_actions;

// Counts into an integer owned by the factory, so the count can still be read after the client has
// destroyed the delegate. The factory must therefore outlive it.
class counting_delegate final : public abstract_play_assist_device_specific_delegate {
public:
    explicit counting_delegate(int& refreshes) : refreshes_(refreshes) {}
    void refresh_leds() override { ++refreshes_; }
    bool shift_held() const override { return shift; }
    bool shift = false;

private:
    int& refreshes_;
};

class factory final : public testing::stub_delegate_factory {
public:
    std::unique_ptr<abstract_play_assist_device_specific_delegate> create_play_assist_delegate(
        std::shared_ptr<const models::fluxplay_engine_model>,
        std::shared_ptr<const models::global_play_assist_model>) override
    {
        auto made = std::make_unique<counting_delegate>(refreshes);
        // Taken before ownership passes to the caller; the pointer owns nothing and is valid only
        // while the client keeps its delegate.
        delegate = made.get();
        return made;
    }
    int refreshes = 0;
    counting_delegate* delegate = nullptr;
};

// Keeps a copy of each event. The using declaration keeps the base class's other record_event
// overloads visible, which the override would otherwise hide.
class recording_tracker final : public abstract_data_tracker {
public:
    using abstract_data_tracker::record_event;
    void record_event(protocol::data_tracking_event& event) override { events.push_back(event); }
    std::vector<protocol::data_tracking_event> events;
};

// Does nothing when notified; it serves to fill places on the engine model's limited observer
// list.
class silent_observer final : public models::fluxplay_engine_model::observer {
public:
    void model_changed(const models::fluxplay_engine_model_data&) override {}
};

class PlayAssistClient : public ::testing::Test {
protected:
    PlayAssistClient()
    {
        // Storing the text, such as "set_page fluxplay", lets one matcher check the kind of
        // action, its argument and the order.
        client->set_action_callback([this](const device_action& action) { actions.push_back(fmt::format("{}", action)); });
    }

    models::fluxplay_engine_model_data& data() { return engine->data(); }
    // The index follows the root note in semitones above c: c is 0, e is 4, g is 7 and b is 11. It
    // moves only when the quantizers are refreshed, so it shows whether a refresh took place.
    std::int32_t root_quantizer() const { return client->controller().quantizer(1).accumulator.index; }

    // Declaration order matters: the global model is built from the engine, and the client from
    // everything above it. Destruction runs in reverse, so the client goes before the factory
    // whose counter its delegate refers to.
    std::shared_ptr<models::fluxplay_engine_model> engine = std::make_shared<models::fluxplay_engine_model>();
    std::shared_ptr<models::global_play_assist_model> global = std::make_shared<models::global_play_assist_model>(engine);
    std::shared_ptr<recording_tracker> tracker = std::make_shared<recording_tracker>();
    factory delegates;
    std::shared_ptr<play_assist_client> client =
        std::make_shared<play_assist_client>(engine, global, tracker, delegates);
    std::vector<std::string> actions;
};

TEST_F(PlayAssistClient, UnfocusedEventsChangeNothingNotEvenTheLights)
{
    // Focus comes in as the second argument, so no focus_acquired() is needed. The next test sends
    // the same press with true and sees the arpeggiator enabled.
    client->handle_client_action(events::display_button{true, 2}, false);
    EXPECT_FALSE(data().arpeggiator_model.enabled);
    EXPECT_EQ(delegates.refreshes, 0);
}

TEST_F(PlayAssistClient, EveryHandledEventRefreshesTheLights)
{
    client->handle_client_action(events::display_button{true, 2}, true);
    EXPECT_TRUE(data().arpeggiator_model.enabled);
    // The enable switch lights the page itself, then the client once more.
    EXPECT_EQ(delegates.refreshes, 2);
    // This event adds only the client's own refresh, taking the count from 2 to 3.
    client->handle_client_action(events::button_play{true}, true);
    EXPECT_EQ(delegates.refreshes, 3);
}

TEST_F(PlayAssistClient, AViewSwitchIsRecordedAsAFocusChange)
{
    client->handle_client_action(events::display_button{true, 1}, true);
    EXPECT_EQ(data().fluxplay_focus, models::fluxplay_focus_kind::scale);
    ASSERT_EQ(tracker->events.size(), 1U);
    EXPECT_EQ(tracker->events[0].name, "Focus Changed");
    EXPECT_EQ(tracker->events[0].extra_values.at("Subpage"), protocol::property_value{"scale"});
}

TEST_F(PlayAssistClient, FocusShowsTheFluxplayPageWithEncodersFromTheSettings)
{
    // Set before the focus arrives and without a notification, so the 7 can only come from the
    // refresh in focus_acquired().
    data().scale_model.root_note = models::root_note::g;
    client->focus_acquired();
    EXPECT_THAT(actions, ElementsAre("set_page fluxplay"));
    EXPECT_EQ(root_quantizer(), 7);
    EXPECT_EQ(delegates.refreshes, 1);
}

TEST_F(PlayAssistClient, FocusTwiceRegistersEachObserverOnce)
{
    // Places left for the client's observer and one more: a second
    // registration of it would take the last.
    for (std::size_t other = 0; other + 2 < models::fluxplay_engine_model::max_observers; ++other) {
        engine->add_observer(std::make_shared<silent_observer>());
    }
    vq::testing::log_capture log;
    client->focus_acquired();
    client->focus_acquired();
    EXPECT_NO_THROW(engine->add_observer(std::make_shared<silent_observer>()));
    EXPECT_FALSE(log.contains("error:"));

    // Shift 8 with a host hands the screen over once, not twice.
    global->set_host_fluxplay_model(std::make_shared<models::fluxplay_model>());
    // Drops the page action from the two focus calls, so that only what the focus change causes is
    // compared.
    actions.clear();
    global->set_focus(models::play_assist_focus::external);
    EXPECT_THAT(actions, ElementsAre("request_instance_focus fluxplay"));
}

TEST_F(PlayAssistClient, TheEngineObserverRefreshesOnlyForScaleModeScaleOrEngineMode)
{
    client->focus_acquired();
    // The first notification always refreshes.
    data().scale_model.root_note = models::root_note::e;
    engine->notify_scale_changed();
    EXPECT_EQ(root_quantizer(), 4);

    // Only the root note changes, which the observer does not compare, so the index stays at 4
    // although the model now holds b.
    data().scale_model.root_note = models::root_note::b;
    engine->notify_scale_changed();
    engine->notify_arpeggiator_changed();
    EXPECT_EQ(root_quantizer(), 4);

    // The new scale mode triggers the refresh, which also picks up the b set earlier, hence 11.
    data().scale_model.scale_mode = models::scale_mode::harmonizer;
    engine->notify_scale_changed();
    EXPECT_EQ(root_quantizer(), 11);

    data().scale_model.root_note = models::root_note::c;
    // Scale mode and scale stay the same here, so the engine mode alone causes the refresh that
    // brings the index to 0 for c.
    data().arpeggiator_model.mode = models::arpeggiator_mode::arpeggiator;
    engine->notify_model_changed();
    EXPECT_EQ(root_quantizer(), 0);
}

TEST_F(PlayAssistClient, NothingIsObservedWhileUnfocused)
{
    client->focus_acquired();
    client->focus_released();
    // The observer has not been notified yet, and a first notification while focused always
    // refreshes. An index of 4 would therefore show that it was still at work.
    data().scale_model.root_note = models::root_note::e;
    engine->notify_model_changed();
    EXPECT_EQ(root_quantizer(), 0);

    global->set_host_fluxplay_model(std::make_shared<models::fluxplay_model>());
    actions.clear();
    global->set_focus(models::play_assist_focus::external);
    EXPECT_THAT(actions, IsEmpty());
}

TEST_F(PlayAssistClient, EachExternalFocusNotificationWhileFocusedAsksForTheInstancesFluxplayPage)
{
    client->focus_acquired();
    actions.clear();
    // The focus is not external yet, so this notification asks for nothing; the two after the
    // change give one request each.
    global->notify_model_changed();
    EXPECT_THAT(actions, IsEmpty());
    global->data().active_focus = models::play_assist_focus::external;
    global->notify_model_changed();
    global->notify_model_changed();
    EXPECT_THAT(actions, ElementsAre("request_instance_focus fluxplay", "request_instance_focus fluxplay"));
}

TEST_F(PlayAssistClient, AClientDestroyedWhileFocusedLeavesNothingOnTheModels)
{
    client->focus_acquired();
    // Destroys the client without focus_released(), so the destructor alone has to take both
    // observers off the models.
    client.reset();
    // The observers are gone with the client: these reach nothing freed.
    data().scale_model.scale_mode = models::scale_mode::chord_set;
    engine->notify_model_changed();
    global->data().active_focus = models::play_assist_focus::external;
    global->notify_model_changed();
    // Filling every place shows that the client gave its own back; an observer left behind would
    // make the last registration throw.
    for (std::size_t other = 0; other < models::fluxplay_engine_model::max_observers; ++other) {
        EXPECT_NO_THROW(engine->add_observer(std::make_shared<silent_observer>()));
    }
}

TEST_F(PlayAssistClient, AFullObserverListIsLoggedAndThePageStillShows)
{
    for (std::size_t other = 0; other < models::fluxplay_engine_model::max_observers; ++other) {
        engine->add_observer(std::make_shared<silent_observer>());
    }
    vq::testing::log_capture log;
    // The engine model's exception is caught inside, and the steps after it still run: the page is
    // set and the lights are refreshed once.
    EXPECT_NO_THROW(client->focus_acquired());
    EXPECT_THAT(actions, ElementsAre("set_page fluxplay"));
    EXPECT_EQ(delegates.refreshes, 1);
    EXPECT_TRUE(log.contains("error: PlayAssistClient::focus_acquired: cannot observe the engine settings"));
    // The page works all the same.
    client->handle_client_action(events::display_button{true, 2}, true);
    EXPECT_TRUE(data().arpeggiator_model.enabled);
}

}  // namespace
}  // namespace vq::odr::renderer
