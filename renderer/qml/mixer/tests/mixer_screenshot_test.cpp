/*
 * Renders two QML pages off a live view model and checks the grabbed pictures pixel by pixel. The
 * fixtures own the model and the page, bind them through initial properties, and offer helpers
 * that turn item names or strip numbers into page coordinates. A test first sets model state, then
 * grabs, then probes the returned image, so a setter called after a grab shows only in the next
 * one. Expected positions are written as numbers for a 1280 x 480 page, and the colours are shared
 * constants. The last test builds the same views with a null model to check their defaults.
 */
#include "app/testing/screen_probes.hpp"
#include "app/testing/waiting.hpp"
#include "qml/testing/qml_fixture.hpp"

#include "models/mixer/mixer_records.hpp"
#include "viewmodels/erp/erp_row_model.hpp"
#include "viewmodels/mixer/mixer_model.hpp"

#include <QFont>
#include <QQuickItem>
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

// The mixer page's channel and parameter views drawn on an X server and
// probed, fed through the mixer view model's own setters as the display
// bridge feeds it.
namespace vq::odr::renderer {
namespace {

using testing::holds;
using testing::not_uniform;
using testing::window_rect;

const QColor black(0, 0, 0);
// Greys of text and marks: high (237) is for channel names and the focused control's label, medium
// (124) for the other label, the pan arrow and the message about unmapped parameters, low (50) for
// an unlit mute square.
const QColor high(0xed, 0xed, 0xed);
const QColor medium(0x7c, 0x7c, 0x7c);
const QColor low(0x32, 0x32, 0x32);
// Used for the parts left on an empty channel and also for the unlit part of an active channel's
// level meters.
const QColor empty_channel(0x12, 0x12, 0x12);
const QColor selection(0x18, 0x18, 0x18);
const QColor pan_background(0x21, 0x21, 0x21);
// Fill of meters and pan sliders for a channel whose colour was not set; a channel with its own
// colour uses that instead.
const QColor mint(0x19, 0xe5, 0xa0);
// Lit squares: blue for mute, red for record, orange for solo.
const QColor blue(0x4d, 0x92, 0xfb);
const QColor red(0xfb, 0x41, 0x3e);
const QColor orange(0xf7, 0x95, 0x25);
// A track colour handed to the model as "#ff0000". It differs from the record red by 65 in green,
// far beyond the matcher's tolerance, so the two cannot be confused.
const QColor track_red(0xff, 0x00, 0x00);

// A muted channel's colours: 60 % of the colour while selected, 27 % not.
QColor dimmed(const QColor& colour, bool selected)
{
    // 0x66 is 102, and 1 - 102/255 keeps 0.6; 0xBB is 187, and 1 - 187/255 keeps about 0.267.
    // Mint's green of 229 thus becomes about 137 on a selected channel and 61 on an unselected
    // one.
    const double keep = selected ? 1.0 - 0x66 / 255.0 : 1.0 - 0xBB / 255.0;
    return QColor::fromRgbF(static_cast<float>(colour.redF() * keep), static_cast<float>(colour.greenF() * keep),
                            static_cast<float>(colour.blueF() * keep));
}

// The brightest red, green or blue value in the region.
int brightest(const QImage& image, QRect region)
{
    // Stays the result when the region lies outside the picture: the clipped rectangle is empty,
    // its bottom is above its top and the loops do not run.
    int most = 0;
    // Clipping keeps pixel() within the image, since it must not be called with coordinates
    // outside it.
    region &= image.rect();
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            most = std::max({most, qRed(pixel), qGreen(pixel), qBlue(pixel)});
        }
    }
    return most;
}

// Compares colours with a tolerance of 6, which absorbs rounding in blending and dimming. A
// failure prints the colour found as a hex name.
MATCHER_P(IsNear, colour, "")
{
    *result_listener << "is " << arg.name().toStdString();
    return testing::near(arg, colour, 6);
}

