/*
 * Loads small QML sources through the fixture and checks how the text components crop, fade,
 * scroll and swap their text. Each test creates an object, reaches its parts by their position in
 * childItems(), changes properties and reads the result back. Layout and state are read straight
 * after a change, while movement and fading are awaited with the event loop running. Timed checks
 * set lower bounds with an allowance of 20 ms per animation frame, so a slow machine cannot fail
 * them by being late.
 */
#include "app/testing/waiting.hpp"
#include "qml/testing/qml_fixture.hpp"

#include <QFontMetricsF>
#include <QQuickItem>

#include <chrono>

namespace vq::odr::renderer {
namespace {

using testing::qml_fixture;

class TextComponents : public qml_fixture {
protected:
    QQuickItem* child(QObject* object, const char* name) { return object->findChild<QQuickItem*>(name); }
};

TEST_F(TextComponents, TarnTextCropsWhenElidingAndOtherwiseReportsExceedingTheWidth)
{
    const auto object = create(R"(
import QtQuick
import TarnCore 1.0
Item {
    property alias cropped: cropped
    property alias whole: whole
    TarnText { id: cropped; width: 60; elide: true; style: TarnFonts.body21; text: "Grand Piano Concert Hall" }
    TarnText {
        id: whole; width: 60; style: TarnFonts.body21; text: "Grand Piano Concert Hall"
        horizontalAlignment: Text.AlignHCenter; horizontalAlignmentMaxWidth: Text.AlignRight
    }
}
)");
    ASSERT_NE(object, nullptr) << error;
    auto* cropped = object->property("cropped").value<QQuickItem*>();
    auto* whole = object->property("whole").value<QQuickItem*>();
    // value(0) gives a null pointer when there are no children, where indexing would be undefined.
    // The label that draws the text is the first child of the component.
    auto* shown = cropped->childItems().value(0);
    ASSERT_NE(shown, nullptr);
    const QString croppedText = shown->property("text").toString();
    EXPECT_FALSE(croppedText.isEmpty());
    EXPECT_NE(croppedText, "Grand Piano Concert Hall");
    EXPECT_LE(shown->property("contentWidth").toDouble(), 60.0);
    EXPECT_FALSE(cropped->property("exceedsWidth").toBool());

    auto* label = whole->childItems().value(0);
    // Without elide the label keeps the full text even though it is wider than 60. Only
    // exceedsWidth and the alignment react.
    EXPECT_EQ(label->property("text").toString(), "Grand Piano Concert Hall");
    EXPECT_TRUE(whole->property("exceedsWidth").toBool());
    // The alignment for the exceeding case replaces the centred one. The QML Text alignment values
    // equal the Qt::Alignment flags, so the integers compare directly.
    EXPECT_EQ(label->property("horizontalAlignment").toInt(), Qt::AlignRight);
    const QFont font = label->property("font").value<QFont>();
    EXPECT_EQ(font.family(), "Roboto");
    EXPECT_EQ(font.pixelSize(), 21);

    // Exactly as wide as the text: not exceeding, the normal alignment back.
    whole->setWidth(label->property("contentWidth").toDouble());
    EXPECT_FALSE(whole->property("exceedsWidth").toBool());
    EXPECT_EQ(label->property("horizontalAlignment").toInt(), Qt::AlignHCenter);
    // One pixel less than the text needs tips it over again, which pins the comparison as strict:
    // equal widths still fit.
    whole->setWidth(whole->width() - 1);
    EXPECT_TRUE(whole->property("exceedsWidth").toBool());
}

TEST_F(TextComponents, TarnTextTakesTheWholeTextStyle)
{
    const auto object = create(R"(
import QtQuick
import TarnCore 1.0
TarnText { style: TarnFonts.caps21; text: "loud" }
)");
    ASSERT_NE(object, nullptr) << error;
    const QFont font = object->property("font").value<QFont>();
    EXPECT_EQ(font.capitalization(), QFont::AllUppercase);
    EXPECT_EQ(font.styleName(), "Regular");
    EXPECT_GT(object->property("implicitWidth").toDouble(), 0);
    EXPECT_GT(object->property("textHeight").toDouble(), 0);
}

TEST_F(TextComponents, GradientTarnTextFadesInsteadOfCroppingOnlyWithBothFlags)
{
    const auto object = create(R"(
import QtQuick
import TarnCore 1.0
GradientTarnText { width: 80; height: 30; text: "A rather long preset name" }
)");
    ASSERT_NE(object, nullptr) << error;
    auto* item = qobject_cast<QQuickItem*>(object.get());
    auto* inner = item->childItems().value(0);
    auto* fade = item->childItems().value(1);
    ASSERT_NE(fade, nullptr);

    struct row {
        bool elide;
        bool gradient;
        bool fades;
        bool cropped;
    };
    // Elide alone crops, gradientElide alone changes nothing, and both together fade while the
    // text stays whole. The same item runs through all rows, so each row sets both flags and
    // inherits nothing from the one before.
    for (const row& r : {row{false, false, false, false}, row{true, false, false, true}, row{false, true, false, false},
                         row{true, true, true, false}}) {
        SCOPED_TRACE(::testing::PrintToString(std::make_pair(r.elide, r.gradient)));
        item->setProperty("elide", r.elide);
        item->setProperty("gradientElide", r.gradient);
        EXPECT_EQ(item->property("gradientEnabled").toBool(), r.elide && r.gradient);
        EXPECT_EQ(fade->isVisible(), r.fades);
        // The inner text is itself a component with its label as first child, so the string on
        // screen lies two levels down.
        const QString shown = inner->childItems().value(0)->property("text").toString();
        EXPECT_EQ(shown != "A rather long preset name", r.cropped) << shown.toStdString();
    }
    EXPECT_DOUBLE_EQ(fade->width(), 16.0);
    // A text that fits never fades.
    item->setProperty("text", "Pad");
    // Both flags are still on from the last row, so the short text alone is what hides the fade.
    EXPECT_FALSE(fade->isVisible());
}

// Shared by the scrolling tests, which pass the text and the scrolling flag as properties. The 100
// ms start pause keeps the waits short, and without an end pause one pass lasts 100 ms plus 30 ms
// for each pixel.
constexpr const char* scrolling = R"(
import QtQuick
import TarnCore 1.0
ScrollingText {
    backgroundColorActive: "red"
    style: TarnFonts.body14
    startPauseDuration: 100
    endPauseDuration: 0
}
)";

TEST_F(TextComponents, ScrollingTextThatFitsStandsStillWithoutFade)
{
    const auto object = create(scrolling, {{"text", "ab"}});
    ASSERT_NE(object, nullptr) << error;
    auto* item = qobject_cast<QQuickItem*>(object.get());
    EXPECT_FALSE(item->property("exceedsWidth").toBool());
    EXPECT_FALSE(item->clip());
    // Three times the start pause: a text that did scroll would be some 6 px along by now, (300 -
    // 100) / 30.
    wait(300);
    // The children are picked by position: 1 is the moving text, 2 its second copy and 3 the fade.
    // Reordering them in the component breaks these tests.
    auto* main = item->childItems().value(1);
    EXPECT_DOUBLE_EQ(main->x(), 0.0);
    EXPECT_FALSE(item->childItems().value(3)->isVisible()) << "fade";
    EXPECT_FALSE(item->childItems().value(2)->isVisible()) << "second copy";
}

TEST_F(TextComponents, ScrollingTextThatExceedsPausesThenMovesThirtyMillisecondsAPixel)
{
    // Taken before the object exists, so the measured time includes the creation and cannot come
    // out shorter than the pause itself.
    const auto created = std::chrono::steady_clock::now();
    const auto object = create(scrolling, {{"text", "A very long scrolling name"}});
    ASSERT_NE(object, nullptr) << error;
    auto* item = qobject_cast<QQuickItem*>(object.get());
    auto* main = item->childItems().value(1);
    ASSERT_TRUE(item->property("exceedsWidth").toBool());
    EXPECT_TRUE(item->clip());
    EXPECT_TRUE(item->childItems().value(3)->isVisible()) << "fade";
    const QFontMetricsF metrics(main->property("font").value<QFont>());
    EXPECT_NEAR(item->property("spacing").toDouble(), 8 * metrics.horizontalAdvance(' '), 0.01);
    // One pass covers the text and the gap behind it. A text 150 px wide with a gap of 30 px
    // scrolls 180 px, which takes 5400 ms.
    EXPECT_NEAR(item->property("scrollAmount").toDouble(),
                main->implicitWidth() + item->property("spacing").toDouble(), 0.01);

    // Still through the start pause (100 ms), give or take a frame of the
    // animation timer.
    const auto paused = testing::time_until(created, [&] { return main->x() < 0.0; });
    ASSERT_TRUE(paused) << "moving after the start pause";
    EXPECT_GE(*paused, std::chrono::milliseconds(100 - 20));
    // 30 ms a pixel: the pass lasts 30 ms for each pixel it scrolls, and the
    // text is never faster than that, give or take a frame of the animation
    // timer at each end (a busy machine only makes it slower).
    QObject* pass = nullptr;
    // The animation is found by its C++ class name because it is not a visual item and so is
    // missing from childItems(). The last match is kept.
    for (auto* child : item->findChildren<QObject*>()) {
        if (child->inherits("QQuickNumberAnimation")) {
            pass = child;
        }
    }
    ASSERT_NE(pass, nullptr);
    EXPECT_NEAR(pass->property("duration").toDouble(), 30 * item->property("scrollAmount").toDouble(), 1.0);
    // A fresh start for the clock and the position, since the text has already left 0 and the
    // pause must not count towards the speed.
    const auto measured = std::chrono::steady_clock::now();
    const double start = main->x();
    const auto ten_pixels = testing::time_until(measured, [&] { return start - main->x() >= 10.0; });
    ASSERT_TRUE(ten_pixels) << "10 px further";
    // 10 px need 300 ms. With one frame of 20 ms off at each end, at least 260 ms must have
    // passed.
    EXPECT_GE(*ten_pixels, std::chrono::milliseconds(10 * 30 - 2 * 20));

    item->setProperty("scrollingActive", false);
    // No events are processed in between, so the reset has to happen within the property change
    // itself.
    EXPECT_DOUBLE_EQ(main->x(), 0.0) << "back at the start when stopped";
}

TEST_F(TextComponents, ScrollingTextMakesOneRequestedPassAndStops)
{
    const auto object = create(scrolling, {{"text", "Long name here"}, {"scrollingActive", false}});
    ASSERT_NE(object, nullptr) << error;
    auto* item = qobject_cast<QQuickItem*>(object.get());
    auto* main = item->childItems().value(1);
    ASSERT_TRUE(item->property("exceedsWidth").toBool());
    wait(300);
    EXPECT_DOUBLE_EQ(main->x(), 0.0) << "not scrolling while inactive";

    const auto triggered = std::chrono::steady_clock::now();
    QMetaObject::invokeMethod(item, "triggerOneScroll");
    // The shortest time a full pass can take. With 120 px to scroll it is 100 + 3600 = 3700 ms,
    // and the check below accepts 3660.
    const auto pass = std::chrono::milliseconds(100 + 30 * item->property("scrollAmount").toInt());
    // Movement has to be seen first: x is 0 before the pass too, so waiting for 0 straight away
    // would succeed at once.
    ASSERT_TRUE(testing::process_events_until([&] { return main->x() < 0.0; })) << "scrolling";
    const auto back = testing::time_until(triggered, [&] { return main->x() == 0.0; });
    ASSERT_TRUE(back) << "back at the start after the pass";
    EXPECT_GE(*back, pass - std::chrono::milliseconds(2 * 20));
    // Longer than the start pause, so a second pass would have begun to move the text by then.
    wait(400);
    EXPECT_DOUBLE_EQ(main->x(), 0.0) << "one pass only";

    // A text that fits ignores the request.
    item->setProperty("text", "ab");
    QMetaObject::invokeMethod(item, "triggerOneScroll");
    wait(300);
    EXPECT_DOUBLE_EQ(main->x(), 0.0);
}

TEST_F(TextComponents, TransitioningTextSwapsToTheHiddenTextAtOnceAndFadesBack)
{
    const auto object = create(R"(
import QtQuick
import TarnCore 1.0
TransitioningText { width: 130; mainText: "Cutoff"; hiddenText: "440 Hz" }
)");
    ASSERT_NE(object, nullptr) << error;
    auto* item = qobject_cast<QQuickItem*>(object.get());
    auto* main = item->childItems().value(0);
    auto* scroll = item->childItems().value(1);
    auto* hidden = item->childItems().value(2);
    // The empty name is the default state of a QML item, here the one that shows the main text.
    EXPECT_EQ(item->property("state").toString(), "");
    EXPECT_TRUE(item->property("shouldScroll").toBool());
    EXPECT_DOUBLE_EQ(hidden->opacity(), 0.0);

    item->setProperty("showHiddenValue", true);
    EXPECT_EQ(item->property("state").toString(), "Show hidden text");
    // Read without running the event loop: showing the hidden text is immediate, and only the way
    // back is animated.
    EXPECT_DOUBLE_EQ(main->opacity(), 0.0);
    EXPECT_DOUBLE_EQ(hidden->opacity(), 1.0);
    EXPECT_FALSE(item->property("shouldScroll").toBool());

    // It fades out over 250 ms, give or take a frame of the animation timer.
    const auto fading = std::chrono::steady_clock::now();
    item->setProperty("showHiddenValue", false);
    // Waits for both opacities, because the two texts fade in opposite directions and either one
    // could finish first.
    const auto faded = testing::time_until(fading, [&] { return hidden->opacity() == 0.0 && main->opacity() == 1.0; });
    ASSERT_TRUE(faded) << "the hidden text faded out, the main one in";
    EXPECT_GE(*faded, std::chrono::milliseconds(250 - 20)) << "fading out";
    EXPECT_DOUBLE_EQ(hidden->opacity(), 0.0);
    EXPECT_DOUBLE_EQ(main->opacity(), 1.0);

    item->setProperty("useScrolling", true);
    EXPECT_TRUE(scroll->isVisible());
    // With useScrolling the scrolling text takes the place of the plain one, so a different state
    // has to hide it below.
    EXPECT_FALSE(main->isVisible());
    item->setProperty("showHiddenValue", true);
    EXPECT_EQ(item->property("state").toString(), "ScrollingTextTransition");
    EXPECT_DOUBLE_EQ(scroll->opacity(), 0.0);
    EXPECT_DOUBLE_EQ(hidden->opacity(), 1.0);
}

}  // namespace
}  // namespace vq::odr::renderer
