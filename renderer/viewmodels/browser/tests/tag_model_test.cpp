#include "viewmodels/browser/tag_model.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QSignalSpy>
#include <QStringListModel>
#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

models::multi_selection_filter<models::tag_item> tags(int count, models::filter_indexes selected = {})
{
    models::multi_selection_filter<models::tag_item> filter;
    for (int row = 0; row < count; ++row) {
        filter.items.push_back({"Tag " + std::to_string(row), row == 1});
    }
    filter.selected_indexes = std::move(selected);
    return filter;
}

class TagModels : public ::testing::Test {
protected:
    testing::qt_application app;
    TagModel model;
};

TEST_F(TagModels, ASelectionNamesItsRowsInRowOrder)
{
    model.setTags(tags(4, {3, 1, 3}));
    EXPECT_EQ(model.selectedNames(), (QStringList{"Tag 1", "Tag 3"}));
    EXPECT_EQ(model.selectedName(), QStringLiteral("*"));
    EXPECT_EQ(model.lastSelectedIndex(), 3);
    EXPECT_TRUE(model.tag(3)->selected());
    EXPECT_EQ(model.tag(1)->state(), Tag::Dimmed);

    model.setSelection({2}, false);
    EXPECT_EQ(model.selectedName(), QStringLiteral("Tag 2"));
    EXPECT_FALSE(model.tag(3)->selected());
    model.setSelection({}, false);
    EXPECT_TRUE(model.selectedName().isEmpty());
    EXPECT_EQ(model.lastSelectedIndex(), -1);

    QSignalSpy selection(&model, &TagModel::selectionChanged);
    model.setSelection({}, false);
    model.setTags(tags(4));
    EXPECT_EQ(selection.count(), 0);
}

TEST_F(TagModels, AnIndexPastTheRowsSelectsNothingButStays)
{
    model.setTags(tags(4));
    model.setTags(tags(2, {3}));
    EXPECT_FALSE(model.tag(1)->selected());
    EXPECT_EQ(model.tag(3), nullptr);
    EXPECT_TRUE(model.selectedNames().isEmpty());
    EXPECT_EQ(model.lastSelectedIndex(), 3);
}

TEST_F(TagModels, DataAnswersOnlyTheTagRoleOfItsOwnRows)
{
    model.setTags(tags(2));
    EXPECT_EQ(model.data(model.index(1), TagModel::RoleTag).value<Tag*>(), model.tag(1));
    EXPECT_EQ(model.roleNames().value(257), QByteArray("tag"));
    QStringListModel other(QStringList{"a", "b"});
    EXPECT_FALSE(model.data(model.index(1), Qt::DisplayRole).isValid());
    EXPECT_FALSE(model.data(other.index(0), TagModel::RoleTag).isValid());
    EXPECT_FALSE(model.data({}, TagModel::RoleTag).isValid());
}

TEST_F(TagModels, EmptyingTheListRemovesItsRowsAndKeepsTheObjects)
{
    model.setTags(tags(4));
    Tag* kept = model.tag(3);
    QSignalSpy removed(&model, &TagModel::rowsRemoved);
    QSignalSpy enabled(&model, &TagModel::enabledChanged);
    model.setTags(tags(0));
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.front().at(1).toInt(), 0);
    EXPECT_EQ(removed.front().at(2).toInt(), 3);
    EXPECT_EQ(enabled.count(), 1);
    EXPECT_FALSE(model.enabled());
    EXPECT_EQ(kept->parent(), &model);

    model.setTags(tags(4));
    EXPECT_EQ(model.tag(3), kept);
}

}  // namespace
}  // namespace vq::odr::renderer