// Fixture for the channel strips: eight audio channels with the same short name, centred pan label
// and half volume, so that a test sets only what it wants to differ.
class MixerScreenshot : public testing::qml_fixture {
protected:
    void SetUp() override
    {
        // The channels are filled before the page is made, so the strips are built from this state
        // and not from the model's defaults.
        for (int i = 0; i < MixerModel::channel_count; ++i) {
            MixerChannel& track = *model.channel(i);
            track.setType(MixerChannel::Audio);
            track.setName("MMMM");
            track.setPanLabel("C");
            track.setVolumeLabel("0.0");
            track.setVolume(0.5F);
        }
        // The page gets the model as an initial property, so its bindings have a model from their
        // first evaluation. The size is fixed because the probes use absolute pixels.
        view = create(R"(
import QtQuick
import TarnCore 1.0
Mixer { width: 1280; height: 480 }
)",
                      {{"mixerModel", QVariant::fromValue(&model)}});
        ASSERT_NE(view, nullptr) << error;
    }

    MixerChannel& channel(int index) { return *model.channel(index); }

    // Grabs once the level bars' 34 ms animation has come to rest.
    QImage grab(const std::string& name)
    {
        QImage image = testing::grab_item(view.get());
        // A wrong size is reported but does not stop the test, so the picture is still written and
        // can be looked at. The checks read the returned image, not the file.
        EXPECT_EQ(image.size(), QSize(1280, 480));
        image.save(QString::fromStdString(std::string(VQ_MIXER_SCREENSHOTS) + "/" + name + ".png"));
        return image;
    }

    // The named item of strip `index`, in page pixels (the strip's own
    // children carry the names; the view is the page).
    QRect stripPart(int index, const char* name)
    {
        // Only visible items are searched, so this finds nothing while the page is hidden. Strip
        // numbers follow the order in which the visible items are listed.
        const auto strips = testing::visible_items(qobject_cast<QQuickItem*>(view.get()), "QQuickItem");
        int seen = 0;
        for (QQuickItem* item : strips) {
            // The short circuit matters: seen rises only for items named channelStrip, so other
            // items do not shift the index. For index 2 the strips seen as 0 and 1 are skipped and
            // the third is taken.
            if (item->objectName() != "channelStrip" || seen++ != index) {
                continue;
            }
            // Returns at the first match; the loop only serves to handle an empty result, which
            // falls through to the failure below.
            for (QQuickItem* part : item->findChildren<QQuickItem*>(QString::fromLatin1(name))) {
                return window_rect(*part);
            }
        }
        // Not fatal: the caller goes on with a null rectangle, so further failures after this one
        // may be mere consequences.
        ADD_FAILURE() << "no " << name << " in strip " << index;
        return {};
    }

    // Strips are 159 wide with a margin of 4 at both ends: strip 0 starts at 4, strip 7 at 1117,
    // and 4 + 8 * 159 = 1276 leaves the last 4 pixels of 1280.
    static int stripLeft(int index) { return 4 + 159 * index; }
    // Square 0 record, 1 solo, 2 mute of a channel: a point in its top row,
    // above its letter.
    static QPoint square(int index, int which) { return {stripLeft(index) + 135 + 7, 365 + which * 19 + 1}; }

    // Declared before view, so it is destroyed after it: the page holds a pointer to this model
    // and must go first. The null argument means that no plug-in chain is attached.
    MixerModel model{nullptr};
    std::unique_ptr<QObject> view;
};

// Checks item geometry for each strip, then the selection background by pixels just inside and
// just outside its edges. Distances that depend on text height allow one pixel of rounding.
TEST_F(MixerScreenshot, StripsAreLaidOutUnderTheEncodersBelowTheHeader)
{
    channel(2).setSelected(true);
    const QImage image = grab("mixer_layout");
    for (int i = 0; i < MixerModel::channel_count; ++i) {
        SCOPED_TRACE(i);
        const QRect name = stripPart(i, "channelName");
        EXPECT_EQ(name.top(), 84);
        EXPECT_EQ(name.left(), stripLeft(i) + 15);
        // 15 + 129 + 15 = 159, so the name is centred in its strip.
        EXPECT_EQ(name.width(), 129);
        const QRect pan = stripPart(i, "panSlider");
        EXPECT_EQ(pan.size(), QSize(127, 4));
        // QRect::bottom() is the last row inside the rectangle, so bottom() + 1 is the first row
        // below it; 21 is then the gap to the slider. The checks further down use the same form.
        EXPECT_NEAR(pan.top(), name.bottom() + 1 + 21, 1);
        const QRect meter = stripPart(i, "faderMeter");
        // 96 is two meters of 40 with 4 between them, 84 in all, and a lane of 12 at the right for
        // the fader's triangle.
        EXPECT_EQ(meter.size(), QSize(96, 208));
        EXPECT_EQ(meter.left(), stripLeft(i) + 37);
        EXPECT_NEAR(meter.top(), stripPart(i, "panLabel").bottom() + 1 + 41, 1);
        EXPECT_NEAR(stripPart(i, "volumeLabel").top(), meter.bottom() + 1 + 15, 1);
        EXPECT_TRUE(holds(image, name, high, 24));
    }
    // The selected channel's background from y 60, 6 above the bottom.
    const int left = 6 + 159 * 2;
    // The background starts at x 324, 2 inside strip 2, and spans y 60 to 473. The points at y 62
    // and 470 are therefore inside, those at y 56 and 476 outside, and x 322 falls in the gap to
    // the left.
    EXPECT_THAT(image.pixelColor(left + 2, 62), IsNear(selection));
    EXPECT_THAT(image.pixelColor(left + 152, 470), IsNear(selection));
    EXPECT_THAT(image.pixelColor(left + 2, 476), IsNear(black));
    EXPECT_THAT(image.pixelColor(left - 2, 200), IsNear(black));
    EXPECT_THAT(image.pixelColor(left + 2, 56), IsNear(black));
    EXPECT_THAT(image.pixelColor(6 + 159 * 3 + 2, 200), IsNear(black)) << "an unselected channel";
}

