/*
 * Drives the renderer from outside, through button presses, coprocessor control frames, an update
 * future or changes posted to the display model, and judges the outcome by the window's texts and
 * pixels. Each test prepares its board first if it needs to, calls startApplication itself, then
 * takes turns between giving an input and waiting for the page, model or window to show its
 * effect. The grab comes after that wait, since the image is a snapshot and would otherwise show
 * the state before the input. The probe coordinates assume a window of 1280 x 480, whose last
 * pixel is (1279, 479).
 */
#include "app/testing/shown_screen.hpp"
#include "app/testing/standin_application.hpp"
#include "base/testing/log_capture.hpp"

#include <QPointer>
#include <QQuickItem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <vector>

// The screen of the renderer as the stand-in runs it, drawn on an X server
// (Xvfb, llvmpipe) and grabbed into PNG files in the build folder, one for
// each page reached; pixel probes check what each page shows. Any warning
// Qt logs meanwhile (QML load, creation or binding errors among them) fails
// the test.
namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Grey levels the probes look for: 33 for the boxes, 124 for hints and 237 for text. They lie far
// apart, so a hint is not mistaken for a headline.
const QColor black(0, 0, 0);
const QColor text_colour(0xed, 0xed, 0xed);
const QColor serial_box(0x21, 0x21, 0x21);
const QColor hint_colour(0x7c, 0x7c, 0x7c);

// The numbers do not follow the labels: display button 8 is 19, just below display button 1 at 20.
// None can be computed from another.
constexpr unsigned midi_button = 6;
constexpr unsigned metro_button = 15;
constexpr unsigned display_button_1 = 20;
constexpr unsigned display_button_2 = 21;
constexpr unsigned display_button_8 = 19;

// Shared fixture: it holds back the start of the application, records Qt's warnings and the log
// for the whole test, and gathers the wait-then-grab helpers.
class Screen : public testing::standin_application_test {
protected:
    // Leaves the start to the test body, which has to write the handshake flag or pass an update
    // future before the application runs.
    Screen() { start_on_set_up = false; }
    // A board that has met no agent yet, unless the test says otherwise.
    void prepareBoard() override { std::filesystem::create_directories(VQ_SCREENSHOT_FOLDER); }
    // The base class tears down first, so that warnings logged while it does so are still counted
    // by the check after it.
    void TearDown() override
    {
        standin_application_test::TearDown();
        EXPECT_THAT(qt.warnings(), IsEmpty());
    }

    // Writes the first-handshake flag file; without it the start leads to the Welcome page, as the
    // first test shows. It has to run before startApplication. The temporary stream closes at the
    // end of the statement, so the file is complete on return.
    void knownBoard() { std::ofstream(vq::stm32mp1::first_handshake_flag_path()) << '\n'; }

    // The windows still alive once pending deletions have run.
    static std::vector<QQuickWindow*> windows()
    {
        // An object given to deleteLater lives on until its DeferredDelete event is delivered.
        // Delivering these for all receivers first keeps a window that is already discarded out of
        // the count.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return testing::quick_windows();
    }
    // Waits for the page in QML, lets it draw, grabs it and keeps it as
    // <name>.png.
    static QImage grabPage(int page, const std::string& name)
    {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
        // function returns an image. After a timeout the failure is recorded with the page number
        // actually shown, and the grab still goes ahead, so the picture shows where the screen got
        // stuck.
        EXPECT_TRUE(testing::process_events_until([&] { return testing::shown_page() == page; }))
            << name << ": " << testing::shown_page();
        return grabShown(name);
    }
    static QImage grabShown(const std::string& name) { return testing::grab_shown(VQ_SCREENSHOT_FOLDER, name); }
    // Waits until the shown window has come to rest. A timeout is recorded as a failure but does
    // not stop the test.
    static void settle() { EXPECT_TRUE(testing::shown_at_rest()) << "the shown window at rest"; }

    // A fixture member, so it exists before the test body starts the application and is still
    // there when TearDown reads it.
    testing::qt_warning_record qt;
    vq::testing::log_capture log;
};

