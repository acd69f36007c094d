/*
 * Draws dials, indicator bars and power buttons in one real window and checks the colour of chosen
 * pixels. The fixture registers the QML types, collects engine warnings and owns the window; the
 * test builds the scene from a string, waits until it is exposed and grabs it once into an image.
 * Lookups by object name map item coordinates into that image, so nothing can be probed before the
 * grab. Warnings gathered along the way fail the test at the end.
 */
#include "qml/module/tarn_core.hpp"

#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#ifndef VQ_ITEMS_SCREENSHOT
#error "VQ_ITEMS_SCREENSHOT (where the screenshot is kept) must be set by the build"
#endif

namespace vq::odr::renderer {
namespace {

// Value colour red, track and bar blue, on black.
constexpr const char* scene = R"(
import QtQuick
import TarnCore 1.0

Window {
    width: 400
    height: 200
    visible: true
    color: "black"

    Dial { objectName: "unipolar"; x: 0; y: 0; width: 96; height: 96; thickness: 8
           position: 0.3; color: "#ff0000"; backgroundColor: "#0000ff" }
    Dial { objectName: "bipolar"; x: 110; y: 0; width: 96; height: 96; thickness: 8; bipolar: true
           position: 0.8; color: "#ff0000"; backgroundColor: "#0000ff" }
    PowerButton { objectName: "powerOn"; x: 220; y: 0; width: 42; height: 42; thickness: 3; on: true
                  onColor: "#00ff00"; offColor: "#0000ff" }
    PowerButton { objectName: "powerOff"; x: 280; y: 0; width: 42; height: 42; thickness: 3
                  onColor: "#00ff00"; offColor: "#0000ff" }
    HorizontalIndicator { objectName: "bar"; x: 0; y: 120; width: 200; height: 10; value: 0.25
                          color: "#ff0000"; backgroundColor: "#0000ff" }
    HorizontalIndicator { objectName: "smoothBar"; x: 210; y: 120; width: 100; height: 10; value: 0.6
                          overdraw: true; color: "#ff0000"; backgroundColor: "#0000ff" }
    HorizontalDiscreteIndicator { objectName: "segment"; x: 0; y: 160; width: 300; height: 10
                                  numValues: 10; index: 3; color: "#ff0000"; backgroundColor: "#0000ff" }
}
)";

// These repeat the colours written in the scene string, so both must change together; black is the
// window's background and marks where nothing is drawn.
const QColor red{255, 0, 0};
const QColor blue{0, 0, 255};
const QColor green{0, 255, 0};
const QColor black{0, 0, 0};

class ItemsScreenshot : public ::testing::Test {
protected:
    ItemsScreenshot()
    {
        // Registration must come before the scene is compiled, since its import of TarnCore 1.0
        // needs the types.
        registerTarnCoreTypes();
        engine.setOutputWarningsToStandardError(false);
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& list) {
            for (const QQmlError& warning : list)
                warnings << warning.toString();
        });
    }

    void TearDown() override { EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString(); }

    QQuickItem* item(const char* name) { return window->findChild<QQuickItem*>(QString::fromLatin1(name)); }

    // The colour at a point of an item.
    QColor at(const char* name, QPointF point)
    {
        QQuickItem* found = item(name);
        EXPECT_NE(found, nullptr) << name;
        // An invalid colour reads as 0, 0, 0 and would pass a check for black, so the expectation
        // above is what fails the test for a missing item.
        if (!found)
            return {};
        // Scene units serve directly as image pixels, which holds at a pixel ratio of 1. toPoint
        // rounds halves up: x 48.5 in "bar" reads pixel 49.
        return shot.pixelColor(found->mapToScene(point).toPoint());
    }

    // The colour in the middle of a 96-unit dial's band (thickness 8) at an
    // angle in degrees: 0 straight down, growing clockwise.
    QColor onDial(const char* name, double angle)
    {
        // The band's middle lies 48 − 8 / 2 = 44 from the centre (48, 48): 0 degrees gives (48,
        // 92), 90 degrees gives (4, 48) on the left.
        const double radians = angle * M_PI / 180.0;
        return at(name, {48 - 44 * std::sin(radians), 48 + 44 * std::cos(radians)});
    }

    // Declaration order matters from here on: the application refers to argc and argv for its
    // whole life, so they come first, and the window follows the engine so that it is destroyed
    // before it.
    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    QGuiApplication app{argc, argv};
    QQmlEngine engine;
    QStringList warnings;
    std::unique_ptr<QQuickWindow> window;
    QImage shot;
};

