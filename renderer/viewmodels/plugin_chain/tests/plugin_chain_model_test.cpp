/*
 * Drives the model through its setters and checks the resulting button states, view offset and
 * signal counts. The DAW row tests cover paging, selection and icons; the host tests cover the
 * current plug-in's buttons, Add and Remove. Several tests send an equal list twice on purpose,
 * because the model then takes its shorter path instead of rebuilding the row. Signal spies are
 * created after the setup calls, so that they count only what the tested calls emit.
 */
#include "viewmodels/plugin_chain/plugin_chain_model.hpp"
#include "viewmodels/testing/button_texts.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace vq::odr::renderer {
namespace {

// Entries named P0, P1 and so on, with every flag off. The values after the name are container,
// child, expansion and kind. Kind 3 has no branch of its own in the icon code, so these entries
// show no icon unless a test changes them.
DawChainEntries entries(int count)
{
    DawChainEntries list;
    for (int index = 0; index < count; ++index) {
        list.push_back({"P" + std::to_string(index), 0, 0, 0, 3, 0});
    }
    return list;
}

// Sets only name and type. The move, bypass and remove flags keep their defaults, which the tests
// count on being off.
models::plugin_chain_entry plugin(const char* name, models::plugin_type type = models::plugin_type::fx)
{
    models::plugin_chain_entry entry;
    entry.name = name;
    entry.type = type;
    return entry;
}

// Member order matters: the application object is built before the model and destroyed after it,
// and row is bound to a button row that the model has already made. GoogleTest builds a new
// fixture for each test, so no state carries over.
class PluginChainModels : public ::testing::Test {
protected:
    testing::qt_application app;
    PluginChainModel model;
    ButtonViewModel& row = *model.dawChainRow();
};

// No setter has run, so these are the constructor's values. Add is visible here although the DAW
// chain is inactive, since the rule that hides it is first applied by a later refresh.
TEST_F(PluginChainModels, StartsWithTheHostButtonsAndABlankDawRow)
{
    EXPECT_EQ(model.hostChainRow()->dualButton(0), model.currentPluginButton());
    EXPECT_EQ(model.currentPluginButton()->text(), "Empty");
    EXPECT_EQ(model.moveButton()->text(), "Move");
    EXPECT_EQ(model.bypassButton()->text(), "Bypass");
    EXPECT_TRUE(model.bypassButton()->checkable());
    EXPECT_EQ(model.removeButton()->text(), "Remove");
    EXPECT_EQ(model.addButton()->text(), "Add");
    EXPECT_TRUE(model.addButton()->visible());
    EXPECT_FALSE(model.dawChainActive());
    EXPECT_FALSE(row.button(0)->visible());
    EXPECT_EQ(model.selectedDawPluginName(), "");
}

// Eight is the last count that fits without tabs; the entries then start at button 0.
TEST_F(PluginChainModels, UpToEightEntriesNeedNoPager)
{
    model.setDawPluginChain(entries(8), 0, false, 0);
    EXPECT_EQ(testing::button_texts(row), (std::vector<QString>{"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7"}));
    EXPECT_FALSE(row.dualButton(0)->visible());
    EXPECT_EQ(row.button(0)->buttonType(), 1);
    EXPECT_TRUE(row.button(0)->checkable());
}

// Nine is the smallest count with a pager: (9 + 5) / 6 = 2 tabs, the second holding the three left
// over. A "-" in the expected texts stands for a hidden button.
TEST_F(PluginChainModels, MoreThanEightEntriesShowTabsOfSixBehindThePager)
{
    model.setDawPluginChain(entries(9), 0, false, 0);
    EXPECT_EQ(testing::button_texts(row), (std::vector<QString>{"-", "-", "P0", "P1", "P2", "P3", "P4", "P5"}));
    // The reference stays good through the later calls because the row updates this button in
    // place.
    const DualScreenButton& pager = *row.dualButton(0);
    EXPECT_TRUE(pager.visible());
    EXPECT_EQ(pager.text(), "Tab 1/2");
    EXPECT_FALSE(pager.leftEnabled());
    EXPECT_TRUE(pager.rightEnabled());

    model.setDawChainViewOffset(6);
    EXPECT_EQ(testing::button_texts(row), (std::vector<QString>{"-", "-", "P6", "P7", "P8", "-", "-", "-"}));
    EXPECT_EQ(pager.text(), "Tab 2/2");
    EXPECT_TRUE(pager.leftEnabled());
    EXPECT_FALSE(pager.rightEnabled());

    // Back to a short list: the pager goes and the entries start at 0.
    model.setDawPluginChain(entries(3), 0, false, 6);
    EXPECT_EQ(testing::button_texts(row), (std::vector<QString>{"P0", "P1", "P2", "-", "-", "-", "-", "-"}));
    EXPECT_FALSE(pager.visible());
    // The offset of 6 that came with the short list was dropped, not kept for the next long one.
    EXPECT_EQ(model.dawChainViewOffset(), 0U);
}

TEST_F(PluginChainModels, AnOffsetPastTheListShowsTheLastTab)
{
    // count, offset asked for, offset shown
    for (auto [count, asked, offset] : {std::tuple{7, 12U, 0U}, std::tuple{13, 13U, 12U}, std::tuple{13, 40U, 12U},
                                        std::tuple{12, 12U, 6U}, std::tuple{12, 6U, 6U}}) {
        // For 13 entries the last tab starts at 12, whether 13 or 40 is asked for. For 12 entries
        // it starts at 6, not 12, which would be an empty tab. Seven entries need no tabs, so the
        // offset becomes 0. The repeated counts of 13 and 12 send an equal list, so they also
        // cover the path that only moves the view.
        model.setDawPluginChain(entries(count), 0, false, asked);
        EXPECT_EQ(model.dawChainViewOffset(), offset) << count << " entries, offset " << asked;
        EXPECT_TRUE(row.button(count > 8 ? 2 : 0)->visible()) << count << " entries, offset " << asked;
    }
}

TEST_F(PluginChainModels, AnotherSelectionInTheSameListOnlyRechecksAndReicons)
{
    DawChainEntries list = entries(4);
    list[1].kind = 2;
    list[2].kind = 2;
    // Set before the list arrives, so the first build already gives the selected entry its
    // editable icon.
    model.setParameterEditMode(true);
    model.setDawPluginChain(list, 1, true, 0);
    EXPECT_EQ(model.selectedDawPluginName(), "P1");
    EXPECT_EQ(row.button(1)->icon(), SingleScreenButton::VTS_Editable);

    QSignalSpy selection(&model, &PluginChainModel::selectedDawPluginChanged);
    QSignalSpy text(row.button(2), &SingleScreenButton::textChanged);
    // Only the selected index differs, so the list compares equal and the row is not rebuilt: no
    // text changes, and the signal comes once, from the selection setter.
    model.setDawPluginChain(list, 2, true, 0);
    EXPECT_EQ(selection.count(), 1);
    EXPECT_EQ(text.count(), 0);
    EXPECT_FALSE(row.button(1)->checked());
    EXPECT_TRUE(row.button(2)->checked());
    EXPECT_EQ(row.button(1)->icon(), SingleScreenButton::VTS);
    EXPECT_EQ(row.button(2)->icon(), SingleScreenButton::VTS_Editable);
    EXPECT_EQ(model.selectedDawPluginName(), "P2");

    // Nothing differs this time, so the count stays at one.
    model.setDawPluginChain(list, 2, true, 0);
    EXPECT_EQ(selection.count(), 1);
}

TEST_F(PluginChainModels, NoSelectionTwiceAnnouncesOnceWhateverTheIndex)
{
    model.setDawPluginChain(entries(3), 0, true, 0);
    QSignalSpy selection(&model, &PluginChainModel::selectedDawPluginChanged);
    // The first call ends the selection and is announced. The second differs only in its index,
    // which does not count while nothing is selected.
    model.setSelectedDawPlugin(1, false);
    model.setSelectedDawPlugin(2, false);
    EXPECT_EQ(selection.count(), 1);
    EXPECT_EQ(model.selectedDawPluginName(), "");
    // A selection past the list names nothing.
    model.setSelectedDawPlugin(7, true);
    // Index 7 is stored although the list has three entries; the bounds check in selectedDawEntry
    // makes the name empty.
    EXPECT_EQ(model.selectedDawPluginName(), "");
}

TEST_F(PluginChainModels, IconsByKindContainerExpansionSelectionAndEditMode)
{
    using Icon = SingleScreenButton::ButtonIcon;
    // One entry's fields, the selection and edit mode, and the icon they lead to. The first row
    // shows that kind 1 beats the container flag, and the fifth that expansion means nothing
    // without that flag.
    struct Case {
        std::uint8_t kind, container, expansion;
        bool selected, editMode;
        Icon icon;
    };
    const Case cases[] = {
        {1, 1, 1, true, true, SingleScreenButton::None},
        {2, 0, 0, false, true, SingleScreenButton::VTS},
        {2, 0, 0, true, false, SingleScreenButton::VTS},
        {2, 0, 0, true, true, SingleScreenButton::VTS_Editable},
        {3, 0, 1, true, false, SingleScreenButton::None},
        {3, 1, 1, false, false, SingleScreenButton::Container},
        {3, 1, 0, true, false, SingleScreenButton::Container},
        {3, 1, 1, true, false, SingleScreenButton::Container_Expandable},
        {3, 1, 2, true, true, SingleScreenButton::Container_Collapsible},
    };
    for (const Case& c : cases) {
        // A new model for each case, so that no icon is left over from the case before.
        PluginChainModel chain;
        chain.setParameterEditMode(c.editMode);
        chain.setDawPluginChain({{"A", c.container, 1, c.expansion, c.kind, 0}}, 0, c.selected, 0);
        const SingleScreenButton& button = *chain.dawChainRow()->button(0);
        // The fields are cast to int because a std::uint8_t would be printed as a character.
        EXPECT_EQ(button.icon(), c.icon) << int(c.kind) << int(c.container) << int(c.expansion) << c.selected;
        EXPECT_EQ(button.isContainerPlugin(), c.container != 0);
        EXPECT_TRUE(button.isChildPlugin());
    }

    // An unknown expansion keeps what the selected container showed.
    model.setDawPluginChain({{"A", 1, 0, 1, 3, 0}, {"B", 0, 0, 0, 3, 0}}, 0, true, 0);
    // The changed expansion makes the lists unequal, so the row is rebuilt, yet no branch matches
    // 9 and the icon from the call before stays.
    model.setDawPluginChain({{"A", 1, 0, 9, 3, 0}, {"B", 0, 0, 0, 3, 0}}, 0, true, 0);
    EXPECT_EQ(row.button(0)->icon(), SingleScreenButton::Container_Expandable);
    // Leaving edit mode turns the selected entry's editable icon back.
    model.setDawPluginChain({{"V", 0, 0, 0, 2, 0}}, 0, true, 0);
    QSignalSpy icons(&model, &PluginChainModel::updateIconForButton);
    model.setParameterEditMode(true);
    EXPECT_EQ(row.button(0)->icon(), SingleScreenButton::VTS_Editable);
    model.setParameterEditMode(false);
    EXPECT_EQ(row.button(0)->icon(), SingleScreenButton::VTS);
    // Each new icon is announced with its button's index, an unchanged one not.
    model.setParameterEditMode(false);
    // Two changes, to the editable icon and back; the third call repeats the mode and returns
    // early.
    ASSERT_EQ(icons.count(), 2);
    EXPECT_EQ(icons.at(0).at(0).value<std::size_t>(), 0U);
}

TEST_F(PluginChainModels, AnEmptyHostChainShowsNoInstrumentAndHidesAdd)
{
    // Activated first, so that only the empty host chain can be the reason for hiding Add. The DAW
    // list is empty too, so no entry there can enable Remove.
    model.setDawChainActive(true);
    model.setPluginChainData({});
    const DualScreenButton& current = *model.currentPluginButton();
    EXPECT_EQ(current.text(), "No Instrument Loaded");
    EXPECT_FALSE(current.enabled());
    EXPECT_FALSE(current.leftEnabled());
    EXPECT_FALSE(current.rightEnabled());
    EXPECT_FALSE(model.moveButton()->enabled());
    EXPECT_FALSE(model.bypassButton()->enabled());
    EXPECT_FALSE(model.bypassButton()->checked());
    EXPECT_FALSE(model.removeButton()->enabled());
    EXPECT_FALSE(model.addButton()->visible());
}

TEST_F(PluginChainModels, TheHostChainButtonsFollowTheCurrentPlugin)
{
    models::plugin_chain_model_data chain;
    chain.plugins = {plugin("Synth", models::plugin_type::instrument), plugin("Delay"), plugin("Reverb")};
    // Only the middle plug-in gets flags. Index 1 has a neighbour on each side, so both arrows are
    // on, while Move gets its right side alone from can_move_forward.
    chain.plugins[1].can_bypass = true;
    chain.plugins[1].bypass_enabled = true;
    chain.plugins[1].can_move_forward = true;
    chain.plugins[1].can_remove = true;
    chain.current_plugin_index = 1;
    model.setPluginChainData(chain);

    const DualScreenButton& current = *model.currentPluginButton();
    EXPECT_EQ(current.text(), "Delay");
    EXPECT_TRUE(current.leftEnabled());
    EXPECT_TRUE(current.rightEnabled());
    EXPECT_TRUE(model.moveButton()->enabled());
    EXPECT_FALSE(model.moveButton()->leftEnabled());
    EXPECT_TRUE(model.moveButton()->rightEnabled());
    EXPECT_TRUE(model.bypassButton()->enabled());
    EXPECT_TRUE(model.bypassButton()->checked());
    EXPECT_TRUE(model.removeButton()->enabled());
    // The DAW chain is not active: no Add.
    EXPECT_FALSE(model.addButton()->visible());

    // The host moves to the last plug-in alone: its flags, not Delay's.
    model.setCurrentPluginIndex(2);
    EXPECT_EQ(current.text(), "Reverb");
    EXPECT_TRUE(current.leftEnabled());
    EXPECT_FALSE(current.rightEnabled());
    EXPECT_FALSE(model.bypassButton()->checked());
    EXPECT_FALSE(model.removeButton()->enabled());

    // Index 5 lies outside the list of three, so there is no current plug-in although the chain is
    // not empty.
    model.setCurrentPluginIndex(5);
    EXPECT_EQ(current.text(), "No Instrument Loaded");
}

TEST_F(PluginChainModels, AddNamesWhatTheLastPluginIsWhileTheDawChainIsActive)
{
    model.setDawChainActive(true);
    // last plug-in's type, Add text
    for (auto [type, text] : {std::tuple{std::optional(models::plugin_type::instrument), "Add Instrument"},
                              std::tuple{std::optional(models::plugin_type::fx), "Add FX"},
                              std::tuple{std::optional<models::plugin_type>(), "Add"}}) {
        models::plugin_chain_model_data chain;
        // The first plug-in is an instrument in every round, so "Add FX" and the plain "Add" can
        // only come from the last one.
        chain.plugins = {plugin("Synth", models::plugin_type::instrument), plugin("Last")};
        chain.plugins[1].type = type;
        model.setPluginChainData(chain);
        EXPECT_TRUE(model.addButton()->visible());
        EXPECT_EQ(model.addButton()->text(), text);
    }
    // Enabling is separate from showing: no refresh of the text or visibility touches it.
    model.setAddEnabled(false);
    EXPECT_FALSE(model.addButton()->enabled());
}

TEST_F(PluginChainModels, RemoveThroughASelectedRemovableDawEntryWhileActive)
{
    models::plugin_chain_model_data chain;
    // The host does not allow removing this plug-in, so Remove can be enabled only through the DAW
    // entry.
    chain.plugins = {plugin("Synth")};
    model.setPluginChainData(chain);
    DawChainEntries list = entries(3);
    list[1].removable = 1;

    model.setDawPluginChain(list, 1, true, 0);
    // Entry 1 is selected and removable, but an inactive DAW chain has no say.
    EXPECT_FALSE(model.removeButton()->enabled());
    model.setDawChainActive(true);
    model.setDawPluginChain(list, 0, true, 0);
    EXPECT_FALSE(model.removeButton()->enabled());
    model.setSelectedDawPlugin(1, true);
    EXPECT_TRUE(model.removeButton()->enabled());
    // The index is still that of the removable entry; losing the selection alone disables Remove.
    model.setSelectedDawPlugin(1, false);
    EXPECT_FALSE(model.removeButton()->enabled());
}

// The host chain arrives first; Add and Remove follow the DAW chain's
// active flag when it changes later, both ways.
TEST_F(PluginChainModels, AddAndRemoveFollowTheDawChainBecomingActiveAfterTheHostChain)
{
    models::plugin_chain_model_data chain;
    chain.plugins = {plugin("Synth", models::plugin_type::instrument)};
    model.setPluginChainData(chain);
    DawChainEntries list = entries(2);
    list[0].removable = 1;
    model.setDawPluginChain(list, 0, true, 0);
    // Asserted rather than expected: if either were already on, the checks after activation would
    // prove nothing.
    ASSERT_FALSE(model.addButton()->visible());
    ASSERT_FALSE(model.removeButton()->enabled());

    model.setDawChainActive(true);
    EXPECT_TRUE(model.addButton()->visible());
    EXPECT_EQ(model.addButton()->text(), "Add Instrument");
    EXPECT_TRUE(model.removeButton()->enabled());

    model.setDawChainActive(false);
    EXPECT_FALSE(model.addButton()->visible());
    EXPECT_FALSE(model.removeButton()->enabled());
}

TEST_F(PluginChainModels, ActiveAndFocusedShareOneSignal)
{
    QSignalSpy changed(&model, &PluginChainModel::vtsPluginChainChanged);
    model.setDawChainActive(true);
    model.setDawChainActive(true);
    model.setDawChainFocused(true);
    model.setDawChainFocused(true);
    // Four calls but two changes, one for each flag; the repeated values emit nothing.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(model.dawChainActive());
    EXPECT_TRUE(model.dawChainFocused());
}

}  // namespace
}  // namespace vq::odr::renderer