TEST_F(MixerScreenshot, AnEmptyChannelShowsOnlyDarkBackgroundsAndMetersAtZero)
{
    // Channels 6 and 7 hold the same lit states; only 7 is empty.
    for (int i : {6, 7}) {
        MixerChannel& track = channel(i);
        track.setPan(1.0F);
        track.setMeterLeft(0.8F);
        track.setMeterRight(0.8F);
        track.setPeakLeft(1.0F);
        track.setPeakRight(1.0F);
        track.setArm(true);
        track.setSolo(true);
        track.setSelected(true);
    }
    // Set last, after the lit states, so the test shows that the type alone hides them.
    channel(7).setType(MixerChannel::Empty);
    const QImage image = grab("mixer_empty_channel");

    struct part {
        const char* name;
        bool darkWhenEmpty;  // a dark background stays; otherwise nothing is drawn
    };
    // Channel 6 is the control for each part: a part must show some contrast there, otherwise a
    // uniform area on channel 7 would prove nothing.
    for (const part& p : {part{"channelName", false}, part{"panLabel", false}, part{"volumeLabel", false},
                          part{"panSlider", true}, part{"leftMeter", true}, part{"rightMeter", true}}) {
        SCOPED_TRACE(p.name);
        EXPECT_TRUE(not_uniform(image, stripPart(6, p.name))) << "drawn on an active channel";
        const QRect empty = stripPart(7, p.name);
        EXPECT_FALSE(not_uniform(image, empty));
        EXPECT_THAT(image.pixelColor(empty.center()), IsNear(p.darkWhenEmpty ? empty_channel : black));
    }
    // No pan arrow below the slider, no fader right of the meters.
    const QRect pan = stripPart(7, "panSlider");
    const QRect lit = stripPart(6, "panSlider");
    // With pan at 1 the arrow is centred on the slider's right end, so its left half lies in this
    // area; the area starts 4 rows below the slider, where the arrow is already wide.
    EXPECT_TRUE(holds(image, QRect(lit.right() - 8, lit.top() + 8, 9, 12), medium, 24));
    // Widened by 6 on each side, because half of the 12 wide arrow hangs over the slider's end at
    // full left or right.
    EXPECT_FALSE(not_uniform(image, QRect(pan.left() - 6, pan.bottom() + 1, pan.width() + 12, 20)));
    const QRect meter = stripPart(7, "faderMeter");
    // The fader's lane, the rightmost 12 columns, taken from 6 rows above the meters because the
    // triangle rises that far at full volume.
    EXPECT_FALSE(not_uniform(image, QRect(meter.right() - 11, meter.top() - 6, 12, meter.height() + 6)));
    // Dark squares without letters; no selection background.
    for (int which = 0; which < 3; ++which) {
        EXPECT_THAT(image.pixelColor(square(7, which)), IsNear(empty_channel)) << which;
        // The 13 x 13 area is centred on the probe point's column and reaches down over the
        // letter, so a letter would make it non-uniform.
        EXPECT_FALSE(not_uniform(image, QRect(square(7, which) - QPoint(6, 0), QSize(13, 13)))) << which;
        EXPECT_TRUE(not_uniform(image, QRect(square(6, which) - QPoint(6, 0), QSize(13, 13)))) << which;
    }
    EXPECT_THAT(image.pixelColor(square(6, 0)), IsNear(red));
    EXPECT_THAT(image.pixelColor(square(6, 1)), IsNear(orange));
    EXPECT_THAT(image.pixelColor(6 + 159 * 7 + 2, 200), IsNear(black));
    EXPECT_THAT(image.pixelColor(6 + 159 * 6 + 2, 200), IsNear(selection));
}

TEST_F(MixerScreenshot, MutedChannelsAreDimmedLessWhileSelected)
{
    // Channels 0 and 1 are muted directly, 2 and 3 by another channel's solo; of each pair one is
    // selected. Channel 4 is untouched and gives the undimmed reference.
    channel(0).setMute(true);
    channel(0).setSelected(true);
    channel(1).setMute(true);
    channel(2).setMuteBySolo(true);
    channel(3).setMuteBySolo(true);
    channel(3).setSelected(true);
    channel(0).setMeterLeft(1.0F);
    channel(1).setMeterLeft(1.0F);
    const QImage image = grab("mixer_muted");

    const double lit = brightest(image, stripPart(4, "channelName"));
    // Fatal, since lit is the divisor of the ratios below and a missing name would make them
    // meaningless.
    ASSERT_NEAR(lit, 0xed, 3);
    struct dimming {
        int index;
        double ratio;
    };
    // The brightest pixel is used because antialiased letters reach the full text colour only
    // inside their strokes. 237 falls to about 142 at 0.60 and to about 63 at 0.27; the tolerance
    // of 0.02 is nearly 5 colour steps.
    for (const dimming& d : {dimming{0, 0.60}, dimming{1, 0.27}, dimming{2, 0.27}, dimming{3, 0.60}}) {
        SCOPED_TRACE(d.index);
        EXPECT_NEAR(brightest(image, stripPart(d.index, "channelName")) / lit, d.ratio, 0.02);
    }
    // Meters in the dimmed track colour, the mute square a dimmed blue.
    EXPECT_THAT(image.pixelColor(stripPart(1, "faderMeter").bottomLeft() + QPoint(5, -5)),
                IsNear(dimmed(mint, false)));
    EXPECT_THAT(image.pixelColor(stripPart(0, "faderMeter").bottomLeft() + QPoint(5, -5)),
                IsNear(dimmed(mint, true)));
    EXPECT_THAT(image.pixelColor(square(0, 2)), IsNear(dimmed(blue, true)));
    EXPECT_THAT(image.pixelColor(square(1, 2)), IsNear(dimmed(blue, false)));
    EXPECT_THAT(image.pixelColor(square(4, 2)), IsNear(low));
}

