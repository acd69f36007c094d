#include "app/standin/phrase_player.hpp"

#include "app/application/renderer_application.hpp"
#include "app/standin/main_screen_screenshot.hpp"
#include "app/standin/simulated_board.hpp"
#include "app/testing/screen_probes.hpp"
#include "app/testing/waiting.hpp"
#include "base/os/testing/board_test.hpp"
#include "board/files/application_data_paths.hpp"

#include <QImage>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// A phrase of control and screenshot lines played in the renderer as the
// stand-in runs it, drawn on an X server (Xvfb): the buttons, the touch and
// the turn reach the settings and Fluxplay pages, and the pictures written
// by the screenshot lines (kept in the build folder) show them. Any warning
// Qt logs meanwhile fails the test.
namespace vq::odr::renderer::standin {
namespace {

using namespace std::chrono_literals;
using ::testing::IsEmpty;

const QColor bright(0xed, 0xed, 0xed);
const QColor mint(0x19, 0xe5, 0xa0);
const QColor blue(0x4d, 0x92, 0xfb);

class PhraseScreens : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        write_board_files();
        std::filesystem::create_directories(VQ_SCREENSHOT_FOLDER);
        // A board that has met an agent: no welcome page.
        std::ofstream(vq::stm32mp1::first_handshake_flag_path()) << '\n';
        simulated = std::make_unique<simulated_board>();
        application.emplace(chooseStartPath(vq::stm32mp1::check_firmware_versions()), argc, argv);
        ASSERT_TRUE(testing::process_events_until([] { return testing::thread_exists("MIDI"); }));
    }
    void TearDown() override
    {
        player.reset();
        application.reset();
        simulated.reset();
        EXPECT_THAT(qt.warnings(), IsEmpty());
    }

    // The file of a screenshot line, below this run's own board root (copies
    // of the test may run at once); read() keeps its picture in the build
    // folder.
    std::string shot(const std::string& name) { return board().root().string() + "/" + name + ".png"; }
    static QImage read(const std::string& file)
    {
        const QImage image = QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(testing::keep_png(image, VQ_SCREENSHOT_FOLDER, std::filesystem::path(file).stem().string()));
        return image;
    }
    void play(const std::string& text)
    {
        std::istringstream in(text);
        auto parsed = parse_phrase(in);
        ASSERT_TRUE(std::holds_alternative<std::vector<phrase_step>>(parsed))
            << std::get<phrase_error>(parsed).line << ": " << std::get<phrase_error>(parsed).reason;
        player = std::make_unique<phrase_player>(
            std::get<0>(std::move(parsed)), simulated->coprocessor(), application->fluxplayEngineModel(),
            [this](std::function<void()> job) { application->dispatchOnEventThread(std::move(job)); },
            [this](const std::string& file, std::function<void()> taken) {
                main_screen_screenshot::take(&*application, QString::fromStdString(file), std::move(taken));
            });
    }

    testing::qt_warning_record qt;
    std::unique_ptr<simulated_board> simulated;
    int argc = 1;
    char name[8] = "vq-tarn";
    char* argv[2] = {name, nullptr};
    std::optional<RendererApplication> application;
    std::unique_ptr<phrase_player> player;
};