TEST_F(Screen, FirstBootShowsTheWelcomePageWithTheSerialInItsFiveBoxes)
{
    // No knownBoard() before this start: the absent flag is what makes it a first boot.
    startApplication();
    const QImage image = grabPage(Pages::Welcome, "welcome");
    ASSERT_FALSE(image.isNull());

    // ElementsAre fixes the order and allows no further text, so a stray label fails too. The
    // serial appears as five separate texts of five characters.
    EXPECT_THAT(testing::visible_texts(*testing::shown_window()),
                ElementsAre("K61SI", "MULAT", "EDBOA", "RD000", "00001", "Welcome! Add your serial in Portavo.",
                            "Get full setup instructions at", "varquist.com/setup"));
    // Five boxes of 160 x 64 from (64, 122), 16 apart, each with its group
    // written in the middle; black between and after them.
    for (int box = 0; box < 5; ++box) {
        // The step of 176 is the width of 160 plus the gap of 16, so the boxes start at x 64, 240,
        // 416, 592 and 768. QRect::right() is the last column inside: 223 for the first box, which
        // makes right() + 8 = 231, the middle of the gap from 224 to 239.
        const QRect frame(64 + box * 176, 122, 160, 64);
        EXPECT_TRUE(testing::near(testing::colour_at(image, frame.left() + 6, frame.top() + 6), serial_box)) << box;
        EXPECT_TRUE(testing::near(testing::colour_at(image, frame.right() - 6, frame.bottom() - 6), serial_box)) << box;
        // Trims the box to its inner 100 x 36, so that the box's own edges cannot pass for
        // writing.
        const QRect middle = frame.adjusted(30, 14, -30, -14);
        EXPECT_TRUE(testing::not_uniform(image, middle)) << box;
        EXPECT_TRUE(testing::holds(image, middle, text_colour, 24)) << box;
        EXPECT_EQ(testing::colour_at(image, frame.right() + 8, frame.center().y()), black) << box;
    }
    // The last box ends at x 927; from 940 to the right edge nothing may be drawn, which rules out
    // a sixth box.
    EXPECT_FALSE(testing::not_uniform(image, QRect(940, 122, 340, 64)));
    // The headline and the link line above the bottom margin.
    EXPECT_TRUE(testing::holds(image, QRect(64, 290, 700, 70), text_colour, 24));
    EXPECT_TRUE(testing::not_uniform(image, QRect(64, 360, 900, 54)));
    EXPECT_FALSE(testing::not_uniform(image, QRect(0, 200, 1280, 80)));
}