TEST_F(MixerScreenshot, AChannelMutedBySoloBlinksItsMuteSquareWithTheFlashState)
{
    // Muted by solo without the model's own flash timer: the test flips the
    // phase itself.
    model.setChannelMuteBySolo(4, true, false);
    // Channel 5 is muted both ways: its own mute takes precedence and keeps the square lit through
    // both phases.
    channel(5).setMute(true);
    channel(5).setMuteBySolo(true);
    ButtonViewModel& flashes = *model.pageButtons()->defaultState();
    ASSERT_FALSE(model.flashState());

    const QImage off = grab("mixer_flash_off");
    flashes.toggleFlashState();
    ASSERT_TRUE(model.flashState());
    const QImage on = grab("mixer_flash_on");
    // Both phases are dimmed as for an unselected muted channel, so the dark one is low (50) at
    // about 13 and not low itself.
    EXPECT_THAT(off.pixelColor(square(4, 2)), IsNear(dimmed(low, false)));
    EXPECT_THAT(on.pixelColor(square(4, 2)), IsNear(dimmed(blue, false)));
    for (const QImage* image : {&off, &on}) {
        EXPECT_THAT(image->pixelColor(square(5, 2)), IsNear(dimmed(blue, false))) << "steady while muted";
        EXPECT_THAT(image->pixelColor(square(3, 2)), IsNear(low)) << "neither";
    }

    // A hidden view leaves the flashes alone and takes up the phase when shown.
    auto* item = qobject_cast<QQuickItem*>(view.get());
    // The flash state is on at this point. Hiding must drop the colour to low even so.
    item->setVisible(false);
    EXPECT_EQ(view->property("muteBySoloColor").value<QColor>(), low);
    // Two toggles bring the phase back to on, so the view must show blue again at once when it
    // returns. The property holds the undimmed colour, unlike the pixels above.
    flashes.toggleFlashState();
    flashes.toggleFlashState();
    EXPECT_EQ(view->property("muteBySoloColor").value<QColor>(), low);
    item->setVisible(true);
    EXPECT_EQ(view->property("muteBySoloColor").value<QColor>(), blue);
}

TEST_F(MixerScreenshot, OnlyTheSelectedChannelsNameScrollsAndOnlyWhileTheViewIsShown)
{
    const QString longName = "A track name far too long for its strip";
    channel(0).setName(longName);
    channel(0).setSelected(true);
    channel(1).setName(longName);
    // The name items are collected while the page is shown, as the search skips hidden items; the
    // pointers are then used across hiding and showing.
    std::vector<QObject*> names;
    for (QQuickItem* item : testing::visible_items(qobject_cast<QQuickItem*>(view.get()), "QQuickItem")) {
        if (item->objectName() == "channelStrip") {
            names.push_back(item->findChild<QObject*>(QStringLiteral("channelName")));
        }
    }
    ASSERT_EQ(names.size(), 8U);
    // Both conditions are needed: a name scrolls only if it is too long and scrolling is enabled
    // for it. Channel 1 has the same long name and is not selected, so only selection can tell the
    // two apart.
    const auto scrolling = [&](int index) {
        return names[index]->property("exceedsWidth").toBool() && names[index]->property("scrollingActive").toBool();
    };
    EXPECT_TRUE(scrolling(0));
    EXPECT_FALSE(scrolling(1));
    auto* item = qobject_cast<QQuickItem*>(view.get());
    item->setVisible(false);
    EXPECT_FALSE(scrolling(0)) << "stopped while hidden";
    item->setVisible(true);
    EXPECT_TRUE(scrolling(0)) << "again once shown";
}

