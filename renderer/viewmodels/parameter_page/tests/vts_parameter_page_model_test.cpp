/*
 * Runs the parameter page together with a real plugin chain and checks what lands on the encoders
 * and the two button models. Helpers build records with a classic layout of pages or a grouped
 * one, and the view address in the record decides which is shown. A full update replaces layout
 * and data together, while narrower calls change the parameters, one value, the selected group or
 * the current page. Several tests compare object addresses, because value objects and chain
 * buttons are meant to be kept or shared, not made again.
 */
#include "viewmodels/parameter_page/vts_parameter_page_model.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

namespace m = models;

m::parameter_page_parameter knob(float value)
{
    // The text comes from std::to_string, so 0.5 reads "0.500000".
    return m::continuous_parameter{{value, std::to_string(value)}, m::knob_parameter_style{}};
}

// A section of slots, each the id (0 for an empty slot) and label "P<id>".
m::layout_section section(const char* name, std::vector<std::uint32_t> ids)
{
    m::layout_section section{name, {}};
    for (std::uint32_t id : ids) {
        section.parameters.push_back(id == 0 ? std::nullopt
                                             : std::optional(m::layout_parameter{id, "P" + std::to_string(id)}));
    }
    return section;
}

PluginPageRecord classic(std::vector<m::layout_sections> pages, std::uint8_t page = 0)
{
    PluginPageRecord record;
    record.plugin_data.name = "Synth";
    // Ids 1 to 5 are known to the plugin; a layout that names another one, such as 9, points at
    // nothing.
    for (std::uint32_t id : {1U, 2U, 3U, 4U, 5U}) {
        record.plugin_data.parameters.emplace(parameter_id(id), knob(0.5F));
    }
    record.host_owned_viewstate.vts1_layout = std::move(pages);
    record.device_owned_viewstate.view_address = m::vts1_view_address{page};
    return record;
}

PluginPageRecord grouped(std::optional<std::uint8_t> group)
{
    // Keeps the classic layout beside the grouped one, so that the address set below makes the
    // difference. Group 0 is "Filter" with id 3, group 1 is "Amp" with ids 4 and 5.
    PluginPageRecord record = classic({{section("Osc", {1, 2})}});
    m::vts2_layout layout;
    layout.groups = {{"Filter", {section("Cut", {3})}}, {"Amp", {section("Env", {4, 5})}}};
    record.host_owned_viewstate.vts2_layout = layout;
    record.device_owned_viewstate.view_address = m::vts2_view_address{group, 0, 0};
    return record;
}

std::vector<QString> names(const ErpRowModel& row)
{
    std::vector<QString> shown;
    for (int index = 0; index < ErpRowModel::slot_count; ++index) {
        const ErpParameter& erp = *row.parameter(index);
        // Gives "section/name" for a visible encoder and "-" for a hidden one, so one comparison
        // covers all the slots.
        shown.push_back(erp.visible() ? erp.sectionName() + "/" + erp.name() : QStringLiteral("-"));
    }
    return shown;
}

class VTSParameterPages : public ::testing::Test {
protected:
    testing::qt_application app;
    // The order of these members matters: the page takes the chain's address, and the two
    // references below are read from the page.
    PluginChainModel chain;
    VTSParameterPageModel page{&chain};
    ErpRowModel& row = *page.parameters();
    ButtonViewModel& shift = *page.pageButtons()->shiftState();
};

TEST_F(VTSParameterPages, ShowsTheChainButtonsAndItsOwn)
{
    // Equal addresses: the chain's own buttons sit in this row, so a change to one in the chain
    // shows here without copying.
    EXPECT_EQ(shift.dualButton(0), chain.moveButton());
    EXPECT_EQ(shift.button(2), chain.bypassButton());
    EXPECT_EQ(shift.button(3), chain.removeButton());
    EXPECT_EQ(shift.button(4), chain.addButton());
    EXPECT_EQ(shift.button(6)->text(), "Classic View");
    EXPECT_FALSE(shift.button(6)->checked());
    EXPECT_EQ(shift.button(7)->text(), "Edit");
    const SingleScreenButton& back = *page.groupPageButtons()->defaultState()->button(7);
    EXPECT_EQ(back.text(), "Back");
    EXPECT_TRUE(back.visible());
    EXPECT_FALSE(back.checkable());
    EXPECT_TRUE(page.isEmpty());
    // Before any plugin data the colour is invalid, which differs from the black of a plugin
    // without a colour.
    EXPECT_FALSE(page.pluginColor().isValid());
    EXPECT_EQ(page.buttonRowModel(), page.pageButtons());
    EXPECT_EQ(page.erpRowModel(), &row);
}