TEST_F(Screen, TheUpdateRoadShowsTheUpdateScreenThenOneMainWindow)
{
    knownBoard();
    // While the promise is unfulfilled its future stays pending, which keeps the update screen up
    // for as long as the probes need it. If an ASSERT leaves the test early, the promise's
    // destructor ends the wait with a broken_promise error.
    std::promise<void> update;
    startApplication(update.get_future());
    ASSERT_TRUE(testing::process_events_until([&] { return testing::shown_window() != nullptr; }));
    const QImage first = grabShown("update");
    ASSERT_FALSE(first.isNull());
    EXPECT_THAT(testing::visible_texts(*testing::shown_window()),
                ElementsAre("Updating...", "Do not disconnect the power supply or turn off keyboard."));

    // The animation's frame at the left, 14 above the message; the headline
    // beside it; nothing above.
    const auto sprites = testing::visible_items(testing::shown_window()->contentItem(), "QQuickAnimatedSprite");
    // Fatal on purpose: the next statement dereferences the first element.
    ASSERT_EQ(sprites.size(), 1U);
    const QRect sprite = testing::window_rect(*sprites[0]);
    EXPECT_EQ(sprite.size(), QSize(64, 64));
    EXPECT_EQ(sprite.left(), 64);
    EXPECT_TRUE(testing::not_uniform(first, sprite));
    // With left 64 and width 64 the sprite's right() is 127, so the search for the headline starts
    // at x 141, clear of the animation.
    EXPECT_TRUE(testing::holds(first, QRect(sprite.right() + 14, sprite.top(), 400, 64), text_colour, 24));
    // The height is chosen so that the area ends at y 416, 64 above the bottom, wherever the
    // sprite sits: with a bottom() of 300 it starts at 314 and is 102 high.
    EXPECT_TRUE(testing::holds(first, QRect(64, sprite.bottom() + 14, 1000, 480 - 64 - sprite.bottom() - 14),
                               text_colour, 24));
    EXPECT_FALSE(testing::not_uniform(first, QRect(0, 0, 1280, sprite.top() - 10)));

    // A frame of the animation later only the animation has changed.
    QImage second;
    // Grabs anew at each poll and keeps the image in second, so the frame that ended the wait is
    // the very one compared below. QImage's comparison looks at the pixels.
    EXPECT_TRUE(testing::process_events_until([&] {
        second = testing::grab(*testing::shown_window());
        return second != first;
    })) << "the animation's next frame";
    testing::keep_png(second, VQ_SCREENSHOT_FOLDER, "update_next_frame");
    const QRect changed = testing::difference(first, second);
    EXPECT_FALSE(changed.isEmpty());
    EXPECT_TRUE(sprite.contains(changed)) << changed.x() << "," << changed.y() << " " << changed.width() << "x"
                                          << changed.height();

    // Completes the update, which lets the start go on to the coprocessor link and the main
    // window.
    update.set_value();
    ASSERT_TRUE(testing::process_events_until([&] { return log.contains("coprocessor link started"); }));
    // The update window and the main window may both be alive for a while. The wait asks for a
    // single one left, counted after pending deletions, and for it to be shown.
    ASSERT_TRUE(testing::process_events_until([&] { return windows().size() == 1 && testing::shown_window() != nullptr; }));
    settle();
    // Read again after settling, since the list seen by the wait may be out of date; the size
    // check guards the access to alive[0].
    const auto alive = windows();
    ASSERT_EQ(alive.size(), 1U);
    // Holding this application's own renderer interface proves that the surviving window is the
    // main one, wired to the running renderer.
    EXPECT_EQ(alive[0]->property("tarn").value<RendererInterface*>(),
              &application->displayRenderer().rendererInterface());
    // The standalone MIDI client, focused at start, shows the active template.
    ASSERT_TRUE(testing::process_events_until([] { return testing::shown_page() == Pages::MIDIParameter; }));
    const QImage main = grabShown("after_update");
    EXPECT_TRUE(testing::not_uniform(main, main.rect()));
    EXPECT_THAT(testing::visible_texts(*testing::shown_window()), Contains("Default MIDI Template"));
}

TEST_F(Screen, AFailedUpdateIsToldOnTheNotificationPage)
{
    knownBoard();
    std::promise<void> update;
    // The error is stored before the start, so the application receives a future that is already
    // ready and throws from get().
    update.set_exception(std::make_exception_ptr(std::runtime_error("openocd vanished")));
    startApplication(update.get_future());
    const QImage image = grabPage(Pages::Notification, "notification_failed_update");
    ASSERT_FALSE(image.isNull());

    // The header shows the dialog's Skip on the eighth display button.
    EXPECT_THAT(testing::visible_texts(*testing::shown_window()),
                ElementsAre("Skip", "The firmware update failed.", "It is tried again at the next start."));
    // Eight display buttons share 1280 pixels, 160 each, so the eighth column starts at 7 * 160 =
    // 1120.
    EXPECT_TRUE(testing::holds(image, QRect(1120, 6, 160, 48), text_colour, 40));
    // The error icon left of the headline, at the left padding.
    const auto icons = testing::visible_items(testing::shown_window()->contentItem(), "QQuickImage");
    ASSERT_EQ(icons.size(), 1U);
    const QRect icon = testing::window_rect(*icons[0]);
    EXPECT_EQ(icon.left(), 64);
    EXPECT_EQ(icon.size(), QSize(64, 64));
    EXPECT_TRUE(testing::not_uniform(image, icon));
    EXPECT_TRUE(testing::holds(image, QRect(icon.right() + 16, icon.top(), 600, 64), text_colour, 24));
    // The description below, the bottom margin and the top empty.
    EXPECT_TRUE(testing::holds(image, QRect(64, icon.bottom() + 8, 800, 480 - 64 - icon.bottom() - 8), text_colour, 24));
    EXPECT_FALSE(testing::not_uniform(image, QRect(0, 480 - 60, 1280, 60)));
    // Starts at y 60, below the header, and ends 10 above the icon: with the icon's top at 300 the
    // height is 230 and the area ends at 290.
    EXPECT_FALSE(testing::not_uniform(image, QRect(0, 60, 1280, icon.top() - 70)));
}

