/*
 * Checks which pending changes of the parameter page are merged into a whole page and which stay
 * small. A test edits the model, notifies the matching part and waits for one batch; direct_calls
 * then tells how many batches reached the display, the fixture's own first one included.
 * Parameters are found on screen by position within the current page and in the model by id, so
 * the labels P3, P5 and P7 tie the two together.
 */
#include "display/observers/parameter_page_observer.hpp"
#include "display/observers/testing/recording_display_controller.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
namespace m = models;

// The display text is the value times 100, cut to a whole number: 0.1 becomes "10" and 0.5 becomes
// "50".
m::parameter_page_parameter knob(float value)
{
    return m::continuous_parameter{{value, std::to_string(static_cast<int>(value * 100))}, m::knob_parameter_style{}};
}

m::layout_section section(const char* name, std::vector<std::uint32_t> ids)
{
    m::layout_section section{name, {}};
    for (std::uint32_t id : ids) {
        section.parameters.push_back(m::layout_parameter{id, "P" + std::to_string(id)});
    }
    return section;
}

// Shows page 0 of two pages: page 0 has section Osc with the ids 3 and 7, page 1 has section Env
// with id 5. So position 1 on page 0 is P7, and position 0 on page 1 is P5.
class ParameterPageObserver : public ::testing::Test {
protected:
    ParameterPageObserver()
    {
        auto& data = model->data();
        data.plugin_data.name = "Synth";
        for (std::uint32_t id : {3U, 5U, 7U}) {
            data.plugin_data.parameters.emplace(parameter_id(id), knob(0.1F));
        }
        data.host_owned_viewstate.vts1_layout = m::vts1_layout{{section("Osc", {3, 7})}, {section("Env", {5})}};
        model->set_observer(observer);
        model->notify_model_changed();
        apply_batch();
    }

    // Runs the event loop until one more batch reached the display model.
    void apply_batch() { ASSERT_TRUE(testing::wait_for_batch(*controller)) << "a batch on the display model"; }

    // Writes the model before it notifies, and names the one id that changed. The parameter must
    // be a continuous one, as knob() makes it; std::get throws on another kind.
    void set_value(std::uint32_t id, float value)
    {
        std::get<m::continuous_parameter>(model->data().plugin_data.parameters[parameter_id(id)]).parameter_value =
            {value, std::to_string(static_cast<int>(value * 100))};
        model->notify_parameter_value_changed(parameter_id(id));
    }

    testing::qt_application app;
    std::shared_ptr<testing::recording_display_controller> controller =
        std::make_shared<testing::recording_display_controller>();
    VTSParameterPageModel& page = *controller->model.parameterPageModel();
    ErpRowModel& row = *page.parameters();
    std::shared_ptr<DeviceDisplayParameterModelObserver> observer =
        std::make_shared<DeviceDisplayParameterModelObserver>(controller);
    std::shared_ptr<m::device_parameter_page_model> model = std::make_shared<m::device_parameter_page_model>();
};

TEST_F(ParameterPageObserver, AWholeModelShowsThePage)
{
    EXPECT_EQ(controller->direct_calls, 1);
    EXPECT_EQ(page.name(), "Synth");
    EXPECT_EQ(row.numPages(), 2);
    EXPECT_EQ(row.parameter(1)->name(), "P7");
    EXPECT_FALSE(observer->hasPendingChanges());
}

TEST_F(ParameterPageObserver, ManyChangesOfParametersGiveTheirLastValuesInAscendingIdOrder)
{
    std::vector<QString> seen;
    for (int position : {0, 1}) {
        QObject::connect(row.parameter(position)->value(), &BaseErpValueModel::valueStringChanged,
                         [&, position] { seen.push_back(row.parameter(position)->valueString()); });
    }
    // Ten changes of id 7 end at 10 / 20 = 0.5, then id 3 goes to 0.9. Id 3 is shown first
    // although it changed last, and no value in between is seen: "90", then "50".
    for (int turn = 1; turn <= 10; ++turn) {
        set_value(7, turn / 20.0F);
    }
    set_value(3, 0.9F);
    apply_batch();
    EXPECT_EQ(controller->direct_calls, 2);
    EXPECT_EQ(seen, (std::vector<QString>{"90", "50"}));
}

