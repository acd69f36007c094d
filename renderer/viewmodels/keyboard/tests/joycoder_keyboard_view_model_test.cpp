/*
 * Checks the list model through the calls a view would make: row count, data by role, reset and
 * change signals. Most tests load a full keyboard of 104 cells first; the others leave the model
 * empty to show what happens before the keys arrive. Signal spies are attached after the setup
 * steps, so they count only the step under test.
 */
#include "viewmodels/keyboard/joycoder_keyboard_view_model.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

// The standard keyboard's shape: four rows of 26.
std::vector<char32_t> standard_cells()
{
    std::vector<char32_t> cells;
    for (char32_t c = U'A'; c <= U'Z'; ++c) {
        cells.push_back(c);
    }
    // The two alphabets fill rows 0 to 25 and 26 to 51; the 52 characters of the string below
    // bring the total to 104.
    for (char32_t c = U'a'; c <= U'z'; ++c) {
        cells.push_back(c);
    }
    const std::u32string rest = U"0123456789!\"#$%&'*+,-./:;=?@\\^_`|~()[]{}<>\u00A7\u00B0\u00B4\u00A8\u00AC\u00B5\u00BF\u00A1\u00AB\u00BB";
    cells.insert(cells.end(), rest.begin(), rest.end());
    return cells;
}

class TextKeyboard : public ::testing::Test {
protected:
    // A row outside the cells yields an invalid index here, and with it an empty QVariant.
    QVariant at(int row, int role) const { return model.data(model.index(row, 0), role); }

    testing::qt_application app;
    JoycoderKeyboardViewModel model;
};

TEST_F(TextKeyboard, HasNoCellsBeforeTheKeysArrive)
{
    EXPECT_EQ(model.rowCount(), 0);
    // Without rows this index is invalid and its row is -1, so even the focus role gives nothing
    // although the focus is 0.
    EXPECT_FALSE(model.data(model.index(0, 0), JoycoderKeyboardViewModel::Character).isValid());
    EXPECT_FALSE(model.data(model.index(0, 0), JoycoderKeyboardViewModel::Focus).isValid());
    EXPECT_EQ(model.roleNames(), (QHash<int, QByteArray>{{0, "character"}, {1, "focus"}}));
}

TEST_F(TextKeyboard, AnswersCellsAndTheFocusForEveryOtherRole)
{
    const std::vector<char32_t> cells = standard_cells();
    ASSERT_EQ(cells.size(), 104U);
    model.setKeys(cells, 26);
    EXPECT_EQ(model.rowCount(), 104);
    EXPECT_EQ(model.columns(), 26);
    EXPECT_EQ(at(0, 0).toChar(), QChar(u'A'));
    EXPECT_TRUE(at(0, 1).toBool());
    // Role 7 is not in the enum and is answered like Focus, which is true for row 0 because the
    // focus starts there.
    EXPECT_TRUE(at(0, 7).toBool());
    // With 26 columns, cell 26 is the first one of the second keyboard row.
    EXPECT_EQ(at(26, 0).toChar(), QChar(u'a'));
    EXPECT_EQ(at(103, 0).toChar(), QChar(static_cast<char16_t>(cells.back())));
    EXPECT_FALSE(at(103, 1).toBool());
    EXPECT_FALSE(model.data(model.index(-1, 0), 0).isValid());
    EXPECT_FALSE(model.data(model.index(104, 0), 0).isValid());
}

TEST_F(TextKeyboard, SettingTheKeysResetsTheModelAndKeepsTheFocus)
{
    model.setKeys(standard_cells(), 26);
    model.setFocus(5);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Seven cells still include row 5, so the kept focus has a cell to appear on.
    model.setKeys({U'x', U'y', U'z', U'0', U'1', U'2', U'3'}, 7);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model.focus(), 5);
    EXPECT_EQ(model.rowCount(), 7);
    EXPECT_TRUE(at(5, 1).toBool());
}

TEST_F(TextKeyboard, FocusMoveAnnouncesTheOldThenTheNewCellWithTheFocusRoleOnly)
{
    model.setKeys(standard_cells(), 26);
    model.setFocus(3);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The focus is there already, so setFocus returns before announcing.
    model.setFocus(3);
    EXPECT_EQ(changed.count(), 0);

    model.setFocus(29);
    ASSERT_EQ(changed.count(), 2);
    const QList<int> focus_only{JoycoderKeyboardViewModel::Focus};
    // Signal 0 belongs to the old cell 3 and signal 1 to the new cell 29. First and last index are
    // equal in each, so the rows between them are not refreshed.
    for (const auto& [signal, row] : {std::pair{0, 3}, std::pair{1, 29}}) {
        const QList<QVariant> arguments = changed.at(signal);
        EXPECT_EQ(arguments.at(0).toModelIndex().row(), row);
        EXPECT_EQ(arguments.at(1).toModelIndex().row(), row);
        EXPECT_EQ(arguments.at(2).value<QList<int>>(), focus_only);
    }
    EXPECT_FALSE(at(3, 1).toBool());
    EXPECT_TRUE(at(29, 1).toBool());
}

TEST_F(TextKeyboard, FocusOutsideTheCellsIsStoredWithoutAnnouncing)
{
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Neither the old row 0 nor the new row 2 exists in the empty list, so both announcements are
    // skipped.
    model.setFocus(2);
    EXPECT_EQ(model.focus(), 2);
    EXPECT_EQ(changed.count(), 0);
}

}  // namespace
}  // namespace vq::odr::renderer