TEST_F(MixerScreenshot, PanFillsFromTheCentreAndItsArrowPointsAtTheValue)
{
    channel(0).setPan(-1.0F);
    channel(0).setColor("#ff0000");
    channel(1).setPan(0.0F);
    channel(2).setPan(1.0F);  // no colour of its own: mint
    // Not a number is drawn as centre, like 0, and 7 is clamped to the right end, like 1.
    channel(3).setPan(std::numeric_limits<float>::quiet_NaN());
    channel(4).setPan(7.0F);  // beyond the right end
    for (int i = 0; i < 5; ++i) {
        channel(i).setPanLabel("");  // nothing near the arrow but the arrow
    }
    const QImage image = grab("mixer_pan");

    struct pan_case {
        int index;
        QColor fill;
        double leftShare;   // of the left half filled
        double rightShare;  // of the right half filled
        double arrowAt;     // 0 left end, 0.5 centre, 1 right end
    };
    for (const pan_case& c : {pan_case{0, track_red, 1, 0, 0}, pan_case{1, mint, 0, 0, 0.5},
                              pan_case{2, mint, 0, 1, 1}, pan_case{3, mint, 0, 0, 0.5}, pan_case{4, mint, 0, 1, 1}}) {
        SCOPED_TRACE(c.index);
        const QRect slider = stripPart(c.index, "panSlider");
        const int y = slider.center().y();
        // The slider is 127 wide, so this is its middle column, left + 63. Probes 4 to either side
        // stay clear of the boundary between the halves.
        const int centre = slider.left() + slider.width() / 2;
        EXPECT_THAT(image.pixelColor(slider.left() + 3, y), IsNear(c.leftShare > 0 ? c.fill : pan_background));
        EXPECT_THAT(image.pixelColor(centre - 4, y), IsNear(c.leftShare > 0 ? c.fill : pan_background));
        EXPECT_THAT(image.pixelColor(centre + 4, y), IsNear(c.rightShare > 0 ? c.fill : pan_background));
        EXPECT_THAT(image.pixelColor(slider.right() - 3, y), IsNear(c.rightShare > 0 ? c.fill : pan_background));

        // The arrow: 12 x 12 right below the slider, pointing up at the
        // value; the pan text's colour (not focused: medium).
        // The pixel whose centre lies nearest the tip.
        const int tip = static_cast<int>(std::floor(slider.left() + c.arrowAt * slider.width() - 0.5));
        const int top = slider.bottom() + 1;
        EXPECT_THAT(image.pixelColor(tip, top + 10), IsNear(medium)) << "base";
        EXPECT_THAT(image.pixelColor(tip, top + 4), IsNear(medium)) << "apex";
        if (c.arrowAt == 0.5) {
            EXPECT_THAT(image.pixelColor(tip - 5, top + 2), IsNear(black)) << "narrow at the top";
            EXPECT_THAT(image.pixelColor(tip + 5, top + 2), IsNear(black)) << "narrow at the top";
            EXPECT_THAT(image.pixelColor(tip - 4, top + 10), IsNear(medium)) << "wide at the bottom";
        }
        // An area the size of the arrow where none may be: near the left end if the arrow is
        // centred, else at the centre.
        const int elsewhere = c.arrowAt == 0.5 ? slider.left() + 10 : centre;
        EXPECT_FALSE(not_uniform(image, QRect(elsewhere - 6, top, 12, 12))) << "no arrow away from the value";
    }
}

TEST_F(MixerScreenshot, MetersShowTheLevelAndThePeakMarkerOnlyAboveIt)
{
    channel(0).setMeterLeft(0.5F);
    channel(0).setPeakLeft(1.0F);  // marker at the top
    channel(0).setMeterRight(0.5F);
    channel(0).setPeakRight(0.5F);  // equal: no marker
    channel(1).setMeterLeft(0.6F);
    channel(1).setPeakLeft(0.3F);  // below: no marker
    // Clamped to a full meter; the not-a-number and negative levels below are drawn as zero.
    channel(1).setMeterRight(3.0F);  // beyond full scale: full
    channel(2).setMeterLeft(std::numeric_limits<float>::quiet_NaN());
    channel(2).setMeterRight(-1.0F);
    channel(1).setVolume(1.0F);
    channel(2).setVolume(0.0F);
    const QImage image = grab("mixer_meters");

    // Column of one meter inside the 96 wide box: 0 is the left meter, 1 the right, each 40 wide
    // at a pitch of 44.
    const auto meterColumn = [&](int index, int meter) {
        const QRect box = stripPart(index, "faderMeter");
        return QRect(box.left() + meter * 44, box.top(), 40, box.height());
    };
    // Samples from the top: 5 (peak marker), 50 (above a half level), 150
    // (below it) and 205 (the bottom row), in mint or dark.
    struct meter_case {
        int index;
        int meter;
        bool at5;
        bool at50;
        bool at150;
        bool at205;
    };
    // The meter is 208 high, so a level of 0.5 lights rows 104 to 207: row 50 is dark and 150 lit.
    // A level of 0.6 starts near row 83 and gives the same two results. Row 205 would reveal even
    // a level of a few pixels.
    for (const meter_case& c : {meter_case{0, 0, true, false, true, true}, meter_case{0, 1, false, false, true, true},
                                meter_case{1, 0, false, false, true, true}, meter_case{1, 1, true, true, true, true},
                                meter_case{2, 0, false, false, false, false},
                                meter_case{2, 1, false, false, false, false}}) {
        SCOPED_TRACE(std::to_string(c.index) + "/" + std::to_string(c.meter));
        const QRect column = meterColumn(c.index, c.meter);
        const int x = column.center().x();
        for (const auto& [at, lit] : {std::pair{5, c.at5}, std::pair{50, c.at50}, std::pair{150, c.at150},
                                      std::pair{205, c.at205}}) {
            EXPECT_THAT(image.pixelColor(x, column.top() + at), IsNear(lit ? mint : empty_channel)) << at;
        }
    }
    // The half level ends half-way up; the marker is 10 high.
    const QRect half = meterColumn(0, 0);
    // bottom() is row 207, so these are rows 106 and 100, on either side of the level's edge at
    // 104.
    EXPECT_THAT(image.pixelColor(half.center().x(), half.bottom() - 101), IsNear(mint));
    EXPECT_THAT(image.pixelColor(half.center().x(), half.bottom() - 107), IsNear(empty_channel));
    EXPECT_THAT(image.pixelColor(half.center().x(), half.top() + 8), IsNear(mint));
    EXPECT_THAT(image.pixelColor(half.center().x(), half.top() + 12), IsNear(empty_channel));

    // The fader's triangle at the volume, 6 above it at full volume, at the
    // bottom at none; in the volume text's colour (focused: high).
    const QRect full = stripPart(1, "faderMeter");
    // The triangle is 12 high and centred on the volume's height, with its base at the right edge.
    // At full volume it covers 6 rows above and 6 below the meter's top, so rows 5 and -4 are both
    // lit next to the base.
    EXPECT_THAT(image.pixelColor(full.right() - 1, full.top() + 5), IsNear(high));
    EXPECT_THAT(image.pixelColor(full.right() - 1, full.top() - 4), IsNear(high)) << "above the meters";
    EXPECT_THAT(image.pixelColor(full.right() - 10, full.top() + 5), IsNear(black)) << "narrow at the left";
    const QRect none = stripPart(2, "faderMeter");
    EXPECT_THAT(image.pixelColor(none.right() - 1, none.bottom() - 1), IsNear(high));
    EXPECT_FALSE(not_uniform(image, QRect(none.right() - 11, none.top(), 12, 150))) << "nothing above it";
}

