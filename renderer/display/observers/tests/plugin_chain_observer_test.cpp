/*
 * Checks two observers that feed the same kind of plug-in chain view model: one carries the host
 * instance's chain, the other the DAW's chain with its selection and its owner's view. Neither
 * test waits for a timer: the recording controller runs a queued change at once, so the assertions
 * follow the notification directly, without an event loop. The `updates` count shows how many jobs
 * a step posted.
 */
#include "display/observers/device_plugin_chain_observer.hpp"
#include "display/observers/plugin_chain_observer.hpp"
#include "display/observers/testing/recording_display_controller.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

class PluginChainObserver : public ::testing::Test {
protected:
    PluginChainObserver() { model.set_observer(observer); }

    // Edits the data and sends nothing; the test chooses the notification that follows.
    void set_chain(std::initializer_list<const char*> names, std::int32_t current)
    {
        model.data().plugins.clear();
        for (const char* name : names) {
            models::plugin_chain_entry entry;
            entry.name = name;
            entry.can_remove = true;
            model.data().plugins.push_back(entry);
        }
        model.data().current_plugin_index = current;
    }

    testing::qt_application app;
    std::shared_ptr<testing::recording_display_controller> controller =
        std::make_shared<testing::recording_display_controller>();
    PluginChainModel& chain = *controller->model.pluginChain();
    std::shared_ptr<DeviceDisplayPluginChainModelObserver> observer =
        std::make_shared<DeviceDisplayPluginChainModelObserver>(controller);
    models::plugin_chain_model model;
};

TEST_F(PluginChainObserver, EachNotificationIsOneJob)
{
    set_chain({"Synth", "Delay"}, 1);
    model.notify_model_changed();
    EXPECT_EQ(controller->updates, 1);
    EXPECT_EQ(chain.currentPluginButton()->text(), "Delay");
    EXPECT_TRUE(chain.removeButton()->enabled());

    // Index 5 is past the two plug-ins, so there is no current one: the button shows the
    // placeholder text and removing is disabled, although both entries can be removed.
    model.data().current_plugin_index = 5;
    model.notify_current_plugin_index_changed();
    EXPECT_EQ(controller->updates, 2);
    EXPECT_EQ(chain.currentPluginButton()->text(), "No Instrument Loaded");
    EXPECT_FALSE(chain.removeButton()->enabled());
}

// The DAW's chain as the DAW control keeps it, on the DAW chain row.
class DevicePluginChainObserver : public ::testing::Test {
protected:
    DevicePluginChainObserver() { model.add_observer(observer); }

    // Builds P0 to P(count - 1) without containers. set_chain() notifies by itself, so this call
    // already posts to the display.
    void set_plain_chain(int count)
    {
        std::vector<models::daw_plugin_entry> entries;
        for (int i = 0; i < count; ++i) {
            entries.emplace_back("P" + std::to_string(i));
        }
        model.set_chain(std::move(entries), static_cast<std::uint32_t>(count));
    }
    // Reads the rows as the view model holds them, with a container's children listed after it:
    // Rack, EQ, Delay.
    std::vector<std::string> names() const
    {
        std::vector<std::string> shown;
        for (const auto& entry : chain.dawChain()) {
            shown.push_back(entry.name);
        }
        return shown;
    }

    testing::qt_application app;
    std::shared_ptr<testing::recording_display_controller> controller =
        std::make_shared<testing::recording_display_controller>();
    PluginChainModel& chain = *controller->model.pluginChain();
    std::shared_ptr<DeviceDisplayDevicePluginChainObserver> observer =
        std::make_shared<DeviceDisplayDevicePluginChainObserver>(controller);
    models::device_plugin_chain_model model;
};

