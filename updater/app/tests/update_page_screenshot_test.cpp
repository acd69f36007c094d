#include "updater_window_fixture.hpp"

#ifndef VQ_UPDATER_SCREENSHOT
#error "VQ_UPDATER_SCREENSHOT (where the screenshot is kept) must be set by the build"
#endif

namespace VQ::Testing {
namespace {

// The update page on a real X server (Xvfb), kept as a picture for people to
// look at; only its width and a few colours are checked here.
TEST_F(UpdaterWindowTest, TheUpdatePageOnAnXServer)
{
    logic.attach(0x2110, 0x0123);
    load();
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->width() == 600 && window->isExposed(); }));
    // The header's logo is read in the background; the picture is taken once
    // it is read and two grabs in a row agree.
    auto* logo = qobject_cast<QQuickItem*>(object("headerLogo"));
    ASSERT_NE(logo, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return logo->property("status").toInt() != 2; }, 20000))
        << "the header's logo read (not Image.Loading)";
    QImage shot;
    QImage previous;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            previous = shot;
            shot = window->grabWindow();
            return !shot.isNull() && shot == previous;
        },
        20000))
        << "two grabs of the page in a row agreeing";
    EXPECT_TRUE(shot.save(QStringLiteral(VQ_UPDATER_SCREENSHOT)));
    EXPECT_EQ(shot.width(), 600);

    // Inside the frame, left of the text, at half height.
    auto colourAt = [&](char const* name, qreal x) {
        auto* item = qobject_cast<QQuickItem*>(object(name));
        EXPECT_NE(item, nullptr) << name;
        if (!item)
            return QColor();
        const QPoint point = item->mapToScene(QPointF(x, item->height() / 2)).toPoint();
        return shot.pixelColor(point);
    };
    EXPECT_EQ(colourAt("newestBadge", 4), QColor("#dfefff"));
    EXPECT_EQ(colourAt("installedBadge", 4), QColor("#ffffff"));
    EXPECT_EQ(colourAt("serialBadge", 4), QColor("#ffffff"));
    EXPECT_EQ(colourAt("infoPanel", 5), QColor("#fff8cc"));
}

}  // namespace
}  // namespace VQ::Testing
