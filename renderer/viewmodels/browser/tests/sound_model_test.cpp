#include "viewmodels/browser/sound_model.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

std::vector<models::device_sound_item> sounds(int count)
{
    std::vector<models::device_sound_item> list(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) {
        list[static_cast<std::size_t>(row)].name = "Sound " + std::to_string(row);
    }
    return list;
}

class SoundModels : public ::testing::Test {
protected:
    SoundResult* result(int row) { return model.data(model.index(row), SoundModel::RoleSound).value<SoundResult*>(); }

    testing::qt_application app;
    SoundModel model;
};

TEST_F(SoundModels, DataAnswersOnlyTheSoundRoleOfItsRowsAndReusesTheResult)
{
    EXPECT_FALSE(model.data(model.index(0), SoundModel::RoleSound).isValid());
    model.setSounds(sounds(3), std::nullopt);
    EXPECT_FALSE(model.data(model.index(0), Qt::DisplayRole).isValid());
    EXPECT_EQ(model.roleNames().value(256), QByteArray("sound"));
    SoundResult* first = result(2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), QStringLiteral("Sound 2"));
    EXPECT_EQ(result(2), first);
    EXPECT_EQ(model.cache().count(), 1);
}

TEST_F(SoundModels, AFullCacheRecyclesAnUnboundResultAndGrowsOnlyWhenAllAreBound)
{
    model.setSounds(sounds(40), std::nullopt);
    QObject delegate;
    for (int row = 0; row < SoundListCache::initial_capacity; ++row) {
        QObject::connect(result(row), &SoundResult::dataChanged, &delegate, [] {});
    }
    SoundResult* extra = result(32);
    EXPECT_EQ(model.cache().capacity(), 33);

    SoundResult* released = result(5);
    QObject::disconnect(released, nullptr, &delegate, nullptr);
    QObject::disconnect(extra, nullptr, nullptr, nullptr);
    SoundResult* reused = result(33);
    EXPECT_TRUE(reused == released || reused == extra);
    EXPECT_EQ(reused->row(), 33);
    EXPECT_EQ(reused->name(), QStringLiteral("Sound 33"));
    EXPECT_EQ(model.cache().capacity(), 33);
}

TEST_F(SoundModels, TheSelectionMayLiePastTheListAndIsNoFavouriteThere)
{
    auto list = sounds(3);
    list[1].is_favorite = true;
    QSignalSpy favorite(&model, &SoundModel::selectedIsFavoriteChanged);
    model.setSounds(list, 1);
    EXPECT_EQ(model.selectedIndex(), 1);
    EXPECT_TRUE(model.selectedIsFavorite());
    model.setSelection(7);
    EXPECT_EQ(model.selectedIndex(), 7);
    EXPECT_FALSE(model.selectedIsFavorite());
    EXPECT_EQ(favorite.count(), 2);
}

TEST_F(SoundModels, ARowUpdateRefillsItsCachedResultOrOnlyTheRecord)
{
    model.setSounds(sounds(3), 0);
    SoundResult* shown = result(0);
    QSignalSpy data(shown, &SoundResult::dataChanged);
    QSignalSpy favorite(&model, &SoundModel::selectedIsFavoriteChanged);
    models::device_sound_item changed;
    changed.name = "Renamed";
    changed.is_favorite = true;

    model.setSoundItem(0, changed);
    EXPECT_EQ(data.count(), 1);
    EXPECT_EQ(shown->name(), QStringLiteral("Renamed"));
    EXPECT_EQ(favorite.count(), 1);

    model.setSoundItem(2, changed);
    EXPECT_EQ(model.cache().count(), 1);
    EXPECT_EQ(result(2)->name(), QStringLiteral("Renamed"));

    for (int row : {-1, 3}) {
        model.setSoundItem(row, changed);
    }
    EXPECT_EQ(model.rowCount(), 3);
}

}  // namespace
}  // namespace vq::odr::renderer
