#include "qml/screen/display_renderer.hpp"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace vq::odr::renderer {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The texts that the visible windows show, window by window.
std::vector<std::vector<std::string>> shown_texts()
{
    std::vector<std::vector<std::string>> windows;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (quick == nullptr || !quick->isVisible()) {
            continue;
        }
        std::vector<std::string> texts;
        for (QQuickItem* item : quick->contentItem()->childItems()) {
            if (item->isVisible() && item->property("text").isValid()) {
                texts.push_back(item->property("text").toString().toStdString());
            }
        }
        windows.push_back(texts);
    }
    return windows;
}

class Display : public ::testing::Test {
protected:
    int argc = 1;
    char name[8] = "display";
    char* argv[2] = {name, nullptr};
    QGuiApplication qt{argc, argv};
    DisplayRenderer renderer{std::make_shared<DeviceInfoModel>("v2.0.7", "", "", "", "")};
};

TEST_F(Display, TheMainScreenReplacesTheUpdateScreen)
{
    EXPECT_THAT(shown_texts(), IsEmpty());
    EXPECT_EQ(renderer.deviceDisplayModel().deviceInfo().softwareVersion(), "v2.0.7");

    renderer.loadCoprocessorUpdateQml();
    EXPECT_THAT(shown_texts(),
                ElementsAre(ElementsAre("Updating...", "Do not disconnect the power supply or turn off keyboard.")));

    renderer.reloadQml();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_THAT(shown_texts(), ElementsAre(ElementsAre("Tamsor K MK3")));
}

TEST_F(Display, AFailedUpdateIsToldOnTheMainScreen)
{
    renderer.showFirmwareUpdateFailed();
    renderer.reloadQml();
    EXPECT_THAT(shown_texts(),
                ElementsAre(ElementsAre("Tamsor K MK3", "The firmware update failed. It is tried again at the next start.")));
}

}  // namespace
}  // namespace vq::odr::renderer