TEST_F(VTSParameterPages, TheDefaultRowIsTheDawChainOnlyWhileItIsActiveAndFocused)
{
    EXPECT_EQ(page.pageButtons()->defaultState(), chain.hostChainRow());
    // The Edit button is one object placed in both rows, so its state cannot differ between them.
    EXPECT_EQ(chain.hostChainRow()->button(7), shift.button(7));
    // Active alone is not enough; the row changes when the focus joins it.
    chain.setDawChainActive(true);
    EXPECT_EQ(page.pageButtons()->defaultState(), chain.hostChainRow());
    chain.setDawChainFocused(true);
    EXPECT_EQ(page.pageButtons()->defaultState(), chain.dawChainRow());
    chain.setDawChainActive(false);
    EXPECT_EQ(page.pageButtons()->defaultState(), chain.hostChainRow());
}

TEST_F(VTSParameterPages, AFullPageShowsItsSectionsAndParameters)
{
    // Slots are counted on across the sections: "Osc" takes encoders 0 to 2 and "Env" goes on at
    // 3. Id 9 therefore hides encoder 3 and the second P1 is on encoder 4.
    PluginPageRecord record = classic({{section("Osc", {1, 0, 2}), section("Env", {9, 1})}, {section("Fx", {3})}});
    record.plugin_data.background = protocol::device_asset_id(42);
    page.setModel(record);
    EXPECT_EQ(page.name(), "Synth");
    EXPECT_FALSE(page.isEmpty());
    EXPECT_EQ(page.background(), QUrl("image://vq_asset/42"));
    EXPECT_TRUE(page.hasBackgroundImage());
    EXPECT_EQ(row.numPages(), 2);
    EXPECT_EQ(row.currentPage(), 0);
    // The empty slot and the unknown id 9 hide their encoders; id 1 shows twice.
    EXPECT_EQ(names(row), (std::vector<QString>{"Osc/P1", "-", "Osc/P2", "-", "Env/P1", "-", "-", "-"}));
    // An empty slot still carries the name of its section although its encoder is hidden.
    EXPECT_EQ(row.parameter(1)->sectionName(), "Osc");
    ASSERT_NE(row.parameter(0)->value(), nullptr);
    EXPECT_EQ(row.parameter(0)->value()->parameterStyle(), BaseErpValueModel::Knob);

    // One value reaches both positions of its id, in their own objects.
    QPointer<BaseErpValueModel> first = row.parameter(0)->value();
    page.updateParameterValue(parameter_id(1), m::continuous_parameter_value{0.75F, "75"});
    EXPECT_EQ(row.parameter(0)->value(), first);
    EXPECT_EQ(row.parameter(0)->valueString(), "75");
    EXPECT_EQ(row.parameter(4)->valueString(), "75");
    // Encoder 2 shows id 2, which keeps its own text.
    EXPECT_NE(row.parameter(2)->valueString(), "75");

    // A layout without pages hides all eight.
    page.setModel(classic({}));
    EXPECT_EQ(names(row), std::vector<QString>(8, "-"));
    EXPECT_EQ(row.numPages(), 0);
}

TEST_F(VTSParameterPages, ANewStyleReplacesTheValueObjectTheSameKeepsIt)
{
    PluginPageRecord record = classic({{section("Osc", {1})}});
    page.setModel(record);
    // A QPointer turns null when its object is deleted, so a replacement that happened to get the
    // same address could not pass for the old object.
    QPointer<BaseErpValueModel> knobModel = row.parameter(0)->value();
    // Another value in the same knob style, so the existing object is updated.
    record.plugin_data.parameters[parameter_id(1)] = knob(0.1F);
    page.setParameters(record.plugin_data);
    EXPECT_EQ(row.parameter(0)->value(), knobModel);

    // The value is 1 and brings no text of its own, so the text shown is option 1 of the menu,
    // "Hi".
    record.plugin_data.parameters[parameter_id(1)] =
        m::discrete_parameter{{1, {}}, m::menu_parameter_style{{"Lo", "Hi"}}, {}};
    page.setParameters(record.plugin_data);
    ASSERT_NE(row.parameter(0)->value(), nullptr);
    EXPECT_EQ(row.parameter(0)->value()->parameterStyle(), BaseErpValueModel::Menu);
    EXPECT_EQ(row.parameter(0)->valueString(), "Hi");
}

