#include "app/main/tests/standin_process.hpp"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <stdlib.h>
#include <unistd.h>

// vq-tarn-standin on a display (Xvfb) with VQ_STANDIN_SCREENSHOT: the first
// boot's welcome page is written to the file, the board's serial in its five
// boxes.
namespace {

using namespace std::chrono_literals;
using vq::odr::renderer::testing::standin_process;

TEST(StandinScreenshot, TheWelcomePageOfAFirstBootIsWrittenOnceShown)
{
    // Written in a folder of this run's own (copies of the test may run at
    // once), then kept in the build folder for a look.
    char folder[] = "/tmp/vq-standin-screenshot-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/screenshot.png";
    standin_process program({}, {}, file);
    ASSERT_TRUE(program.started());
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    ASSERT_TRUE(program.wait_for("), screen in a window (xcb)", deadline)) << program.output;
    ASSERT_TRUE(program.wait_for("vq-tarn-standin: screenshot written to " + file, deadline)) << program.output;
    const int status = program.terminate(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << program.output;

    const QImage image = QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
    const std::string kept = std::string(VQ_STANDIN_SCREENSHOT_FILE) + "." + std::to_string(::getpid());
    std::filesystem::copy_file(file, kept, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(kept, VQ_STANDIN_SCREENSHOT_FILE);
    std::filesystem::remove_all(folder);
    ASSERT_EQ(image.size(), QSize(1280, 480));
    // Five boxes of 160 x 64 from (64, 122), 16 apart, with text in their
    // middle; black between them and around.
    const QColor box(0x21, 0x21, 0x21);
    for (int i = 0; i < 5; ++i) {
        const int left = 64 + i * 176;
        EXPECT_EQ(image.pixelColor(left + 6, 128), box) << i;
        EXPECT_EQ(image.pixelColor(left + 153, 179), box) << i;
        EXPECT_EQ(image.pixelColor(left + 168, 154), QColor(Qt::black)) << i;
        bool written = false;
        for (int x = left + 30; x < left + 130 && !written; ++x) {
            written = image.pixelColor(x, 154).lightness() > 128;
        }
        EXPECT_TRUE(written) << i;
    }
    EXPECT_EQ(image.pixelColor(640, 30), QColor(Qt::black));
    // The headline's light text in the lower half.
    bool headline = false;
    for (int x = 64; x < 800 && !headline; x += 2) {
        for (int y = 300; y < 345 && !headline; ++y) {
            headline = image.pixelColor(x, y).lightness() > 200;
        }
    }
    EXPECT_TRUE(headline);
}

}  // namespace
