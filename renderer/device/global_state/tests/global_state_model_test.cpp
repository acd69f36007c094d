/*
 * Drives a global_state_model through its setters and checks two things: the lines its observers
 * receive and the state its getters return. The fixture registers one recording observer before
 * each test. Observers turn callbacks into text lines, and take() hands those over and empties the
 * list, so an expectation covers what happened since the previous take(). Further tests cover the
 * limit on observers, an observer that removes itself during a callback, and the plugin mapping,
 * which is checked through its getters and the captured log.
 */
#include "device/global_state/global_state_model.hpp"

#include "base/testing/log_capture.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace vq::odr::renderer::pmx {
namespace {

client_odr_client_name name(const char* text)
{
    return client_odr_client_name{vq::symbol{text}};
}

// Writes each notification as one line.
class recording_observer : public global_state_model::observer {
public:
    void genericdaw_available_changed(bool available) override { record("daw", available); }
    void plugin_button_available_changed(bool available) override { record("plugin", available); }
    void focus_client_changed(client_odr_client_name n) override { record("focus", n); }
    void instance_client_added(client_odr_client_name n) override { record("added", n); }
    void instance_client_removed(client_odr_client_name n) override { record("removed", n); }
    void fixed_velocity_override_changed(bool on) override { record("fixed", on); }
    void device_connection_state_changed(bool connected) override { record("host", connected); }
    void active_instance_client_changed(std::optional<client_odr_client_name> active) override
    {
        // An empty optional has no value to format, so it is written as the word none.
        record("active", active ? fmt::format("{}", *active) : std::string("none"));
    }

    // Leaves the list empty for the next step, so lines from setup calls can be discarded by
    // ignoring the result.
    std::vector<std::string> take() { return std::exchange(calls, {}); }

    std::vector<std::string> calls;

private:
    template <typename Value>
    void record(const char* what, const Value& value)
    {
        // Booleans come out as true or false, so a connected host gives the line "host true".
        calls.push_back(fmt::format("{} {}", what, value));
    }
};

class GlobalStateModel : public ::testing::Test {
protected:
    void SetUp() override { model.add_observer(observer); }

