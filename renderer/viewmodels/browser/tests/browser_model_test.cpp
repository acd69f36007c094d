#include "viewmodels/browser/browser_model.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <vector>

namespace vq::odr::renderer {
namespace {

TEST(BrowserModels, TheHostsMenuOpensItsListAndAnythingElseTheProducts)
{
    testing::qt_application app;
    BrowserModel model;
    struct menu_case {
        std::uint8_t host;
        BrowserModel::ActiveMenu shown;
    };
    for (const menu_case& entry : {menu_case{0, BrowserModel::Brands}, menu_case{2, BrowserModel::Subbanks},
                                   menu_case{5, BrowserModel::Character}, menu_case{6, BrowserModel::Product},
                                   menu_case{9, BrowserModel::Product}, menu_case{255, BrowserModel::Product}}) {
        model.setActiveMenu(entry.host);
        EXPECT_EQ(model.activeMenu(), entry.shown) << int{entry.host};
    }
}

TEST(BrowserModels, TheScreenReaderReadsTheSelectedSound)
{
    testing::qt_application app;
    BrowserModel model;
    auto* screen = qobject_cast<ScreenViewModel*>(model.screenModel());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->focusedItemText(), QStringLiteral("No Results"));
    QSignalSpy text(screen, &ScreenViewModel::focusedItemTextChanged);
    model.sounds()->setSounds({}, std::nullopt);
    EXPECT_EQ(text.count(), 0);

    std::vector<models::device_sound_item> sounds(2);
    sounds[1].name = "Strings";
    model.sounds()->setSounds(sounds, 1);
    EXPECT_EQ(screen->focusedItemText(), QStringLiteral("Strings"));
    model.setSoundSelection(5);
    EXPECT_EQ(model.sounds()->selectedIndex(), 5);
    EXPECT_EQ(screen->focusedItemText(), QStringLiteral("No Results Selected"));
    EXPECT_EQ(model.erpRowModel(), model.filterBar());
}

}  // namespace
}  // namespace vq::odr::renderer
