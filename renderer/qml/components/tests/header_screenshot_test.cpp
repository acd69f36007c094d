/*
 * Renders QML components to images and checks single pixels against expected colours. The header
 * tests share a fixture that puts a row of button models into a mix of states and builds the
 * header on that row. Each test then takes a picture and probes it at offsets from a button's left
 * edge. States are set on the view models, not on the QML items, so a matching pixel covers the
 * path from model to drawing. A picture keeps the state it was taken in, so a test that changes a
 * model has to grab again.
 */
#include "qml/testing/qml_fixture.hpp"

#include "viewmodels/buttons/button_view_model.hpp"
#include "viewmodels/keyboard/joycoder_keyboard_view_model.hpp"
#include "viewmodels/text_input/text_input_view_model.hpp"

#include <QQuickItem>
#include <gmock/gmock.h>

namespace vq::odr::renderer {
namespace {

using testing::grab_item;
using testing::qml_fixture;

constexpr QRgb black = 0xff000000;
constexpr QRgb frame = 0xff2f2f2f;          // the frame and the active fill
constexpr QRgb inactive_fill = 0xff323232;  // the fill of a selected inactive button
constexpr QRgb lit = 0xff18ceff;            // an enabled indicator
constexpr QRgb unlit = 0xff7c7c7c;          // a disabled indicator

// Left edge, in pixels, of the frame at a button position: a margin of 6, then a pitch of 159.
// Position 0 gives 6, position 2 gives 324 and position 6 gives 960. Probes are written as offsets
// from here, so a change of layout has to be matched here first.
int column(int index)
{
    return 6 + 159 * index;
}

// Compares channel by channel with a tolerance of 3, which absorbs small rounding in rendering;
// alpha is ignored. A filled pixel still stands well apart from an empty one: 0x2f against 0 is a
// difference of 47.
bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 3 && std::abs(qGreen(a) - qGreen(b)) <= 3 && std::abs(qBlue(a) - qBlue(b)) <= 3;
}

// Prints the pixel's colour in hex when a check fails, with the alpha byte masked off, since
// near() does not compare it either.
MATCHER_P(IsColour, colour, "")
{
    *result_listener << "is #" << std::hex << (arg & 0xffffff);
    return near(arg, colour);
}

class HeaderScreenshot : public qml_fixture {
protected:
    // Gives each position a different case, so that one picture covers them together. A fatal
    // failure here makes GoogleTest skip the test body, which is why grab() can use the header
    // without checking it.
    void SetUp() override
    {
        const QString texts[] = {"Arp", "Scale", "Tap", "Off", "Held", "Flash", "", ""};
        for (int i = 0; i < 6; ++i) {
            // The fourth argument makes positions 3 and 4 inactive; below, one of them is pressed
            // and the other selected. The loop stops at 6 because positions 6 and 7 are taken by
            // the dual button.
            row.setButtonState(i, texts[i], true, i != 3 && i != 4, true);
        }
        SingleScreenButton* pressed = row.button(0);
        pressed->setDown(true);
        pressed->setIndicatorVisible(true);
        pressed->setIndicatorEnabled(true);
        pressed->setIndicatorHighlighted(true);
        row.button(1)->setChecked(true);
        // Visible but not enabled here, which is the case for the unlit dot.
        row.button(1)->setIndicatorVisible(true);
        // Indicators belong to the first two buttons only.
        row.button(2)->setIndicatorVisible(true);
        // Visible and enabled in the model, so a missing dot on this button comes from its
        // position and not from its state.
        row.button(2)->setIndicatorEnabled(true);
        row.button(3)->setDown(true);     // pressed but inactive: no fill
        row.button(4)->setChecked(true);  // selected and inactive
        row.button(5)->setFlashing(true);
        row.setDualButtonState(6, "Pages", true, true, true);
        row.dualButton(6)->setEnabled(true);
        row.dualButton(6)->setLeftDown(true);

        header = create(R"(
import QtQuick
import TarnCore 1.0
ScreenButtons { width: 1280; height: 48 }
)",
                        {{"viewModel", QVariant::fromValue(&row)}});
        ASSERT_NE(header, nullptr) << error;
    }

    // Uses EXPECT for the size because the ASSERT macros need a function returning void. Callers
    // therefore test for a null image themselves before reading pixels.
    QImage grab()
    {
        QImage image = grab_item(header.get());
        EXPECT_EQ(image.size(), QSize(1280, 48));
        return image;
    }

    // Declared before the header, so it is destroyed after it: the QML holds a pointer to this
    // row.
    ButtonViewModel row;
    std::unique_ptr<QObject> header;
};