// Within two steps per channel: the solid parts have flat vertex colours.
testing::AssertionResult near(const QColor& actual, const QColor& expected)
{
    if (std::abs(actual.red() - expected.red()) <= 2 && std::abs(actual.green() - expected.green()) <= 2 &&
        std::abs(actual.blue() - expected.blue()) <= 2)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual.name().toStdString() << " is not " << expected.name().toStdString();
}

TEST_F(ItemsScreenshot, DialsIndicatorsAndPowerButtonsOnAnXServer)
{
    QQmlComponent component(&engine);
    component.setData(scene, QUrl(QStringLiteral("qrc:/items_test/Scene.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    window.reset(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_NE(window, nullptr) << component.errorString().toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    shot = window->grabWindow();
    ASSERT_FALSE(shot.isNull());
    // Saved before the colour checks, so the picture exists when one of them fails.
    EXPECT_TRUE(shot.save(QStringLiteral(VQ_ITEMS_SCREENSHOT)));

    // Unipolar at 0.3: the value from 45 to 126 degrees, the track to 315,
    // nothing in the bottom gap or inside the ring.
    for (const double angle : {50.0, 90.0, 120.0})
        EXPECT_TRUE(near(onDial("unipolar", angle), red)) << angle;
    // The value ends at 45 + 0.3 × 270 = 126 degrees; 120 and 132 probe 6 degrees either side.
    for (const double angle : {132.0, 200.0, 310.0})
        EXPECT_TRUE(near(onDial("unipolar", angle), blue)) << angle;
    for (const double angle : {0.0, 20.0, 340.0})
        EXPECT_TRUE(near(onDial("unipolar", angle), black)) << angle;
    EXPECT_TRUE(near(at("unipolar", {48, 48}), black));

    // Bipolar at 0.8: the right half from the top gap to 262.2 degrees.
    for (const double angle : {190.0, 255.0})
        EXPECT_TRUE(near(onDial("bipolar", angle), red)) << angle;
    // A position above 0.5 leaves the left half (60, 170) in the track colour, as well as the part
    // past the value (270, 310).
    for (const double angle : {60.0, 170.0, 270.0, 310.0})
        EXPECT_TRUE(near(onDial("bipolar", angle), blue)) << angle;
    for (const double angle : {0.0, 180.0})
        EXPECT_TRUE(near(onDial("bipolar", angle), black)) << angle;

    // The stroke and the bottom of the ring in the state's colour.
    EXPECT_TRUE(near(at("powerOn", {21, 8}), green));
    EXPECT_TRUE(near(at("powerOn", {21, 39.5}), green));
    // Inside the ring but below the stroke, which ends at 0.382 × 42 = 16.044.
    EXPECT_TRUE(near(at("powerOn", {21, 28}), black));
    EXPECT_TRUE(near(at("powerOff", {21, 8}), blue));
    EXPECT_TRUE(near(at("powerOff", {3, 24}), blue));

    // The bar's edge at its value.
    EXPECT_TRUE(near(at("bar", {10, 5}), red));
    // The edge is at 0.25 × 200 = 50; for smoothBar it is at 0.6 × 100 = 60.
    EXPECT_TRUE(near(at("bar", {48.5, 5}), red));
    EXPECT_TRUE(near(at("bar", {51.5, 5}), blue));
    EXPECT_TRUE(near(at("bar", {190, 5}), blue));
    EXPECT_TRUE(near(at("smoothBar", {58.5, 5}), red));
    EXPECT_TRUE(near(at("smoothBar", {61.5, 5}), blue));
    // Ten values over 300 units give 30 each, so index 3 covers 90 to 120.
    EXPECT_TRUE(near(at("segment", {85, 5}), blue));
    EXPECT_TRUE(near(at("segment", {105, 5}), red));
    EXPECT_TRUE(near(at("segment", {125, 5}), blue));
}

}  // namespace
}  // namespace vq::odr::renderer