    global_state_model model;
    std::shared_ptr<recording_observer> observer = std::make_shared<recording_observer>();
};

using lines = std::vector<std::string>;

TEST_F(GlobalStateModel, NotifiesEachSetterByItsRule)
{
    // Only on a change.
    model.set_genericdaw_available(false);
    model.set_genericdaw_available(true);
    model.set_genericdaw_available(true);
    // On every call.
    model.set_plugin_button_available(true);
    model.set_plugin_button_available(true);
    model.set_fixed_velocity_override(true);
    // A new model still tells its observers about false here, unlike the genericdaw flag, where
    // setting false first adds no line.
    model.set_host_connected(false);
    EXPECT_EQ(observer->take(), (lines{"daw true", "plugin true", "plugin true", "fixed true", "host false"}));
    EXPECT_TRUE(model.plugin_button_available());
    // The plugin flag was last set to true, yet its getter reads false once genericdaw is
    // unavailable.
    model.set_genericdaw_available(false);
    EXPECT_FALSE(model.plugin_button_available());
}

TEST_F(GlobalStateModel, InstanceNamesNotifyEveryTimeAndDecideTheFocusFlag)
{
    model.add_instance_name(name("instance_a"));
    model.add_instance_name(name("instance_a"));
    // Removing a name that was never added is still announced, while the stored list keeps its
    // single instance_a despite the double add.
    model.remove_instance_name(name("never_added"));
    EXPECT_EQ(model.instance_names(), std::vector{name("instance_a")});
    EXPECT_EQ(observer->take(), (lines{"added instance_a", "added instance_a", "removed never_added"}));

    model.set_focused_client(name("instance_a"));
    EXPECT_TRUE(model.focused_client_is_instance());
    // Focusing the same client again is silent, which is why two focus lines are expected from
    // three calls.
    model.set_focused_client(name("instance_a"));
    model.set_focused_client(name("settings"));
    EXPECT_FALSE(model.focused_client_is_instance());
    EXPECT_EQ(observer->take(), (lines{"focus instance_a", "focus settings"}));
}

TEST_F(GlobalStateModel, ActiveInstanceIsAnInstanceOrNone)
{
    model.add_instance_name(name("instance_a"));
    // Drops the "added" line so that the final expectation holds active changes alone.
    observer->take();
    model.set_active_instance_client(name("instance_a"));
    model.set_active_instance_client(name("instance_a"));
    EXPECT_EQ(model.active_instance_client(), name("instance_a"));
    // Not an instance: taken as none.
    model.set_active_instance_client(name("settings"));
    EXPECT_EQ(model.active_instance_client(), std::nullopt);
    // The active client is already none after the rejected settings name, so this call adds no
    // second "active none".
    model.set_active_instance_client(std::nullopt);
    EXPECT_EQ(observer->take(), (lines{"active instance_a", "active none"}));
}

TEST_F(GlobalStateModel, ObserverSetHoldsThreeInAddressOrderAndRefusesAFourth)
{
    std::vector<std::shared_ptr<recording_observer>> more{std::make_shared<recording_observer>(),
                                                          std::make_shared<recording_observer>()};
    for (const auto& o : more) {
        model.add_observer(o);
    }
    model.add_observer(observer);  // present: no duplicate
    // The fixture's observer and the two in the vector fill the set. The refused one must be a new
    // object, since adding a present observer is accepted even when the set is full.
    EXPECT_THROW(model.add_observer(std::make_shared<recording_observer>()), std::length_error);

    model.set_host_connected(true);
    // Exactly one line shows that adding this observer twice did not make it get notifications
    // twice.
    EXPECT_EQ(observer->take(), lines{"host true"});
    for (const auto& o : more) {
        EXPECT_EQ(o->take(), lines{"host true"});
    }

    model.remove_observer(more.front());
    // Removing an observer that has already left has no effect and does not throw.
    model.remove_observer(more.front());
    model.add_observer(std::make_shared<recording_observer>());  // room again
    model.set_host_connected(false);
    // take() emptied this list before the removal, so an empty list means the removed observer was
    // not told about the disconnect.
    EXPECT_TRUE(more.front()->calls.empty());
    EXPECT_EQ(observer->take(), lines{"host false"});
}

// An observer that leaves the model from inside its notification.
class leaving_observer : public recording_observer {
public:
    // Records first and leaves afterwards, so the notification that triggers the removal still
    // shows in its list.
    void device_connection_state_changed(bool connected) override
    {
        recording_observer::device_connection_state_changed(connected);
        model->remove_observer(self.lock());
    }
    global_state_model* model = nullptr;
    // Weak because the object refers to itself: a shared pointer here would keep it alive forever.
    // It is locked to get the shared pointer that remove_observer is given.
    std::weak_ptr<leaving_observer> self;
};

TEST_F(GlobalStateModel, AnObserverMayLeaveWhileBeingTold)
{
    auto leaving = std::make_shared<leaving_observer>();
    // Both fields must be set before the first host notification, because the callback
    // dereferences model and locks self.
    leaving->model = &model;
    leaving->self = leaving;
    model.add_observer(leaving);
    model.set_host_connected(true);
    model.set_host_connected(false);
    EXPECT_EQ(leaving->take(), lines{"host true"});
    // The remaining observer gets both lines, so a removal in the middle of a notification neither
    // skips it nor tells it twice.
    EXPECT_EQ(observer->take(), (lines{"host true", "host false"}));
}

TEST_F(GlobalStateModel, PluginMappingSortedByBytesRemapsWithAWarning)
{
    vq::testing::log_capture log;
    model.map_dawcontrol_plugin_to_odr_client(name("instance_b"), "ab");
    model.map_dawcontrol_plugin_to_odr_client(name("instance_a"), "a");
    // One client may own several identifiers: instance_a now has "a" and "b", and nothing is
    // logged because "b" was new.
    model.map_dawcontrol_plugin_to_odr_client(name("instance_a"), "b");
    model.map_dawcontrol_plugin_to_odr_client(name("instance_a"), "a");  // same client: silent
    EXPECT_TRUE(log.lines().empty());

    std::vector<std::string> identifiers;
    for (const auto& mapping : model.plugin_mappings()) {
        identifiers.push_back(mapping.identifier);
    }
    // Added as "ab", "a", "b" but listed in sorted order, where a prefix such as "a" comes before
    // the longer "ab".
    EXPECT_EQ(identifiers, (lines{"a", "ab", "b"}));

    // Moves "a" from instance_a to instance_b. The new mapping wins and the warning names the
    // identifier. Afterwards instance_b owns "a" and "ab", and instance_a keeps "b", which sets up
    // the removal by client below.
    model.map_dawcontrol_plugin_to_odr_client(name("instance_b"), "a");
    EXPECT_EQ(log.lines(), lines{"warning: global_state_model::map_dawcontrol_plugin_to_odr_client: remapping a"});
    EXPECT_EQ(model.mapped_client("a"), name("instance_b"));

    // Without an identifier the client's records go, the others stay.
    model.map_dawcontrol_plugin_to_odr_client(name("instance_b"), std::nullopt);
    EXPECT_EQ(model.mapped_client("a"), std::nullopt);
    EXPECT_EQ(model.mapped_client("ab"), std::nullopt);
    EXPECT_EQ(model.mapped_client("b"), name("instance_a"));

    model.remove_plugin_mapping("");
    // Removes the last record by its identifier, whichever client owns it.
    model.remove_plugin_mapping("b");
    EXPECT_TRUE(model.plugin_mappings().empty());
}

}  // namespace
}  // namespace vq::odr::renderer::pmx
