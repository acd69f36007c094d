#include "device/focus/focus_switcher.hpp"
#include "device/focus/testing/recording_client.hpp"

#include "base/testing/log_capture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vq::odr::renderer {
namespace {

using testing::recording_client;
using testing::recording_device_communicator;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace device_actions = actions::device_actions;

client_odr_client_name named(std::string_view name)
{
    return client_odr_client_name(vq::symbol(name));
}

class recording_tracker final : public abstract_data_tracker {
public:
    void record_event(protocol::data_tracking_event& event) override { events.push_back(event); }
    std::vector<protocol::data_tracking_event> events;
};

class recording_focus_observer final : public abstract_focus_observer {
public:
    void client_registered(client_odr_client_name name) override { calls.push_back(fmt::format("+{}", name)); }
    void client_unregistered(client_odr_client_name name) override { calls.push_back(fmt::format("-{}", name)); }
    void focus_changed(const std::shared_ptr<device_client>& client) override
    {
        calls.push_back(fmt::format("focus {}", client->name()));
    }
    std::vector<std::string> calls;
};

class filter final : public abstract_global_client {
public:
    bool handle_client_action(const client_action& action) override
    {
        return std::holds_alternative<client_actions::button_shift>(action);
    }
    bool handle_device_action(const device_action& action) override
    {
        return std::holds_alternative<device_actions::set_tempo>(action);
    }
};

class FocusSwitcher : public ::testing::Test {
protected:
    FocusSwitcher()
    {
        switcher.set_device_communicator(device);
        switcher.set_data_tracking_event_sender(tracker);
        switcher.set_focus_observer(observer);
        for (const auto& client : {a, b, c}) {
            switcher.register_device_client(client);
        }
        observer->calls.clear();
    }

    std::vector<std::string> activity() const
    {
        std::vector<std::string> names;
        for (const auto& client : switcher.activity_list()) {
            names.emplace_back(client->name().value().view());
        }
        return names;
    }

    std::string focused() const
    {
        return switcher.focused_client() ? std::string(switcher.focused_client()->name().value().view()) : "";
    }

    vq::testing::log_capture log;
    std::shared_ptr<recording_device_communicator> device = std::make_shared<recording_device_communicator>();
    std::shared_ptr<recording_tracker> tracker = std::make_shared<recording_tracker>();
    std::shared_ptr<recording_focus_observer> observer = std::make_shared<recording_focus_observer>();
    std::shared_ptr<recording_client> a = std::make_shared<recording_client>("a");
    std::shared_ptr<recording_client> b = std::make_shared<recording_client>("b");
    std::shared_ptr<recording_client> c = std::make_shared<recording_client>("c");
    focus_switcher switcher;
};

TEST_F(FocusSwitcher, TheActivityListKeepsTheOrderOfLastUseAndAReleaseGoesBackOne)
{
    EXPECT_THAT(activity(), ElementsAre("c", "b", "a"));
    for (const auto& client : {a, b, c}) {
        switcher.focus_device_client(client, std::nullopt, true);
    }
    EXPECT_EQ(focused(), "c");
    EXPECT_THAT(activity(), ElementsAre("a", "b"));
    EXPECT_THAT(a->focus_events, ElementsAre("acquired a", "released a"));
    EXPECT_THAT(observer->calls, ElementsAre("focus a", "focus b", "focus c"));

    // A release from a client without the focus is dropped.
    b->perform_action(device_actions::release_focus{b->name()});
    EXPECT_EQ(focused(), "c");

    c->perform_action(device_actions::release_focus{c->name()});
    EXPECT_EQ(focused(), "b");
    EXPECT_THAT(activity(), ElementsAre("a", "c"));

    // Focusing the focused client again changes nothing and records nothing.
    const std::size_t events = tracker->events.size();
    switcher.focus_device_client(b, std::nullopt, true);
    EXPECT_EQ(tracker->events.size(), events);
    EXPECT_THAT(b->focus_events, ElementsAre("acquired b", "released b", "acquired b"));
}

TEST_F(FocusSwitcher, ANewClientIsTakenOnlyAfterEveryClientThatOnceHadTheFocus)
{
    switcher.focus_device_client(a, std::nullopt, true);
    switcher.focus_device_client(b, std::nullopt, true);
    auto d = std::make_shared<recording_client>("d");
    switcher.register_device_client(d);

    switcher.focus_last_active_client();
    EXPECT_EQ(focused(), "a");
    a->acquires = false;
    b->acquires = false;
    c->acquires = false;
    switcher.focus_last_active_client();
    EXPECT_EQ(focused(), "d");

    d->acquires = false;
    switcher.focus_last_active_client();
    EXPECT_EQ(focused(), "");
    EXPECT_TRUE(log.contains("trace: focus_switcher::focus_last_active_client: no client can acquire focus"));
    EXPECT_EQ(activity().back(), "d");
}

TEST_F(FocusSwitcher, AClientThatRefusesToLetGoBlocksBothWaysWithOneErrorEach)
{
    switcher.focus_device_client(c, std::nullopt, true);
    c->releases = false;

    switcher.focus_device_client(a, std::nullopt, true);
    c->perform_action(device_actions::release_focus{c->name()});
    EXPECT_EQ(focused(), "c");
    EXPECT_THAT(c->focus_events, ElementsAre("acquired c"));
    const auto lines = log.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "error: focus_device_client::focus_device_client: client cannot release focus (c)"),
              1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "error: focus_switcher::focus_last_active_client: client cannot release focus (c)"),
              1);
}