TEST_F(PhraseScreens, ControlLinesReachThePagesAndScreenshotLinesDrawThem)
{
    const std::string hardware = shot("phrase_settings_hardware");
    const std::string keybed = shot("phrase_settings_keybed");
    const std::string touched = shot("phrase_settings_keybed_touched");
    const std::string arpeggiator = shot("phrase_fluxplay_arpeggiator");
    const std::string scale = shot("phrase_fluxplay_scale");
    // Settings is Shift with MIDI; screen button 2 the next tab. Play Assist
    // opens the Fluxplay page, screen button 1 its scale view, where encoder
    // 1 turns the root two steps up.
    play("0 press shift\n"
         "20 press midi\n"
         "40 release midi\n"
         "60 release shift\n"
         "600 screenshot " + hardware + "\n"
         "610 press display_button_2\n"
         "630 release display_button_2\n"
         "1200 screenshot " + keybed + "\n"
         "1210 touch encoder_1\n"
         "1800 screenshot " + touched + "\n"
         "1810 release encoder_1\n"
         "1820 press play_assist\n"
         "1840 release play_assist\n"
         "2400 screenshot " + arpeggiator + "\n"
         "2410 press display_button_1\n"
         "2420 release display_button_1\n"
         "2600 turn encoder_1 200\n"
         "3200 screenshot " + scale + "\n");
    ASSERT_TRUE(testing::process_events_until([&] { return std::filesystem::exists(scale); }, 60s));
    EXPECT_EQ(testing::on_event_thread(*application,
                                       [&] { return application->fluxplayEngineModel().data().scale_model.root_note; }),
              models::root_note::d);

    const QImage hardwareImage = read(hardware);
    const QImage keybedImage = read(keybed);
    const QImage touchedImage = read(touched);
    const QImage arpeggiatorImage = read(arpeggiator);
    const QImage scaleImage = read(scale);
    for (const QImage* image : {&hardwareImage, &keybedImage, &touchedImage, &arpeggiatorImage, &scaleImage}) {
        ASSERT_EQ(image->size(), QSize(1280, 480));
        EXPECT_TRUE(testing::not_uniform(*image, QRect(0, 54, 1280, 426)));
    }
    // Both tabs' headlines, centred above their rows, are other words.
    const QRect headline(500, 150, 280, 90);
    EXPECT_TRUE(testing::holds(hardwareImage, headline, bright, 24));
    EXPECT_TRUE(testing::holds(keybedImage, headline, bright, 24));
    EXPECT_TRUE(testing::difference(hardwareImage, keybedImage).intersects(headline));
    // The touched encoder's setting shows its value steps; nothing else changes.
    const QRect change = testing::difference(keybedImage, touchedImage);
    EXPECT_FALSE(change.isEmpty());
    EXPECT_TRUE(QRect(0, 272, 160, 208).contains(change)) << change.x() << "," << change.y() << " " << change.width()
                                                          << "x" << change.height();
    // The keyboard's own arpeggiator's controls in mint, its scale engine's
    // in blue.
    const QRect row(0, 272, 1280, 208);
    EXPECT_TRUE(testing::holds(arpeggiatorImage, row, mint, 24));
    EXPECT_FALSE(testing::holds(arpeggiatorImage, row, blue, 24));
    EXPECT_TRUE(testing::holds(scaleImage, row, blue, 24));
    EXPECT_FALSE(testing::holds(scaleImage, row, mint, 24));
    EXPECT_FALSE(testing::holds(keybedImage, row, mint, 24));
}

TEST_F(PhraseScreens, TheTemplatePagesAreReachedByTheirControls)
{
    // Shift with Browser shows the template browser, Edit its editor, whose
    // screen button 2 shows the next tab; screen button 8 leaves for the MIDI
    // page, and Rename on the browser shows the text entry.
    const std::vector<std::string> names{"phrase_template_browser", "phrase_editor_buttons_and_knobs",
                                         "phrase_editor_pedals",    "phrase_editor_touchstrip_and_wheels",
                                         "phrase_editor_keyzones",  "phrase_editor_general",
                                         "phrase_text_input_rename"};
    std::vector<std::string> files;
    for (const std::string& name : names) {
        files.push_back(shot(name));
    }
    std::string phrase = "0 press shift\n20 press browser\n40 release browser\n60 release shift\n"
                         "700 screenshot " + files[0] + "\n710 press display_button_2\n730 release display_button_2\n";
    int at = 1400;
    for (std::size_t tab = 1; tab < 6; ++tab, at += 700) {
        phrase += std::to_string(at) + " screenshot " + files[tab] + "\n";
        phrase += std::to_string(at + 10) + " press display_button_2\n" + std::to_string(at + 30) +
                  " release display_button_2\n";
    }
    phrase += std::to_string(at) + " press display_button_8\n" + std::to_string(at + 20) +
              " release display_button_8\n" + std::to_string(at + 100) + " press shift\n" +
              std::to_string(at + 120) + " press browser\n" + std::to_string(at + 140) + " release browser\n" +
              std::to_string(at + 160) + " release shift\n" + std::to_string(at + 200) +
              " press display_button_5\n" + std::to_string(at + 220) + " release display_button_5\n" +
              std::to_string(at + 900) + " screenshot " + files[6] + "\n";
    play(phrase);
    ASSERT_TRUE(testing::process_events_until([&] { return std::filesystem::exists(files.back()); }, 60s));

    std::vector<QImage> images;
    for (const std::string& file : files) {
        images.push_back(read(file));
        ASSERT_EQ(images.back().size(), QSize(1280, 480)) << file;
        EXPECT_TRUE(testing::not_uniform(images.back(), QRect(0, 54, 1280, 426))) << file;
    }
    // Every page is another picture below the button row.
    for (std::size_t i = 1; i < images.size(); ++i) {
        EXPECT_TRUE(testing::difference(images[i - 1], images[i]).intersects(QRect(0, 60, 1280, 420))) << files[i];
    }
    // The browser's one template in its highlighted row on the right; the
    // entry's name in large bright letters in the middle.
    EXPECT_TRUE(testing::holds(images[0], QRect(870, 96, 400, 36), bright, 24));
    EXPECT_FALSE(testing::holds(images[0], QRect(0, 250, 600, 150), bright, 24));
    EXPECT_TRUE(testing::holds(images[6], QRect(400, 130, 480, 60), bright, 24));
}

}  // namespace
}  // namespace vq::odr::renderer::standin
