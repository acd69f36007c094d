/*
 * Checks the colour list as a view sees it, and the static index lookup apart from it. The list
 * tests use 53 entries and try rows at, inside and past the ends, including an index borrowed from
 * a longer list. The lookup test needs no application or list and probes the borders of the
 * palette.
 */
#include "viewmodels/lists/color_list.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

class ColorLists : public ::testing::Test {
protected:
    testing::qt_application app;
    ColorList list{53};
};

TEST_F(ColorLists, EveryEntryStartsInvalidBehindTheOneRole)
{
    EXPECT_EQ(list.rowCount(), 53);
    EXPECT_EQ(list.roleNames(), (QHash<int, QByteArray>{{ColorList::ColorItem, "colorItem"}}));
    for (int row = 0; row < list.rowCount(); ++row) {
        const QVariant value = list.data(list.index(row), ColorList::ColorItem);
        // The QVariant itself is valid and holds a colour; it is the colour inside that is
        // invalid. A row outside the list gives an invalid QVariant instead.
        ASSERT_TRUE(value.canConvert<QColor>()) << row;
        EXPECT_FALSE(value.value<QColor>().isValid()) << row;
    }
}

TEST_F(ColorLists, OtherRolesAndIndexesOutsideGiveNothing)
{
    EXPECT_FALSE(list.data(list.index(0), Qt::UserRole).isValid());
    EXPECT_FALSE(list.data(QModelIndex(), ColorList::ColorItem).isValid());
    // Row 53 is one past the last row, 52, so index() already returns an invalid index.
    EXPECT_FALSE(list.data(list.index(53), ColorList::ColorItem).isValid());
}

TEST_F(ColorLists, OnlyARealChangeOfARowInsideIsAnnouncedForThatRow)
{
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    list.setColor(list.index(4), QColor(Qt::red));
    list.setColor(list.index(4), QColor(Qt::red));
    ColorList other(60);
    // This index is valid and carries row 55, so it gets as far as setColor's own range check
    // against 53 rows. Asking the list itself for row 55 would give an invalid index and test
    // less.
    list.setColor(other.index(55), QColor(Qt::blue));
    list.setColor(QModelIndex(), QColor(Qt::blue));

    // Of the four calls only the first changes an entry.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 4);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 4);
    EXPECT_EQ(list.data(list.index(4), ColorList::ColorItem).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(list.rowCount(), 53);
}

TEST(ColorIndexes, ThePaletteLiesBetweenBlackAndGreyAndEveryOtherIndexIsWhite)
{
    EXPECT_EQ(ColorList::colorForIndex(0), QColor(Qt::black));
    EXPECT_EQ(ColorList::colorForIndex(1), QColor(0xFB, 0x41, 0x3E));
    EXPECT_EQ(ColorList::colorForIndex(16), QColor(0xFB, 0x47, 0x7E));
    EXPECT_EQ(ColorList::colorForIndex(30), QColor(128, 128, 128));
    // 17 lies just past the palette and 31 just past grey.
    for (const int white : {-1, 17, 31, 255}) {
        EXPECT_EQ(ColorList::colorForIndex(white), QColor(Qt::white)) << white;
    }
}

}  // namespace
}  // namespace vq::odr::renderer