TEST_F(HeaderScreenshot, FramesAtTheirColumnsFilledOnlyWhilePressedAndActiveOrSelected)
{
    const QImage image = grab();
    ASSERT_FALSE(image.isNull());
    // Saved ahead of the pixel checks, so the picture is there to look at even when one of them
    // fails.
    image.save(QStringLiteral(VQ_HEADER_SCREENSHOT));

    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_THAT(image.pixel(column(i), 24), IsColour(frame)) << "left edge of the frame";
        // Two pixels left of the frame is 157 past the previous column's start, beyond that
        // frame's right edge at 154. The same probe thus covers the gap between neighbours.
        EXPECT_THAT(image.pixel(column(i) - 2, 24), IsColour(black)) << "gap before the frame";
        EXPECT_THAT(image.pixel(column(i) + 154, 24), IsColour(frame)) << "right edge of the frame";
    }
    // Expected colour inside a frame, by button position. Black means an outline with no fill.
    struct fill {
        int index;
        QRgb colour;
    };
    for (const fill& f : {fill{0, frame}, fill{1, frame}, fill{2, black}, fill{3, black}, fill{4, inactive_fill},
                          fill{5, black}}) {
        SCOPED_TRACE(f.index);
        // Offset 140 at height 8 is inside the frame but clear of the dot near offset 24 and of
        // the label searched for between 50 and 105, so it shows the fill alone.
        EXPECT_THAT(image.pixel(column(f.index) + 140, 8), IsColour(f.colour));
    }

    // The dual button over positions 6 and 7, held: one frame over both.
    EXPECT_THAT(image.pixel(column(6) + 10, 8), IsColour(frame));
    // Only the left half was set down, yet 960 + 300 = 1260 lies in the second column, which
    // starts at 1119: the fill covers both halves.
    EXPECT_THAT(image.pixel(column(6) + 300, 8), IsColour(frame));
    EXPECT_THAT(image.pixel(column(6) + 160, 8), IsColour(frame)) << "no gap inside the dual frame";

    // Indicators: lit and ringed on the first, unlit on the second, none on the third.
    EXPECT_THAT(image.pixel(column(0) + 16 + 8, 24), IsColour(lit));
    EXPECT_THAT(image.pixel(column(1) + 16 + 8, 24), IsColour(unlit));
    EXPECT_THAT(image.pixel(column(2) + 16 + 8, 24), IsColour(black));
    bool ring = false;
    for (int y = 4; y < 14; ++y) {
        // Searches a strip above the dot instead of one exact row. The pressed fill has a blue of
        // 47, so it cannot pass for the ring.
        ring = ring || qBlue(image.pixel(column(0) + 24, y)) > 100;
    }
    EXPECT_TRUE(ring) << "the highlight ring above the dot";

    // Labels are drawn: the centre of a label holds a light pixel.
    bool text = false;
    for (int x = column(2) + 50; x < column(2) + 105; ++x) {
        for (int y = 12; y < 36; ++y) {
            // Needs just one light pixel, so the check does not depend on glyph shapes. The
            // frame's red is 47, well under the limit.
            text = text || qRed(image.pixel(x, y)) > 150;
        }
    }
    EXPECT_TRUE(text);
}

// Button 5 is flashing and neither pressed nor checked, so its fill depends on the row's flash
// state alone. One toggle between two grabs must turn it from empty to filled.
TEST_F(HeaderScreenshot, AFlashingUncheckedButtonFollowsTheRowsFlashState)
{
    const QImage before = grab();
    row.toggleFlashState();
    const QImage after = grab();
    ASSERT_FALSE(before.isNull());
    ASSERT_FALSE(after.isNull());
    EXPECT_THAT(before.pixel(column(5) + 140, 8), IsColour(black));
    EXPECT_THAT(after.pixel(column(5) + 140, 8), IsColour(frame));
    EXPECT_THAT(after.pixel(column(2) + 140, 8), IsColour(black)) << "the other buttons stay";
}