TEST_F(VTSParameterPages, PluginDataCascadesOnceOneFieldChanged)
{
    PluginPageData data;
    data.name = "Synth";
    data.plugin_color = m::rgb_color{10, 20, 30};
    page.setParameters(data);
    EXPECT_EQ(page.pluginColor(), QColor(10, 20, 30));
    EXPECT_EQ(page.vtsControlColor(), QColor(237, 237, 237));
    EXPECT_FALSE(page.hasBackgroundImage());

    QSignalSpy name(&page, &VTSParameterPageModel::nameChanged);
    QSignalSpy color(&page, &VTSParameterPageModel::pluginColorChanged);
    QSignalSpy control(&page, &VTSParameterPageModel::vtsControlColorChanged);
    QSignalSpy background(&page, &VTSParameterPageModel::backgroundChanged);
    QSignalSpy empty(&page, &VTSParameterPageModel::pluginDataEmptyChanged);
    page.setParameters(data);
    // Equal data leaves all five signals silent.
    EXPECT_EQ(name.count() + color.count() + control.count() + background.count() + empty.count(), 0);

    // Only the name differs, yet both colours and the background are announced with it. The empty
    // flag is not, since the page had data before and after.
    data.name = "Bass";
    page.setParameters(data);
    EXPECT_EQ(name.count(), 1);
    EXPECT_EQ(color.count(), 1);
    EXPECT_EQ(control.count(), 1);
    EXPECT_EQ(background.count(), 1);
    EXPECT_EQ(empty.count(), 0);

    data.plugin_color.reset();
    page.setParameters(data);
    // Data without a colour gives a valid black.
    EXPECT_EQ(page.pluginColor(), QColor(0, 0, 0));
    // A change of colour does not announce the name again, while the control colour follows it.
    EXPECT_EQ(name.count(), 1);
    EXPECT_EQ(control.count(), 2);
}

TEST_F(VTSParameterPages, ASelectedGroupOfTheGroupedLayoutIsEditMode)
{
    QSignalSpy editMode(&page, &VTSParameterPageModel::editModeChanged);
    QSignalSpy rowChanged(&page, &VTSParameterPageModel::buttonRowModelChanged);
    page.setModel(grouped(1));
    EXPECT_TRUE(page.layoutType());
    EXPECT_TRUE(page.editMode());
    EXPECT_EQ(editMode.count(), 1);
    // At least one signal is required; the exact number is left open.
    EXPECT_GE(rowChanged.count(), 1);
    EXPECT_EQ(page.buttonRowModel(), page.groupPageButtons());
    EXPECT_TRUE(shift.button(7)->checked());
    // Both buttons are offered in the grouped layout: Edit is checked because a group is selected,
    // and Classic View is not.
    EXPECT_TRUE(shift.button(7)->visible());
    EXPECT_TRUE(shift.button(6)->visible());
    EXPECT_FALSE(shift.button(6)->checked());
    EXPECT_EQ(row.pageGroupName(), "Amp");
    EXPECT_EQ(names(row), (std::vector<QString>{"Env/P4", "Env/P5", "-", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(page.groupPageButtons()->defaultState()->button(1)->text(), "Amp");

    // Dropping the group ends edit mode and brings back the normal button rows.
    page.setSelectedGroup(std::nullopt);
    EXPECT_FALSE(page.editMode());
    EXPECT_EQ(editMode.count(), 2);
    EXPECT_EQ(page.buttonRowModel(), page.pageButtons());
    EXPECT_EQ(row.pageGroupName(), "");

    // Back to the classic layout: Classic View checked, Edit hidden.
    PluginPageRecord record = classic({{section("Osc", {1, 2})}});
    page.setModel(record);
    EXPECT_FALSE(page.layoutType());
    EXPECT_TRUE(shift.button(6)->checked());
    EXPECT_FALSE(shift.button(6)->visible());
    EXPECT_FALSE(shift.button(7)->visible());
}

TEST_F(VTSParameterPages, APageIsRebuiltOnlyWhenItChangesOrIsForced)
{
    page.setModel(classic({{section("Osc", {1})}, {section("Env", {2})}}));
    // Borrowed from a record without pages, just for its five known parameters.
    const m::parameter_page_parameters parameters = classic({}).plugin_data.parameters;
    const m::layout_sections other{section("Fx", {3})};
    // Page 0 is already shown and the last argument does not force a rebuild, so the other
    // sections are ignored and P1 stays.
    page.setCurrentPage(0, other, parameters, false, false);
    EXPECT_EQ(row.parameter(0)->name(), "P1");
    // The same call with the last argument true builds page 0 again from the new sections, which
    // hold id 3.
    page.setCurrentPage(0, other, parameters, false, true);
    EXPECT_EQ(row.parameter(0)->name(), "P3");
    // A different page index is enough to rebuild without force.
    page.setCurrentPage(1, {section("Env", {2})}, parameters, false, false);
    EXPECT_EQ(row.currentPage(), 1);
    EXPECT_EQ(row.parameter(0)->name(), "P2");
}

}  // namespace
}  // namespace vq::odr::renderer