TEST_F(MixerScreenshot, TheFocusedControlsTextIsBrightAndHostNumbersOutOfRangeDrawTheDefaults)
{
    // Pan and volume labels swap brightness with the focus. With an unknown focus neither counts
    // as focused, so both are drawn in medium.
    model.setMixerFocus(MixerModel::Pan);
    const QImage pan = grab("mixer_pan_focus");
    EXPECT_NEAR(brightest(pan, stripPart(0, "panLabel")), 0xed, 3);
    EXPECT_NEAR(brightest(pan, stripPart(0, "volumeLabel")), 0x7c, 3);

    // A focus, a channel type and a volume the page does not know.
    model.setMixerFocus(9);
    model.setChannelType(0, 42);
    channel(0).setVolume(std::numeric_limits<float>::infinity());
    const QImage unknown = grab("mixer_unknown_focus");
    EXPECT_NEAR(brightest(unknown, stripPart(0, "panLabel")), 0x7c, 3);
    EXPECT_NEAR(brightest(unknown, stripPart(0, "volumeLabel")), 0x7c, 3);
    EXPECT_TRUE(holds(unknown, stripPart(0, "channelName"), high, 24)) << "an unknown type is a channel";
}

// Fixture for the page that holds both the channel strips and the parameter view. It opens on the
// parameters because the focus is set before the page is created.
class ParameterViewScreenshot : public testing::qml_fixture {
protected:
    void SetUp() override
    {
        model.setMixerFocus(MixerModel::Parameters);
        page = create(R"(
import QtQuick
import TarnCore 1.0
GenericDaw { width: 1280; height: 480 }
)",
                      {{"mixerModel", QVariant::fromValue(&model)}, {"touchState", QVariant::fromValue(&touches)}});
        ASSERT_NE(page, nullptr) << error;
    }

    QQuickItem* named(const char* name)
    {
        return page->findChild<QQuickItem*>(QString::fromLatin1(name));
    }

    // Waits for the banner picture (loaded in the background), then grabs.
    QImage grab(const std::string& name)
    {
        QQuickItem* banner = named("dawBanner");
        EXPECT_NE(banner, nullptr);
        // Status 2 is loading in Qt's Image. Waiting for its end, not for ready, lets styles
        // without a banner pass; a picture that failed to load shows up in the pixel checks. The
        // null test keeps the lambda from using a missing banner, as the check above does not stop
        // the test.
        EXPECT_TRUE(testing::process_events_until([&] { return banner == nullptr || banner->property("status").toInt() != 2; }))
            << name << ": the banner read";
        QImage image = testing::grab_item(page.get());
        EXPECT_EQ(image.size(), QSize(1280, 480));
        image.save(QString::fromStdString(std::string(VQ_MIXER_SCREENSHOTS) + "/" + name + ".png"));
        return image;
    }

    // The plug-in name's pixels: where the page differs from its banner
    // (black without one) between the info bar and the parameter row.
    static QRect nameBounds(const QImage& image, const QImage& banner)
    {
        // Starts null and grows by one pixel at a time: differing pixels at (300, 150) and (900,
        // 190) give a rectangle of 601 x 41 from (300, 150). It stays empty if nothing differs.
        QRect bounds;
        for (int y = 116; y < 272; ++y) {
            for (int x = 212; x < 1068; ++x) {
                // The banner begins at page row 60, so page row 116 is its row 56. The caller must
                // pass the banner of the style that was grabbed, or the drawing itself would count
                // as text.
                const QColor under = banner.isNull() ? black : banner.pixelColor(x, y - 60);
                // The wide tolerance of 60 leaves out the faint edges of the letters and small
                // differences in the banner.
                if (!testing::near(image.pixelColor(x, y), under, 60)) {
                    bounds |= QRect(x, y, 1, 1);
                }
            }
        }
        return bounds;
    }

    static QImage banner(const char* file)
    {
        // Read from the same resources the page uses. A file that cannot be read gives a null
        // image, which nameBounds takes as black.
        return QImage(QStringLiteral(":/qt/qml/TarnCore/resources/qt/images/") + QLatin1String(file))
            .convertToFormat(QImage::Format_RGB32);
    }

    // Maps a parameter to a dial with fixed texts, so that only the position and the value vary.
    void showParameter(int index, float value)
    {
        models::selected_track_parameter parameter;
        parameter.name = "Cutoff";
        parameter.display_value = "50 %";
        parameter.value = value;
        model.setParameterData(index, parameter);
    }

    // The selected track's DAW plug-in, as the plug-in chain page names it.
    PluginChainModel chain;
    // Keeps a pointer to the chain, so chain must stay declared before it; page comes last and is
    // destroyed first.
    MixerModel model{&chain};
    ErpTouchStateViewModel touches;
    std::unique_ptr<QObject> page;
};