TEST_F(Screen, ControlCommand300PaintsTheFactoryTestPageAndTheSelfTestWritesInWhite)
{
    knownBoard();
    startApplication();
    // startApplication returning is not taken as enough: the frame goes out once the thread named
    // MIDI exists.
    ASSERT_TRUE(testing::process_events_until([] { return testing::thread_exists("MIDI"); }));
    // The payload is one byte each for red, green and blue, as the comparison with QColor(10, 200,
    // 30) shows.
    const std::array colour{std::byte{10}, std::byte{200}, std::byte{30}};
    ASSERT_TRUE(simulated->coprocessor().send_control_frame(300, colour));
    const QImage painted = grabPage(Pages::FactoryTest, "factory_test_colour");
    ASSERT_FALSE(painted.isNull());
    // Two opposite corners, the centre and a point near the lower left: the colour has to reach
    // the window's edges, with no header left over it.
    for (const QPoint at : {QPoint(0, 0), QPoint(640, 240), QPoint(1279, 479), QPoint(5, 470)}) {
        EXPECT_TRUE(testing::near(testing::colour_at(painted, at.x(), at.y()), QColor(10, 200, 30), 2)) << at.x();
    }
    EXPECT_FALSE(testing::not_uniform(painted, painted.rect()));

    // The self test passes: green, with the program's output in white.
    FactoryTestModel& model = *application->displayRenderer().deviceDisplayModel().factorytest();
    // The output has to be scripted before frame 301, which sets the self test going.
    board().script_output("vq-pmx-mk3-self-tests", "keybed: passed\nencoders: passed\n");
    ASSERT_TRUE(simulated->coprocessor().send_control_frame(301, {}));
    // Waits for the colour and the text together, so that the grab does not catch a page with just
    // one of them.
    ASSERT_TRUE(testing::process_events_until(
        [&] { return model.color() == QColor(0, 255, 0) && !model.selfTestResult().isEmpty(); }));
    const QImage result = grabShown("factory_test_result");
    EXPECT_TRUE(testing::near(testing::colour_at(result, 1279, 479), QColor(0, 255, 0), 2));
    EXPECT_TRUE(testing::holds(result, QRect(0, 0, 600, 20), QColor(255, 255, 255), 40));
}

