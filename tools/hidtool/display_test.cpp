#include "hidtool/display_test.hpp"

#include "kestrel2/timestamp.hpp"

#include <chrono>
#include <thread>

namespace hidtool {

namespace {

using namespace std::chrono_literals;
using VQ::GP::Rect;

constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr int kMeasuredFrames = 1000;
constexpr std::int32_t kSquareSize = 4;

struct Pattern {
    std::int32_t width;
    std::int32_t height;
    char const* rows[4];
};

constexpr Pattern kPatterns[] = {
    {2, 2, {"XX", "__"}},                      // horizontal lines
    {2, 2, {"X_", "X_"}},                      // vertical lines
    {2, 2, {"X_", "_X"}},                      // checkerboard
    {4, 4, {"XXXX", "XXXX", "____", "____"}},  // double horizontal lines
    {4, 4, {"XX__", "XX__", "XX__", "XX__"}},  // double vertical lines
    {4, 4, {"XX__", "XX__", "__XX", "__XX"}},  // double checkerboard
    {3, 3, {"X__", "_X_", "__X"}},             // falling diagonals
    {3, 3, {"__X", "_X_", "X__"}},             // rising diagonals
};

Rect shrunk(Rect const& rect)
{
    return {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
}

Rect moved(Rect const& rect, std::int32_t by)
{
    return {rect.left + by, rect.top + by, rect.right + by, rect.bottom + by};
}

}  // namespace

DisplayTest::DisplayTest(std::int32_t width, std::int32_t height, Update update, std::ostream& out)
    : width_(width), height_(height), update_(std::move(update)), out_(out), area_{0, 0, width, height}
{
    canvas_.setSize(width, height, true);
}

void DisplayTest::run()
{
    fill(kWhite);
    update(area_);
    blinkAndCross();
    showPatterns();
    measureFrameRate();
    linesAndSquares();
    std::this_thread::sleep_for(1s);
    fill(kWhite);
    update(area_);
}

void DisplayTest::fill(std::uint32_t colour)
{
    canvas_.fillRect(0, 0, width_, height_, colour);
}

void DisplayTest::update(Rect const& rect)
{
    update_(canvas_, rect);
}

void DisplayTest::blinkAndCross()
{
    fill(kBlack);
    update(area_);
    std::this_thread::sleep_for(1s);
    fill(kWhite);
    canvas_.drawLine(0, 0, width_, height_, kBlack);
    update(area_);
    std::this_thread::sleep_for(1s);
    canvas_.drawLine(0, height_, width_, 0, kBlack);
    update(area_);
    std::this_thread::sleep_for(1s);
}

void DisplayTest::showPatterns()
{
    fill(kWhite);
    update(area_);
    std::this_thread::sleep_for(1s);
    for (Pattern const& pattern : kPatterns)
        showPattern(pattern.rows, pattern.width, pattern.height);
}

void DisplayTest::showPattern(char const* const* rows, std::int32_t width, std::int32_t height)
{
    for (std::int32_t y = 0; y < height_; ++y)
        for (std::int32_t x = 0; x < width_; ++x)
            canvas_.setPixel(x, y, rows[y % height][x % width] == '_' ? kBlack : kWhite);
    update(area_);
    std::this_thread::sleep_for(2s);
}

void DisplayTest::measureFrameRate()
{
    fill(kWhite);
    const auto start = VQ::Kestrel2::Timestamp::now();
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::uint32_t colour = kBlack;
    for (int frame = 0; frame < kMeasuredFrames; ++frame) {
        canvas_.drawLine(0, b, width_, a, colour);
        if (a < height_ - 1) {
            ++a;
        } else if (b < height_ - 1) {
            ++b;
        } else {
            colour = colour == kBlack ? kWhite : kBlack;
            a = 0;
            b = 0;
        }
        update(area_);
    }
    const auto took = VQ::Kestrel2::Timestamp::now() - start;
    out_ << "1000 frames took " << took.asString(VQ::Kestrel2::Timestamp::eFormatHoursMinutesSeconds, 3) << " ("
         << kMeasuredFrames / took.asSeconds() << " frames per second)" << std::endl;
    fill(kWhite);
    update(area_);
}

void DisplayTest::updateShrinking()
{
    Rect rect = area_;
    do {
        update(rect);
        std::this_thread::sleep_for(100ms);
        rect = shrunk(rect);
    } while (rect.right > rect.left && rect.bottom > rect.top);
}

void DisplayTest::linesAndSquares()
{
    fill(kWhite);
    std::int32_t gap = 2;
    for (std::int32_t y = 0; y < height_; y += gap++)
        canvas_.drawLine(0, y, width_, y, kBlack);
    updateShrinking();

    // The gap goes on from where the horizontal lines left it.
    fill(kWhite);
    for (std::int32_t x = 0; x < width_; x += gap++)
        canvas_.drawLine(x, 0, x, height_, kBlack);
    updateShrinking();

    if (area_.right >= kSquareSize) {
        for (Rect square{0, 0, kSquareSize, kSquareSize}; square.right <= area_.right && square.bottom <= area_.bottom;
             square = moved(square, 1)) {
            canvas_.fillRect(square.left, square.top, kSquareSize, kSquareSize, kBlack);
            update(square);
            std::this_thread::sleep_for(100ms);
        }
    }
    Rect square{width_ - kSquareSize, height_ - kSquareSize, width_, height_};
    if (square.left >= area_.left) {
        for (; square.left >= area_.left && square.top >= area_.top; square = moved(square, -1)) {
            canvas_.fillRect(square.left, square.top, kSquareSize, kSquareSize, kBlack);
            update(square);
            std::this_thread::sleep_for(100ms);
        }
    }
}

}  // namespace hidtool