TEST_F(DevicePluginChainObserver, AWholeChainCarriesEntriesSelectionAndFlags)
{
    // Set without a notification: the whole chain posted by set_chain() carries both flags along.
    model.data().owner_focused = true;
    model.data().active = true;
    model.set_chain({models::daw_plugin_object{"Rack", {std::string{"EQ"}}, false}, std::string{"Delay"}}, 3);
    EXPECT_EQ(controller->updates, 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"Rack", "EQ", "Delay"}));
    EXPECT_EQ(chain.dawChain()[0].container, 1);
    EXPECT_EQ(chain.dawChain()[1].child, 1);
    ASSERT_NE(chain.selectedDawEntry(), nullptr);
    EXPECT_EQ(chain.selectedDawEntry()->name, "Rack");
    EXPECT_TRUE(chain.dawChainActive());
    EXPECT_TRUE(chain.dawChainFocused());
    // Without the owner's view state adding stays possible and nothing edits.
    EXPECT_TRUE(chain.addButton()->enabled());
    EXPECT_FALSE(chain.parameterEditMode());

    // The owner's view: adding a plug-in, with parameter pages.
    model.data().view.emplace();
    model.data().view->adding_plugin = true;
    model.data().view->has_parameter_pages = true;
    model.notify_view_changed();
    EXPECT_FALSE(chain.addButton()->enabled());
    EXPECT_TRUE(chain.parameterEditMode());
    model.data().view->adding_plugin = false;
    model.data().view->has_parameter_pages = false;
    model.notify_view_changed();
    EXPECT_TRUE(chain.addButton()->enabled());
    EXPECT_FALSE(chain.parameterEditMode());

    // A focus change is a whole one; the same record again changes nothing.
    model.data().owner_focused = false;
    model.notify_owner_changed();
    EXPECT_FALSE(chain.dawChainFocused());
    QSignalSpy selection(&chain, &PluginChainModel::selectedDawPluginChanged);
    QSignalSpy flags(&chain, &PluginChainModel::vtsPluginChainChanged);
    // The notification goes out with an unchanged record, so the silent spies show that an equal
    // record causes no signal.
    model.notify_owner_changed();
    EXPECT_EQ(selection.count(), 0);
    EXPECT_EQ(flags.count(), 0);
}

TEST_F(DevicePluginChainObserver, EachNotificationIsItsOwnJob)
{
    set_plain_chain(12);
    // Later steps are counted from here, since building the chain has already posted to the
    // display.
    const int whole = controller->updates;

    // Button 2 pages forward, button 4 then selects visible position 7.
    ASSERT_TRUE(model.press_display_button(2, true));
    EXPECT_EQ(controller->updates, whole + 1);
    EXPECT_EQ(chain.dawChainViewOffset(), 6u);
    EXPECT_EQ(chain.dawChainRow()->button(2)->text(), "P6");
    ASSERT_TRUE(model.press_display_button(4, true));
    EXPECT_EQ(controller->updates, whole + 2);
    EXPECT_EQ(chain.selectedDawEntry()->name, "P7");
    EXPECT_TRUE(chain.dawChainRow()->button(3)->checked());

    model.set_active(true);
    EXPECT_EQ(controller->updates, whole + 3);
    EXPECT_TRUE(chain.dawChainActive());

    // Once the DAW selects, a press is only a request: the selection shown
    // stays until the DAW reports it back.
    ASSERT_TRUE(model.select_from_daw({7}) == std::nullopt);
    // The view is filled in with no notification of its own; edit mode turning on shows that the
    // press still sent the view. Press 5 asks for position 8, so P7 stays shown until the DAW
    // reports 8.
    model.data().view.emplace().has_parameter_pages = true;
    ASSERT_TRUE(model.press_display_button(5, true));
    EXPECT_TRUE(chain.parameterEditMode());
    EXPECT_EQ(chain.selectedDawEntry()->name, "P7");
    model.select_from_daw({8});
    EXPECT_EQ(chain.selectedDawEntry()->name, "P8");
}

TEST_F(DevicePluginChainObserver, AHostSectionSelectedOnTheHostEntryMovesTheSelection)
{
    // The host fields must be in place before set_plain_chain() sends the chain. The entry P1
    // matches host_plugin_name, so its place is taken by the two sections and three entries become
    // four: P0, Osc, Filter, P2.
    model.data().host_slot_present = true;
    model.data().host_slot_enabled = true;
    model.data().host_plugin_name = "P1";
    model.data().host_sections = {{"Osc"}, {"Filter"}};
    set_plain_chain(3);
    EXPECT_EQ(names(), (std::vector<std::string>{"P0", "Osc", "Filter", "P2"}));
    EXPECT_EQ(chain.dawChain()[1].kind, 2);

    ASSERT_TRUE(model.press_display_button(2, true));
    ASSERT_TRUE(model.press_display_button(3, true));
    EXPECT_EQ(chain.selectedDawEntry()->name, "Filter");
}

}  // namespace
}  // namespace vq::odr::renderer