TEST_F(Screen, TheTempoButtonShowsTheTempoInLargeDigitsWithAHintThatFadesAndReturnsAtEveryEntry)
{
    knownBoard();
    startApplication();
    ASSERT_TRUE(testing::process_events_until([] { return testing::thread_exists("MIDI"); }));
    settle();
    // The baseline for the tempo probes. Text-coloured pixels in the middle could also come from
    // the earlier page, so the tempo area must differ from this image as well.
    const QImage before = grabShown("before_tempo");
    ASSERT_FALSE(before.isNull());

    // The tempo in the middle, the hint 70 above the bottom.
    const QRect tempo(240, 150, 800, 180);
    // Covers y 370 to 409, which leaves 70 rows free below it.
    const QRect hint(0, 480 - 70 - 40, 1280, 40);
    const auto probeShown = [&](const QImage& image, bool hintShown, const std::string& name) {
        EXPECT_TRUE(testing::not_uniform(image, tempo)) << name;
        EXPECT_TRUE(testing::holds(image, tempo, text_colour, 24)) << name;
        EXPECT_FALSE(testing::difference(before, image).intersected(tempo).isEmpty()) << name;
        // Comparing with hintShown checks both ways: the hint's colour must be found while it is
        // shown and must be absent once it has faded.
        EXPECT_EQ(testing::holds(image, hint, hint_colour, 16), hintShown) << name;
        EXPECT_EQ(testing::not_uniform(image, hint), hintShown) << name;
        // Nothing between the header and the tempo.
        EXPECT_FALSE(testing::not_uniform(image, QRect(0, 70, 1280, 60))) << name;
    };
    const std::string hintText = "Adjust the tempo using the encoder. Press Shift + Tempo to tap tempo.";

    // Taken before the press, so the measured time is never shorter than the hint's own. Taken
    // after the page had appeared, a slow wait could bring it under 2.5 s and fail a correct run.
    const auto pressed = std::chrono::steady_clock::now();
    press_shifted(metro_button);
    // The page number alone does not prove that its texts are up, so the wait also asks for three
    // of them: Done, the tempo and the hint.
    ASSERT_TRUE(testing::process_events_until([&] {
        QQuickWindow* window = testing::shown_window();
        return testing::shown_page() == Pages::TempoConfig && window != nullptr &&
               !testing::visible_items(window->contentItem(), "QQuickText").empty() &&
               testing::visible_texts(*window).size() >= 3;
    }));
    const QImage entered = grabShown("tempo");
    ASSERT_FALSE(entered.isNull());
    EXPECT_THAT(testing::visible_texts(*testing::shown_window()), ElementsAre("Done", "120.00", hintText));
    probeShown(entered, true, "tempo");

    // 2.5 s later the hint fades within 0.3 s; the tempo stays.
    EXPECT_TRUE(testing::process_events_until([&] {
        // Equality with the whole list means that the hint is gone and, at the same moment, Done
        // and the tempo are still there.
        return testing::visible_texts(*testing::shown_window()) == std::vector<std::string>{"Done", "120.00"};
    })) << "the hint gone";
    // Checks the lower bound alone; the length of the fade itself is not measured.
    EXPECT_GE(std::chrono::steady_clock::now() - pressed, 2500ms) << "not before 2.5 s";
    const QImage faded = grabShown("tempo_hint_faded");
    EXPECT_THAT(testing::visible_texts(*testing::shown_window()), ElementsAre("Done", "120.00"));
    probeShown(faded, false, "tempo_hint_faded");

    // Done leaves the page; the Tempo button again shows the hint anew.
    press(display_button_8);
    ASSERT_TRUE(testing::process_events_until([&] { return testing::shown_page() != Pages::TempoConfig; }));
    // Lets the page left to come to rest before the button is pressed again, so that the second
    // entry starts from a finished change.
    settle();
    press_shifted(metro_button);
    const QImage again = grabPage(Pages::TempoConfig, "tempo_again");
    ASSERT_FALSE(again.isNull());
    EXPECT_THAT(testing::visible_texts(*testing::shown_window()), ElementsAre("Done", "120.00", hintText));
    probeShown(again, true, "tempo_again");
}