TEST_F(FocusSwitcher, AClientThatRefusesTheFocusLeavesItWhereItWas)
{
    switcher.focus_device_client(a, std::nullopt, true);
    b->acquires = false;
    const auto before = activity();

    a->perform_action(device_actions::request_focus{b->name()});
    EXPECT_EQ(focused(), "a");
    EXPECT_EQ(activity(), before);
    EXPECT_THAT(a->focus_events, ElementsAre("acquired a"));
    EXPECT_TRUE(log.contains("error: focus_device_client::focus_device_client: client cannot acquire focus (b)"));
}

TEST_F(FocusSwitcher, ActionsReachEveryClientInNameOrderWithTheFocusFlagAfterTheFilter)
{
    switcher.set_action_filter(std::make_shared<filter>());
    switcher.focus_device_client(b, std::nullopt, true);

    switcher.handle(client_actions::button_shift{true});
    switcher.handle(client_actions::button_play{true});
    for (const auto& client : {a, c}) {
        EXPECT_THAT(client->actions, ElementsAre(recording_client::received{client_actions::button_play{true}, false}));
    }
    EXPECT_THAT(b->actions, ElementsAre(recording_client::received{client_actions::button_play{true}, true}));

    // Device actions: the filter first, focus requests here, the rest to the device.
    a->perform_action(device_actions::set_tempo{120.0F});
    a->perform_action(device_actions::set_page{vq::symbol("mixer")});
    a->perform_action(device_actions::request_focus{named("nobody")});
    ASSERT_EQ(device->actions.size(), 1U);
    EXPECT_EQ(fmt::format("{}", device->actions[0]), "set_page mixer");
    EXPECT_TRUE(log.contains("warning: Cannot focus client: not registered (nobody)"));
    EXPECT_EQ(focused(), "b");
}

TEST_F(FocusSwitcher, ASecondClientUnderOneNameIsOnlyInTheActivityList)
{
    auto twin = std::make_shared<recording_client>("a");
    switcher.register_device_client(twin);
    EXPECT_EQ(switcher.find_client(named("a")), a);
    EXPECT_EQ(switcher.registered_clients().size(), 3U);
    EXPECT_EQ(activity().front(), "a");

    switcher.handle(client_actions::button_stop{true});
    EXPECT_THAT(a->actions, ::testing::SizeIs(1));
    EXPECT_THAT(twin->actions, IsEmpty());

    // Unregistering the twin leaves the registered client in place.
    switcher.unregister_device_client(twin);
    EXPECT_EQ(switcher.find_client(named("a")), a);
}