TEST_F(ParameterPageObserver, PluginDataAndAViewChangeInOneBatchAreOneWholePage)
{
    // Two different parts change, yet one withDeviceModel() call shows the new name together with
    // page 1.
    model->data().plugin_data.name = "Bass";
    model->notify_plugin_data_changed();
    model->data().device_owned_viewstate.view_address = m::vts1_view_address{1};
    model->notify_device_owned_viewstate_changed();
    apply_batch();
    EXPECT_EQ(controller->direct_calls, 2);
    EXPECT_EQ(page.name(), "Bass");
    EXPECT_EQ(row.currentPage(), 1);
    EXPECT_EQ(row.parameter(0)->name(), "P5");
}

TEST_F(ParameterPageObserver, PendingPluginDataCarriesAValueChange)
{
    model->data().plugin_data.name = "Bass";
    model->notify_plugin_data_changed();
    // The value is set while the plug-in data still waits, so one batch brings both the new name
    // and 0.5 as "50".
    set_value(3, 0.5F);
    apply_batch();
    EXPECT_FALSE(observer->hasPendingChanges());
    EXPECT_EQ(page.name(), "Bass");
    EXPECT_EQ(row.parameter(0)->valueString(), "50");
}

TEST_F(ParameterPageObserver, AViewChangeRebuildsTheCurrentPageAndGroupNamesOnlyWithAGroupedLayout)
{
    model->data().device_owned_viewstate.view_address = m::vts1_view_address{1};
    model->notify_device_owned_viewstate_changed();
    apply_batch();
    EXPECT_EQ(row.currentPage(), 1);
    EXPECT_EQ(row.parameter(0)->name(), "P5");
    EXPECT_FALSE(row.parameter(1)->visible());

    QSignalSpy names(&page.groups(), &VTSGroupModel::groupNamesChanged);
    // The host's view state still has just the ungrouped layout, so the batch runs but no group
    // names are sent.
    model->notify_host_owned_viewstate_changed();
    apply_batch();
    EXPECT_EQ(names.count(), 0);

    m::vts2_layout grouped;
    grouped.groups = {{"Filter", {section("Cut", {5})}}, {"Amp", {section("Env", {3})}}};
    model->data().host_owned_viewstate.vts2_layout = grouped;
    model->notify_host_owned_viewstate_changed();
    apply_batch();
    EXPECT_EQ(names.count(), 1);
    EXPECT_EQ(page.groups().groupNames(), (QStringList{"Filter", "Amp"}));
}

// The device pages the list of edit pages; the group buttons start at its
// first page, after the page's own update of the same batch. Shift alone
// moves nothing on the screen.
TEST_F(ParameterPageObserver, TheGroupButtonsStartAtTheDevicesFirstEditPage)
{
    m::vts2_layout grouped;
    for (int group = 0; group < 12; ++group) {
        grouped.groups.push_back({"G" + std::to_string(group), {section("S", {3})}});
    }
    model->data().host_owned_viewstate.vts2_layout = grouped;
    model->data().device_owned_viewstate.view_address = m::vts2_view_address{5, 0, 0};
    model->notify_model_changed();
    model->page_list().page_list_offset = 5;
    // Offset 5 makes G5 the first visible of the twelve groups, on button 2, and the label of the
    // pages reads 2/3.
    model->notify_page_list_offset_changed();
    apply_batch();
    EXPECT_EQ(page.groups().visibleGroupIndex(), 5);
    const ButtonViewModel& buttons = *page.groupPageButtons()->defaultState();
    EXPECT_EQ(buttons.dualButton(0)->text(), "Tabs 2/3");
    EXPECT_EQ(buttons.button(2)->text(), "G5");

    // The same page list once more leaves nothing pending, so a repeat costs no batch. A change of
    // shift_held does give a batch, but the visible group index stays at 5.
    model->notify_page_list_offset_changed();
    EXPECT_FALSE(observer->hasPendingChanges());
    QSignalSpy moved(&page.groups(), &VTSGroupModel::visibleGroupIndexChanged);
    model->page_list().shift_held = true;
    model->notify_page_list_offset_changed();
    apply_batch();
    EXPECT_EQ(moved.count(), 0);
    // Offset 0 with shift still held: the offset moves the buttons back to G0 all the same.
    model->page_list() = {0, true};
    model->notify_page_list_offset_changed();
    apply_batch();
    EXPECT_EQ(buttons.button(2)->text(), "G0");
}

TEST_F(ParameterPageObserver, APropertyChangeOnlyLogs)
{
    observer->plugin_data_property_changed(*model, m::parameter_page_plugin_data_property{});
    EXPECT_FALSE(observer->hasPendingChanges());
}

}  // namespace
}  // namespace vq::odr::renderer