TEST_F(Screen, TheSettingsButtonOpensTheSettingsPageWhoseGeneralTabShowsTheHardwareModelAndTheDeviceInformation)
{
    knownBoard();
    startApplication();
    ASSERT_TRUE(testing::process_events_until([] { return testing::thread_exists("MIDI"); }));
    press_shifted(midi_button);
    ASSERT_TRUE(testing::process_events_until([&] { return testing::shown_page() == Pages::Settings; }));
    SettingsModel& settings = *application->displayRenderer().deviceDisplayModel().settings();
    // Each press has to move the tab on by one, to 1, 2 and then 3, the General tab. Waiting in
    // between ties each step to its own press.
    for (int tab = 1; tab <= 3; ++tab) {
        press(display_button_2);
        ASSERT_TRUE(testing::process_events_until([&] { return settings.tab() == tab; }));
    }
    const QImage image = grabShown("settings_general");
    ASSERT_FALSE(image.isNull());
    // Searches the visible items alone, so nullptr means hidden or gone. The checks further down
    // use it to follow the tab's visibility.
    const auto generalTab = [&]() -> QQuickItem* {
        for (QQuickItem* item : testing::visible_items(testing::shown_window()->contentItem(), "QQuickItem")) {
            if (item->objectName() == "settingsTabGeneral") {
                return item;
            }
        }
        return nullptr;
    };
    // A QPointer turns null when its object is destroyed, which later tells a hidden tab from a
    // deleted one.
    QPointer<QQuickItem> general = generalTab();
    ASSERT_NE(general, nullptr);
    const auto texts = testing::visible_texts(*testing::shown_window());
    EXPECT_THAT(texts, Contains("Scroll"));

    // The headline over the model line, over the first encoder column.
    EXPECT_TRUE(testing::holds(image, QRect(19, 330, 440, 40), hint_colour, 16));
    EXPECT_TRUE(testing::holds(image, QRect(19, 370, 440, 40), text_colour, 24));
    // The device information at the right from y 84, the Scroll label over
    // the eighth encoder column; nothing between the header and the text.
    EXPECT_TRUE(testing::not_uniform(image, QRect(1280 - 13 - 772, 84, 753, 200)));
    EXPECT_TRUE(testing::holds(image, QRect(1280 - 13 - 772, 84, 753, 200), hint_colour, 16));
    EXPECT_TRUE(testing::holds(image, QRect(1120, 430, 110, 34), hint_colour, 16));
    EXPECT_FALSE(testing::not_uniform(image, QRect(0, 60, 1280, 20)));

    // The text is shorter than its view: a scroll request leaves it at the top.
    QQuickItem* view = nullptr;
    // Keeps the item found so far unless this one carries the name, so view stays nullptr if none
    // does.
    for (QQuickItem* item : testing::visible_items(general, "QQuickFlickable")) {
        view = item->objectName() == "deviceInformation" ? item : view;
    }
    ASSERT_NE(view, nullptr);
    settings.generalSettingsModel()->requestScroll(1.0F);
    settle();
    // contentY is the Flickable's scroll offset; 0 means that the first line is still at the top.
    EXPECT_EQ(view->property("contentY").toDouble(), 0.0);

    // Another tab hides the General tab; coming back shows the same one.
    press(display_button_1);
    ASSERT_TRUE(testing::process_events_until([&] { return settings.tab() == 2; }));
    ASSERT_TRUE(testing::process_events_until([&] { return generalTab() == nullptr; }));
    // Out of sight but not destroyed. Together with the pointer comparison at the end, this shows
    // that the tab is kept and not built afresh.
    ASSERT_FALSE(general.isNull());
    press(display_button_2);
    ASSERT_TRUE(testing::process_events_until([&] { return settings.tab() == 3; }));
    EXPECT_TRUE(testing::process_events_until([&] { return generalTab() != nullptr; }));
    EXPECT_EQ(generalTab(), general.data());
}

