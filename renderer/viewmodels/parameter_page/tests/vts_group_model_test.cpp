/*
 * Feeds group names, a visible index and a selection to the group model and reads the result from
 * the button row it was given. Names arrive either directly or inside a full update with a layout
 * and a view address. Up to seven groups fill buttons 0 to 6; with more, a pager takes the place
 * of the first two and five groups show at a time. The last test reads the class's meta-object
 * instead of an instance.
 */
#include "viewmodels/parameter_page/vts_group_model.hpp"
#include "viewmodels/testing/button_texts.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QMetaClassInfo>
#include <QMetaMethod>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

std::vector<std::string> names(int count)
{
    std::vector<std::string> list;
    for (int index = 0; index < count; ++index) {
        list.push_back("G" + std::to_string(index));
    }
    return list;
}

// Leaves the first layout empty and fills the grouped one with groups that have names but no
// sections.
models::parameter_page_host_owned_viewstate grouped(int count)
{
    models::vts2_layout layout;
    for (const std::string& name : names(count)) {
        layout.groups.push_back({name, {}});
    }
    return {std::nullopt, layout};
}

models::view_address group_address(std::optional<std::uint8_t> group)
{
    return models::vts2_view_address{group, 0};
}

// The texts of group buttons 0 to 6.
std::vector<QString> shown(const ButtonViewModel& row)
{
    return testing::button_texts(row, VTSGroupModel::group_buttons);
}

class VTSGroupModels : public ::testing::Test {
protected:
    testing::qt_application app;
    // Declared before the group model, which receives its address and sets up its buttons on
    // construction.
    ButtonViewModel row;
    VTSGroupModel groups{&row};
};

TEST_F(VTSGroupModels, UpToSevenGroupsOnButtonsZeroToSix)
{
    // Checked before any names arrive, so this setup comes from the constructor.
    EXPECT_TRUE(row.button(0)->checkable());
    EXPECT_EQ(row.button(6)->buttonType(), 1);
    groups.setGroupNames(names(7));
    EXPECT_EQ(shown(row), (std::vector<QString>{"G0", "G1", "G2", "G3", "G4", "G5", "G6"}));
    // Seven groups still fit without the pager.
    EXPECT_FALSE(row.dualButton(0)->visible());
}

TEST_F(VTSGroupModels, MoreGroupsShowFiveATimeBehindThePager)
{
    groups.setGroupNames(names(12));
    // Index 5 opens the second window of five, groups 5 to 9 on buttons 2 to 6. Twelve groups need
    // three windows, hence "Tabs 2/3".
    groups.setVisibleGroupIndex(5);
    EXPECT_EQ(shown(row), (std::vector<QString>{"-", "-", "G5", "G6", "G7", "G8", "G9"}));
    const DualScreenButton& pager = *row.dualButton(0);
    EXPECT_TRUE(pager.visible());
    EXPECT_EQ(pager.text(), "Tabs 2/3");
    EXPECT_TRUE(pager.leftEnabled());
    EXPECT_TRUE(pager.rightEnabled());

    // Index 5 still exists among eight groups, so the window stays. It now holds groups 5 to 7 and
    // is the last one, so the pager cannot go right.
    groups.setGroupNames(names(8));
    EXPECT_EQ(groups.visibleGroupIndex(), 5);
    EXPECT_EQ(shown(row), (std::vector<QString>{"-", "-", "G5", "G6", "G7", "-", "-"}));
    EXPECT_FALSE(pager.rightEnabled());
}

TEST_F(VTSGroupModels, NewNamesResetTheVisibleIndexPastThemAndKeepTheSelection)
{
    groups.setGroupNames(names(12));
    groups.setVisibleGroupIndex(10);
    groups.setSelectedGroup(3);
    QSignalSpy visible(&groups, &VTSGroupModel::visibleGroupIndexChanged);
    QSignalSpy selected(&groups, &VTSGroupModel::selectedGroupIndexChanged);
    // Visible index 10 lies past four names and falls back to 0, while selected group 3 is still
    // the last of them.
    groups.setGroupNames(names(4));
    EXPECT_EQ(groups.visibleGroupIndex(), 0);
    EXPECT_EQ(visible.count(), 1);
    EXPECT_EQ(groups.selectedGroupIndex(), 3);
    EXPECT_TRUE(row.button(3)->checked());
    EXPECT_EQ(selected.count(), 0);

    groups.setGroupNames({});
    // With no names left group 3 is gone, and -1 stands for no selection.
    EXPECT_EQ(groups.selectedGroupIndex(), -1);
    EXPECT_EQ(selected.count(), 1);
}