TEST_F(FocusSwitcher, UnregisteringTheFocusedClientReleasesItWithoutListingIt)
{
    switcher.focus_device_client(b, std::nullopt, true);
    switcher.unregister_device_client(named("b"));
    EXPECT_EQ(focused(), "");
    EXPECT_THAT(activity(), ElementsAre("c", "a"));
    EXPECT_THAT(b->focus_events, ElementsAre("acquired b", "released b"));
    EXPECT_THAT(observer->calls, ElementsAre("focus b", "-b"));

    // Its actions reach nobody now.
    b->perform_action(device_actions::set_page{vq::symbol("mixer")});
    EXPECT_THAT(device->actions, IsEmpty());
    switcher.unregister_device_client(named("b"));
    EXPECT_THAT(observer->calls, ElementsAre("focus b", "-b"));
}

TEST_F(FocusSwitcher, FocusChangesAreRecordedUnlessTheClientSuppressesThem)
{
    switcher.focus_registered_client(named("a"), client_actions::display_button{true, 3});
    switcher.focus_device_client(b, std::nullopt, false);
    c->suppresses_tracking = true;
    switcher.focus_device_client(c, std::nullopt, true);

    ASSERT_EQ(tracker->events.size(), 2U);
    const auto& first = tracker->events[0];
    EXPECT_EQ(first.name, "Focus Changed");
    EXPECT_EQ(first.value, protocol::property_value{std::string("a")});
    EXPECT_EQ(first.extra_values.at("Subpage"), protocol::property_value{std::string()});
    EXPECT_EQ(first.extra_values.at("Previous Page"), protocol::property_value{std::string("[none]")});
    EXPECT_EQ(first.extra_values.at("Was Clicked"), protocol::property_value{std::int64_t{1}});
    EXPECT_EQ(first.extra_values.at("Button"),
              protocol::property_value{std::string("display_button<pressed: \"true\" index: part_3>")});
    const auto& second = tracker->events[1];
    EXPECT_EQ(second.extra_values.at("Previous Page"), protocol::property_value{std::string("a")});
    EXPECT_EQ(second.extra_values.at("Was Clicked"), protocol::property_value{std::int64_t{0}});
    EXPECT_EQ(second.extra_values.at("Button"), protocol::property_value{std::string()});
    // Only the first and the third change told the observer.
    EXPECT_THAT(observer->calls, ElementsAre("focus a", "focus c"));

    // A client that records its own event is offered the change instead;
    // one that suppresses tracking is not asked.
    a->records_focus_changes = true;
    b->records_focus_changes = true;
    b->suppresses_tracking = true;
    switcher.focus_device_client(a, client_actions::display_button{true, 2}, true);
    switcher.focus_device_client(b, std::nullopt, true);
    EXPECT_EQ(tracker->events.size(), 2U);
    EXPECT_THAT(a->recorded_changes, ElementsAre(std::pair(std::string("c"), true)));
    EXPECT_THAT(b->recorded_changes, IsEmpty());
}

TEST_F(FocusSwitcher, AGoneSwitcherLeavesClientsAndDeviceWithTheirNoOps)
{
    auto twin = std::make_shared<recording_client>("c");
    {
        focus_switcher gone;
        gone.set_device_communicator(device);
        gone.register_device_client(a);
        gone.register_device_client(twin);
    }
    a->perform_action(device_actions::set_page{vq::symbol("mixer")});
    twin->perform_action(device_actions::set_page{vq::symbol("mixer")});
    device->deliver(client_actions::button_play{true});
    EXPECT_THAT(device->actions, IsEmpty());
    EXPECT_THAT(a->actions, IsEmpty());
}

}  // namespace
}  // namespace vq::odr::renderer