// The MIDI template pages with models filled and the page set through the
// display controller, as the display bridge does (the templates client's own
// road is the templates client's stand-in test).
TEST_F(Screen, TheMidiTemplatePagesShowTheTemplatesAndEveryTabOfTheEditor)
{
    knownBoard();
    startApplication();
    ASSERT_TRUE(testing::process_events_until([] { return testing::thread_exists("MIDI"); }));
    // The start-up shows its own first page, the MIDI page, after the MIDI
    // thread starts: the pages below come after it.
    ASSERT_TRUE(testing::process_events_until([] { return testing::shown_page() == Pages::MIDIParameter; }));
    settle();
    // The change may run after post() has returned. That is why the callers capture by value and
    // then wait for a page or a model value before they grab.
    const auto post = [&](std::function<void(DeviceDisplayModel&)> change) {
        application->displayController().updateDeviceModel(std::move(change));
    };
    const QColor surface02(0x18, 0x18, 0x18);
    const QColor surface03(0x21, 0x21, 0x21);

    midi_templates_view_state_model state;
    // The first row is selected while "Bass", the second, is the active template, so the highlight
    // and the dot fall on different rows and can be probed apart.
    state.selected_template = 0;
    post([state](DeviceDisplayModel& model) {
        odr::pmx::settings::settings_model_data settings;
        for (const char* name : {"Default", "Bass", "Lead"}) {
            settings.midi_templates.emplace_back().template_name = name;
        }
        settings.active_midi_template = "Bass";
        model.midiTemplateBrowser()->setTemplateList(settings);
        model.midiTemplateBrowser()->setViewState(state);
        model.setActivePage(Pages::midi_template_browser);
    });
    const QImage browser = grabPage(Pages::MidiTemplateBrowser, "midi_template_browser");
    ASSERT_FALSE(browser.isNull());
    EXPECT_THAT(testing::visible_texts(*testing::shown_window()), Contains("3 Templates"));
    // The browser's actions in the header; the active template's dot on the
    // second row, the highlight on the first.
    EXPECT_THAT(testing::visible_texts(*testing::shown_window()), Contains("Duplicate"));
    EXPECT_TRUE(testing::near(testing::colour_at(browser, 1260, 154), text_colour, 24));
    EXPECT_TRUE(testing::near(testing::colour_at(browser, 1260, 114), QColor(0x2f, 0x2f, 0x2f), 3));
    EXPECT_TRUE(testing::holds(browser, QRect(1113, 424, 159, 56), text_colour, 24));

    state.export_mode = true;
    // Counted from 0, so 2 marks the third template, "Lead".
    state.marked_templates = {2};
    post([state](DeviceDisplayModel& model) { model.midiTemplateBrowser()->setViewState(state); });
    // The page number stays the same here, so the wait has to watch the model's export mode
    // instead.
    ASSERT_TRUE(testing::process_events_until([&] {
        return application->displayRenderer().deviceDisplayModel().midiTemplateBrowser()->exportMode();
    }));
    const QImage exporting = grabShown("midi_template_browser_export");
    EXPECT_THAT(testing::visible_texts(*testing::shown_window()), Contains("Select templates to export to computer"));
    // No dot on the active row, the ticked box filled on the third.
    EXPECT_TRUE(testing::near(testing::colour_at(exporting, 1262, 154), black, 8));
    EXPECT_TRUE(testing::near(testing::colour_at(exporting, 1262, 190), text_colour, 24));

    post([](DeviceDisplayModel& model) {
        MidiTemplateEditorModel& editor = *model.midiTemplateEditor();
        // A template without assignments in place of the board's active one,
        // which the settings observer has shown.
        odr::pmx::settings::settings_model_data settings;
        auto& shown = settings.midi_templates.emplace_back();
        shown.template_name = "Studio Keys";
        // emplace() creates the optional set of buttons, and [0] then fills its first entry; no
        // knob is assigned, which is what the probes below rely on.
        shown.pages.emplace_back().buttons.emplace()[0] =
            midi_mappings::midi_template_button{{}, vq::symbol("White"), "Play", true};
        settings.active_midi_template = "Studio Keys";
        editor.setTemplateData(settings);
        buttons_and_knobs_view_state knob2;
        knob2.layer = ButtonsAndKnobsSelector::Knobs;
        knob2.control = 2;
        editor.buttonsAndKnobsSettingsModel()->setViewState(knob2);
        model.setActivePage(Pages::midi_template_editor);
    });
    const QImage buttons = grabPage(Pages::MidiTemplateEditor, "midi_template_editor_buttons_and_knobs");
    EXPECT_THAT(testing::visible_texts(*testing::shown_window()), Contains("Studio Keys"));
    // The selected empty knob: "+" on a filled circle; the next one a dial.
    EXPECT_TRUE(testing::near(testing::colour_at(buttons, 194 + 15, 268), surface03, 3));
    EXPECT_TRUE(testing::holds(buttons, QRect(194 + 40, 260, 16, 16), text_colour, 24));
    // A dial is drawn around an empty middle: the 96 x 96 square must hold something, while the 40
    // x 40 one inside it, 28 in from each side, must be a single colour.
    EXPECT_TRUE(testing::not_uniform(buttons, QRect(353, 220, 96, 96)));
    EXPECT_FALSE(testing::not_uniform(buttons, QRect(353 + 28, 248, 40, 40)));

    // For each tab, a point on a filled area and the colour expected there; the text below is
    // searched from the same x.
    const struct {
        MidiTemplateEditorModel::Tab tab;
        const char* name;
        QPoint filled;
        QColor fill;
    } tabs[] = {
        {MidiTemplateEditorModel::Tab::Pedals, "midi_template_editor_pedals", {278, 122}, surface02},
        {MidiTemplateEditorModel::Tab::TouchstripAndWheels, "midi_template_editor_touchstrip_wheels", {372, 122},
         surface02},
    };
    for (const auto& [tab, name, filled, fill] : tabs) {
        post([tab](DeviceDisplayModel& model) { model.midiTemplateEditor()->setTab(tab); });
        ASSERT_TRUE(testing::process_events_until([&] {
            return application->displayRenderer().deviceDisplayModel().midiTemplateEditor()->tab() == int(tab);
        }));
        const QImage image = grabShown(name);
        EXPECT_TRUE(testing::near(testing::colour_at(image, filled.x(), filled.y()), fill, 3)) << name;
        EXPECT_TRUE(testing::holds(image, QRect(filled.x(), 181, 170, 84), text_colour, 40)) << name;
    }

    post([](DeviceDisplayModel& model) {
        KeyzonesSettingsModel& keyzones = *model.midiTemplateEditor()->keyzonesSettingsModel();
        // Gives all white keys one known colour, so the three key probes below have a definite
        // value to meet.
        for (int key = 0; key < KeyzonesSettingsModel::whiteKeyCount; ++key) {
            keyzones.whiteKeys()->setColor(keyzones.whiteKeys()->index(key), Qt::white);
        }
        // Keys 60 to 72 span 12 semitones, one octave, and so do the names C3 and C4. The names
        // are set by hand here, next to the key numbers.
        keyzones.setSelectedKeys(60, 72);
        keyzones.currentAssignment()->setLowerKeyString(QStringLiteral("C3"));
        keyzones.currentAssignment()->setUpperKeyString(QStringLiteral("C4"));
        // Comes last in the change, so once the wait sees tab 3 the keys and names set before it
        // are in place too.
        model.midiTemplateEditor()->setTab(MidiTemplateEditorModel::Tab::Keyzones);
    });
    ASSERT_TRUE(testing::process_events_until([&] {
        return application->displayRenderer().deviceDisplayModel().midiTemplateEditor()->tab() == 3;
    }));
    const QImage keys = grabShown("midi_template_editor_keyzones");
    EXPECT_THAT(testing::visible_texts(*testing::shown_window()), Contains("Keyzone C3 - C4"));
    // Contains compares whole texts, so "Keyzone C3 - C4" does not satisfy this; the key's name
    // must appear as a text of its own.
    EXPECT_THAT(testing::visible_texts(*testing::shown_window()), Contains("C3"));
    EXPECT_TRUE(testing::near(testing::colour_at(keys, 42 + 6, 236), QColor(Qt::white), 8));
    EXPECT_TRUE(testing::near(testing::colour_at(keys, 598, 114), QColor(Qt::white), 16));
    EXPECT_TRUE(testing::near(testing::colour_at(keys, 729, 277), QColor(Qt::white), 16));
    post([](DeviceDisplayModel& model) {
        model.midiTemplateEditor()->keyzonesSettingsModel()->currentAssignment()->setDisabled(true);
    });
    ASSERT_TRUE(testing::process_events_until([&] {
        return application->displayRenderer()
            .deviceDisplayModel()
            .midiTemplateEditor()
            ->keyzonesSettingsModel()
            ->currentAssignment()
            ->isDisabled();
    }));
    const QImage disabled = grabShown("midi_template_editor_keyzones_disabled");
    // With the assignment disabled this strip has to be a single colour, with nothing drawn on it.
    EXPECT_FALSE(testing::not_uniform(disabled, QRect(640, 76, 608, 24)));

    post([](DeviceDisplayModel& model) { model.midiTemplateEditor()->setTab(MidiTemplateEditorModel::Tab::General); });
    ASSERT_TRUE(testing::process_events_until([&] {
        return application->displayRenderer().deviceDisplayModel().midiTemplateEditor()->tab() == 4;
    }));
    const QImage general = grabShown("midi_template_editor_general");
    EXPECT_THAT(testing::visible_texts(*testing::shown_window()), Contains("MIDI Template General Settings"));
    // The area is centred on x 640, since 200 + 880 / 2 = 640.
    EXPECT_TRUE(testing::holds(general, QRect(200, 120, 880, 120), text_colour, 24));
}

}  // namespace
}  // namespace vq::odr::renderer
