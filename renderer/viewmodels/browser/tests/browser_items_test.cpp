#include "viewmodels/browser/browser_items.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <optional>

namespace vq::odr::renderer {
namespace {

TEST(BrowserItems, ASoundShowsItsIconByTheHostsIconTypeAndAnnouncesEveryUpdate)
{
    testing::qt_application app;
    struct icon_case {
        std::optional<models::sound_icon> icon;
        SoundResult::IconType expected;
    };
    for (const icon_case& entry : {icon_case{models::sound_icon::keyboard, SoundResult::Keyboard},
                                   icon_case{models::sound_icon::multi, SoundResult::Multi},
                                   icon_case{std::nullopt, SoundResult::None}}) {
        models::device_sound_item sound;
        sound.name = "Grand \xff";
        sound.icon = entry.icon;
        sound.is_favorite = true;
        SoundResult result(nullptr, 4, sound);
        EXPECT_EQ(result.iconType(), entry.expected);
        EXPECT_EQ(result.row(), 4);
        EXPECT_EQ(result.name(), QString::fromUtf16(u"Grand \uFFFD"));
        EXPECT_TRUE(result.isFavorite());
        EXPECT_FALSE(result.isUser());

        QSignalSpy data(&result, &SoundResult::dataChanged);
        result.setSoundData(4, sound);
        EXPECT_EQ(data.count(), 1);
    }
}

TEST(BrowserItems, ATagAnnouncesANewNameOrStateOnce)
{
    testing::qt_application app;
    Tag tag;
    QSignalSpy data(&tag, &Tag::dataChanged);
    tag.setTagData({"Piano", true});
    EXPECT_EQ(tag.name(), QStringLiteral("Piano"));
    EXPECT_EQ(tag.state(), Tag::Dimmed);
    EXPECT_EQ(data.count(), 1);

    tag.setTagData({"Piano", true});
    EXPECT_EQ(data.count(), 1);
    tag.setTagData({"Piano", false});
    EXPECT_EQ(tag.state(), Tag::Active);
    EXPECT_EQ(data.count(), 2);
}

TEST(BrowserItems, BrandAndBankNamesAndSelectionsAnnounceOnlyChanges)
{
    testing::qt_application app;
    Brand brand;
    Bank bank;
    QSignalSpy brandName(&brand, &Brand::nameChanged);
    QSignalSpy bankSelected(&bank, &Bank::selectedChanged);
    brand.setName("Maker");
    brand.setName("Maker");
    bank.setSelected(true);
    bank.setSelected(true);
    EXPECT_EQ(brand.name(), QStringLiteral("Maker"));
    EXPECT_EQ(brandName.count(), 1);
    EXPECT_EQ(bankSelected.count(), 1);
}

}  // namespace
}  // namespace vq::odr::renderer