TEST_F(VTSGroupModels, SelectionChecksTheButtonOfItsGroupInTheWindow)
{
    groups.setGroupNames(names(9));
    groups.setVisibleGroupIndex(5);
    QSignalSpy selected(&groups, &VTSGroupModel::selectedGroupIndexChanged);
    groups.setSelectedGroup(6);
    groups.setSelectedGroup(6);
    EXPECT_EQ(selected.count(), 1);
    // The window starts with group 5 on button 2, so group 6 is on button 2 + (6 - 5) = 3.
    EXPECT_TRUE(row.button(3)->checked());
    EXPECT_FALSE(row.button(2)->checked());
    groups.setSelectedGroup(std::nullopt);
    EXPECT_EQ(groups.selectedGroupIndex(), -1);
    EXPECT_FALSE(row.button(3)->checked());
}

TEST_F(VTSGroupModels, AFullUpdateNamingTheSelectedGroupOnlyAnnouncesTheNames)
{
    groups.setModel(grouped(3), group_address(1));
    EXPECT_EQ(groups.selectedGroupIndex(), 1);
    EXPECT_TRUE(row.button(1)->checked());

    QSignalSpy names_changed(&groups, &VTSGroupModel::groupNamesChanged);
    QSignalSpy selected(&groups, &VTSGroupModel::selectedGroupIndexChanged);
    groups.setModel(grouped(3), group_address(1));
    // The names are announced even though they are the same as before, while an unchanged
    // selection stays silent.
    EXPECT_EQ(names_changed.count(), 1);
    EXPECT_EQ(selected.count(), 0);

    // An address without a group selects none.
    groups.setModel(grouped(3), group_address(std::nullopt));
    EXPECT_EQ(groups.selectedGroupIndex(), -1);
    EXPECT_EQ(selected.count(), 1);
}

TEST_F(VTSGroupModels, AFullUpdateWithoutAGroupedLayoutHidesAll)
{
    groups.setModel(grouped(9), group_address(2));
    // Moves the window off 0 so that the reset below has something to undo.
    groups.setVisibleGroupIndex(5);
    groups.setModel({}, models::vts1_view_address{0});
    EXPECT_TRUE(groups.groupNames().isEmpty());
    EXPECT_EQ(groups.selectedGroupIndex(), -1);
    EXPECT_EQ(groups.visibleGroupIndex(), 0);
    EXPECT_EQ(shown(row), (std::vector<QString>(7, "-")));
    EXPECT_FALSE(row.dualButton(0)->visible());
}

TEST(VTSGroupModel, HasNoQmlNameIsNotCreatableAndDeclaresItsSignalsInOrder)
{
    const QMetaObject& meta = VTSGroupModel::staticMetaObject;
    const auto info = [&meta](const char* name) {
        // A missing key gives -1, which the helper turns into a null string.
        const int index = meta.indexOfClassInfo(name);
        return index < 0 ? QString() : QString::fromLatin1(meta.classInfo(index).value());
    };
    EXPECT_EQ(meta.indexOfClassInfo("QML.Element"), -1);
    EXPECT_EQ(info("QML.Creatable"), "false");
    EXPECT_EQ(info("QML.UncreatableReason"), "created from c++");
    // The count includes inherited properties and the offset is where the class's own begin, so
    // equal values mean that it adds none.
    EXPECT_EQ(meta.propertyCount(), meta.propertyOffset());

    std::vector<QByteArray> declared;
    // Starting at the offset skips the signals inherited from QObject.
    for (int index = meta.methodOffset(); index < meta.methodCount(); ++index) {
        if (meta.method(index).methodType() == QMetaMethod::Signal) {
            declared.push_back(meta.method(index).methodSignature());
        }
    }
    EXPECT_EQ(declared, (std::vector<QByteArray>{"groupNamesChanged()", "selectedGroupIndexChanged()",
                                                  "visibleGroupIndexChanged()", "groupNavigationChanged()"}));
}

}  // namespace
}  // namespace vq::odr::renderer