TEST_F(ParameterViewScreenshot, TheFocusChoosesTheViewWithoutMakingEitherAgain)
{
    QQuickItem* channels = named("mixerChannels");
    QQuickItem* parameters = named("mixerParameters");
    ASSERT_NE(channels, nullptr);
    ASSERT_NE(parameters, nullptr);
    EXPECT_TRUE(parameters->isVisible());
    EXPECT_FALSE(channels->isVisible());
    model.setMixerFocus(MixerModel::Volume);
    EXPECT_TRUE(channels->isVisible());
    EXPECT_FALSE(parameters->isVisible());
    model.setMixerFocus(MixerModel::Parameters);
    // The same pointers after a change of focus and back show that the views are kept and only
    // hidden.
    EXPECT_EQ(named("mixerChannels"), channels);
    EXPECT_EQ(named("mixerParameters"), parameters);
}

TEST_F(ParameterViewScreenshot, EachPageStyleShowsItsBannerAndOnlyAbletonTellsThatNoParameterIsMapped)
{
    struct style_case {
        int style;
        const char* banner;  // null: none
    };
    const style_case cases[] = {
        {MixerModel::DefaultStyle, "dawBanner.webp"},
        {MixerModel::AbletonStyle, "abletonBannerImage.webp"},
        {MixerModel::BitwigStyle, "bitwigBannerImage.webp"},
        {MixerModel::CubaseStyle, "cubaseBanner.png"},
        {MixerModel::DigitalPerformerStyle, "digitalPerformerBanner.webp"},
        {MixerModel::DigitalPerformerLiteStyle, "digitalPerformerLiteBanner.webp"},
        {MixerModel::LogicProStyle, "logicProBanner.png"},
        {7, nullptr},
        {-1, nullptr},
    };
    // The row's area: black with the empty row, the message in medium grey.
    const QRect row(0, 272, 1280, 208);
    // The values 7 and -1 are styles the page does not know: they draw no banner, hence black at
    // the probed points. Each style is grabbed afresh, as the banner changes with it.
    for (const style_case& c : cases) {
        SCOPED_TRACE(c.style);
        model.setPageStyle(c.style);
        const QImage image = grab("mixer_parameters_style_" + std::to_string(c.style));
        // Right of the last circle of the banner drawing, below the info bar.
        for (const QPoint at : {QPoint(1275, 200), QPoint(1275, 130), QPoint(2, 260)}) {
            // Page row 200 is banner row 140, since the banner starts at 60.
            const QColor expected = c.banner != nullptr ? banner(c.banner).pixelColor(at.x(), at.y() - 60) : black;
            EXPECT_THAT(image.pixelColor(at), IsNear(expected)) << at.x() << "," << at.y();
        }
        EXPECT_THAT(image.pixelColor(1275, 56), IsNear(black)) << "above the banner";
        const bool message = c.style == MixerModel::AbletonStyle;
        EXPECT_EQ(holds(image, row, medium, 24), message);
        EXPECT_EQ(not_uniform(image, row), message);
    }

    // A mapped parameter replaces the message by the row.
    model.setPageStyle(MixerModel::AbletonStyle);
    showParameter(0, 0.5F);
    const QImage mapped = grab("mixer_parameters_mapped");
    // The message would lie in this middle part; the mapped parameter is drawn in the first 160
    // columns, one eighth of the page.
    EXPECT_FALSE(holds(mapped, QRect(400, 272, 480, 208), medium, 24));
    EXPECT_TRUE(not_uniform(mapped, QRect(0, 272, 160, 208)));
}