// Builds its own scene on the fixture's row. Both components sit at x 6, so their columns start
// where column() says and the same offsets apply.
TEST_F(HeaderScreenshot, OverlinesAndPluginPicturesOverTheirColumns)
{
    row.button(1)->setIsContainerPlugin(true);
    row.button(1)->setIcon(SingleScreenButton::Container_Expandable);
    row.button(2)->setIsChildPlugin(true);
    row.button(2)->setIcon(SingleScreenButton::VTS);
    const auto strip = create(R"(
import QtQuick
import TarnCore 1.0
Item {
    id: root
    required property ButtonViewModel buttons
    width: 1280; height: 30
    ScreenButtonOverlines { x: 6; buttonModel: root.buttons; color: "#52fa52" }
    ScreenButtonPluginOverlays { x: 6; y: 6; buttonModel: root.buttons }
}
)",
                              {{"buttons", QVariant::fromValue(&row)}});
    ASSERT_NE(strip, nullptr) << error;
    const QImage image = grab_item(strip.get());
    ASSERT_FALSE(image.isNull());
    const QRgb green = 0xff52fa52;
    EXPECT_THAT(image.pixel(column(0) + 80, 0), IsColour(black)) << "no overline over a plain button";
    EXPECT_THAT(image.pixel(column(1) + 1, 0), IsColour(black)) << "a container's line starts 2 in";
    EXPECT_THAT(image.pixel(column(1) + 3, 0), IsColour(green));
    EXPECT_THAT(image.pixel(column(2) - 1, 0), IsColour(green)) << "joined with the child's";
    // The child's column runs from 324 to 482, and the line stops 2 pixels before its end, so
    // pixel 482 is black.
    EXPECT_THAT(image.pixel(column(2) + 158, 0), IsColour(black)) << "the last child's line ends 2 short";

    // The pictures: white marks at the top left of the plug-in buttons.
    auto holds_light = [&](int x0, int x1) {
        // Looks for a light pixel in columns x0 up to but not including x1, in 12 rows from 6 on,
        // where the picture overlay begins. The overline's green has a red of 82, so it would not
        // count.
        for (int x = x0; x < x1; ++x) {
            for (int y = 6; y < 18; ++y) {
                if (qRed(image.pixel(x, y)) > 150) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_FALSE(holds_light(column(0), column(0) + 30));
    EXPECT_TRUE(holds_light(column(1), column(1) + 13)) << "parentRack";
    EXPECT_TRUE(holds_light(column(1) + 140, column(1) + 155)) << "headerButtonPlus";
    EXPECT_TRUE(holds_light(column(2), column(2) + 26)) << "VTS";
    // This icon has a picture on the left only, unlike the expandable container, which also has
    // one on the right.
    EXPECT_FALSE(holds_light(column(2) + 140, column(2) + 155));
}

using TextInputScreenshot = qml_fixture;

TEST_F(TextInputScreenshot, TheFocusedKeyCellIsHighlightedAndTheCursorFollowsTheText)
{
    TextInputViewModel model;
    JoycoderKeyboardViewModel keyboard;
    std::vector<char32_t> keys;
    for (char32_t c = U'a'; c <= U'z'; ++c) {
        keys.push_back(c);
    }
    // With 26 keys the letters fill one row: the last cell starts at 16 + 48 * 25 = 1216 and ends
    // at 1264, leaving 16 on the right as on the left.
    keyboard.setKeys(keys, 26);
    keyboard.setFocus(3);
    model.setInput("Pad");
    const auto page = create("import TarnCore 1.0\nTextInput {}\n",
                             {{"model", QVariant::fromValue(&model)}, {"keyboardModel", QVariant::fromValue(&keyboard)}});
    ASSERT_NE(page, nullptr) << error;
    const QImage image = grab_item(page.get());
    ASSERT_EQ(image.size(), QSize(1280, 480));

    // Top left corner of a key's cell. Cell 3 starts at x 160; the probes at 6 and 42 lie 6 inside
    // opposite corners of its 48 pixels, away from the letter in the middle.
    auto cell = [](int index) { return QPoint(16 + 48 * index, 256); };
    EXPECT_THAT(image.pixel(cell(3) + QPoint(6, 6)), IsColour(frame)) << "the focused cell";
    EXPECT_THAT(image.pixel(cell(3) + QPoint(42, 42)), IsColour(frame));
    EXPECT_THAT(image.pixel(cell(2) + QPoint(6, 6)), IsColour(black));
    EXPECT_THAT(image.pixel(cell(4) + QPoint(6, 6)), IsColour(black));

    // The cursor: a light column right of the centred text, at its height.
    const int cursor = static_cast<int>(page->findChild<QQuickItem*>("cursor")->x());
    // The text is centred on a page 1280 wide, so a cursor behind a non-empty text lies right of
    // 640.
    EXPECT_GT(cursor, 640);
    int brightest = 0;
    // The cursor's x was cut to a whole number, so the neighbouring columns are read too and the
    // brightest one counts.
    for (int x = cursor - 1; x <= cursor + 1; ++x) {
        brightest = std::max(brightest, qRed(image.pixel(x, 152)));
    }
    EXPECT_GT(brightest, 200);
    bool text = false;
    // Centred text starts about as far from the left edge as the cursor is from the right one.
    // With a cursor at 700 the search runs from 580 to 697 and stops short of the cursor, which
    // would otherwise pass for text.
    for (int x = 1280 - cursor; x < cursor - 2; ++x) {
        text = text || qRed(image.pixel(x, 152)) > 150;
    }
    EXPECT_TRUE(text) << "the input left of the cursor";
}

}  // namespace
}  // namespace vq::odr::renderer