TEST_F(ParameterViewScreenshot, ThePluginNameIsInTheDawFontOnlyWithTheDefaultStyle)
{
    QQuickItem* name = named("pluginName");
    ASSERT_NE(name, nullptr);
    // Read through lambdas, so each check sees the property's current value after a change of
    // style or chain.
    const auto font = [&] { return name->property("font").value<QFont>(); };
    const auto text = [&] { return name->property("text").toString().toStdString(); };

    // Without a plug-in: the hint in the light face in every style.
    for (int style : {MixerModel::DefaultStyle, MixerModel::BitwigStyle}) {
        model.setPageStyle(style);
        EXPECT_EQ(text(), "Add plugin in DAW to see its parameters");
        EXPECT_EQ(font().pixelSize(), 48);
        EXPECT_EQ(font().styleName(), "Light");
    }

    chain.setDawPluginChain({{"SYNTH"}}, 0, true, 0);
    model.setPageStyle(MixerModel::DefaultStyle);
    EXPECT_EQ(text(), "SYNTH");
    EXPECT_EQ(font().family(), "MuseoModerno");
    EXPECT_EQ(font().pixelSize(), 54);
    const QRect daw = nameBounds(grab("mixer_parameters_name_default"), banner("dawBanner.webp"));
    model.setPageStyle(MixerModel::BitwigStyle);
    EXPECT_EQ(font().family(), "Roboto");
    EXPECT_EQ(font().styleName(), "Regular");
    EXPECT_EQ(font().pixelSize(), 48);
    const QRect bitwig = nameBounds(grab("mixer_parameters_name_bitwig"), banner("bitwigBannerImage.webp"));
    model.setPageStyle(42);
    EXPECT_EQ(font().pixelSize(), 48);
    // An unknown style has no banner, so the name is measured against black.
    const QRect unknown = nameBounds(grab("mixer_parameters_name_unknown"), QImage());

    // Centred on the banner between the info bar and the row; the DAW face
    // is larger.
    for (const QRect& bounds : {daw, bitwig, unknown}) {
        // An empty rectangle means the name was not drawn, and its centre would say nothing.
        EXPECT_FALSE(bounds.isEmpty());
        EXPECT_NEAR(bounds.center().x(), 640, 6);
        EXPECT_NEAR(bounds.center().y(), (60 + 272) / 2, 8);
    }
    EXPECT_GT(daw.height(), bitwig.height() + 2);
    EXPECT_GT(daw.width(), bitwig.width());
    // The same face and size over different backgrounds must give the same bounds, which also
    // shows that the banner was subtracted properly.
    EXPECT_EQ(bitwig.size(), unknown.size());
}

TEST_F(ParameterViewScreenshot, DialsTakeTheSelectedTracksColourElseWhite)
{
    showParameter(0, 1.0F);
    // The first dial: 96 wide and centred in a column of 160, ending 16 above the page's bottom.
    const QRect dial(32, 368, 96, 96);
    // Grabbed before a track is selected; the same parameter is grabbed again afterwards, so only
    // the track's colour can change the dial.
    const QImage white = grab("mixer_parameters_white_dial");
    EXPECT_TRUE(holds(white, dial, QColor(255, 255, 255), 8));
    EXPECT_FALSE(holds(white, dial, track_red, 40));

    model.setChannelType(2, MixerChannel::Audio);
    model.setChannelColor(2, "#ff0000");
    model.setChannelSelected(2, true);
    model.setChannelName(2, "Lead");
    model.setSelectedPluginPresetName("Warm");
    model.setDawTempoText("120.00 BPM");
    // Fatal, because the dial's colour is worth checking only if the model passes on the selected
    // track's colour.
    ASSERT_EQ(model.selectedTrackColor(), "#ff0000");
    const QImage red = grab("mixer_parameters_track_dial");
    EXPECT_TRUE(holds(red, dial, track_red, 40));
    EXPECT_FALSE(holds(red, dial, QColor(255, 255, 255), 8));

    // The info bar: track and preset with a dot between them at the left,
    // the tempo at the right.
    EXPECT_TRUE(holds(red, QRect(16, 60, 200, 56), high, 24));
    EXPECT_TRUE(holds(red, QRect(1280 - 16 - 150, 60, 150, 56), high, 24));
}

using MixerWithoutModel = testing::qml_fixture;

// Without a model both views draw their defaults, without a warning: dark
// empty strips, and the default banner with the hint over an empty row.
TEST_F(MixerWithoutModel, BothViewsDrawTheirDefaults)
{
    // Both views sit in one item with the parameter view hidden, so the test can switch between
    // them by visibility alone, as there is no model whose focus could do it.
    const auto page = create(R"(
import QtQuick
import TarnCore 1.0
Item {
    width: 1280
    height: 480
    Mixer { anchors.fill: parent; mixerModel: null }
    ChannelParameterMapping { anchors.fill: parent; visible: false; mixerModel: null; touchState: null }
}
)");
    ASSERT_NE(page, nullptr) << error;
    const QImage channels = testing::grab_item(page.get()).convertToFormat(QImage::Format_RGB32);
    // Strip 0 starts at 4, its meters 37 further on, and 20 is the middle of the 40 wide left
    // meter.
    EXPECT_THAT(channels.pixelColor(4 + 37 + 20, 300), IsNear(empty_channel)) << "a meter";
    EXPECT_FALSE(not_uniform(channels, QRect(0, 60, 1280, 60))) << "no names";

    const QList<QQuickItem*> items = qobject_cast<QQuickItem*>(page.get())->childItems();
    // Child items come in the order they are declared: the mixer first, then the parameter view.
    items[0]->setVisible(false);
    items[1]->setVisible(true);
    // The banner loads in the background.
    QObject* banner = page->findChild<QObject*>(QStringLiteral("dawBanner"));
    ASSERT_NE(banner, nullptr);
    // Status 1 is ready. Here a banner must appear, so the end of loading alone would not be
    // enough.
    EXPECT_TRUE(testing::process_events_until([&] { return banner->property("status").toInt() == 1; }))
        << "the default banner read";
    const QImage parameters = testing::grab_item(page.get());
    // This area ends at column 200, left of the region where the name is measured, so contrast
    // here comes from the banner and not from the hint.
    EXPECT_TRUE(not_uniform(parameters, QRect(0, 120, 200, 140))) << "the default banner";
    EXPECT_FALSE(not_uniform(parameters, QRect(0, 272, 1280, 208))) << "the empty row";
}

}  // namespace
}  // namespace vq::odr::renderer
