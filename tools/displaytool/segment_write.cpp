#include "displaytool/segment_write.hpp"

#include "displaytool/frame_report.hpp"
#include "kestrel2/displays/generic_hid.hpp"
#include "kestrel2/segment/led_display_image.hpp"
#include "kestrel2/timestamp.hpp"

#include <algorithm>
#include <fstream>
#include <iostream>

namespace displaytool {

namespace {

using VQ::Kestrel2::LEDDisplayImage;
using Image = std::array<std::uint8_t, LEDDisplayImage::kSize>;

constexpr std::size_t kCellSize = 2;
constexpr std::size_t kPlaneSize = LEDDisplayImage::kSize / 3;
constexpr std::size_t kFirstText = kPlaneSize;
constexpr std::size_t kSecondText = 2 * kPlaneSize;

void rotateCells(Image& image, std::size_t plane, char direction)
{
    const auto begin = image.begin() + std::ptrdiff_t(plane);
    const auto end = begin + std::ptrdiff_t(kPlaneSize);
    std::rotate(begin, direction == 'l' ? begin + kCellSize : end - kCellSize, end);
}

void change(Image& image, char direction)
{
    if (direction == 'l' || direction == 'r') {
        rotateCells(image, kFirstText, direction);
        rotateCells(image, kSecondText, direction);
    } else {
        std::swap_ranges(image.begin() + kFirstText, image.begin() + kSecondText, image.begin() + kSecondText);
    }
}

// What LEDDisplayImage::send does, for an image the animation changed.
bool send(Image const& image, VQ::Kestrel2::Display::GenericHID& display)
{
    return display.sendRawRegion(image.data(), LEDDisplayImage::kSize, 0, 0, display.info().width(),
                          display.info().height());
}

}  // namespace

bool writeSegmentText(Options const& options, VQ::Kestrel2::Display::GenericHID& display)
{
    std::ifstream file(options.fileName);
    if (!file)
        return false;
    LEDDisplayImage image;
    image.clear();
    image.read(file);
    bool sent = image.send(display);
    if (!options.direction)
        return sent;
    Image frame = image.bytes();
    const auto start = VQ::Kestrel2::Timestamp::now();
    for (std::uint32_t i = 0; i < options.value; ++i) {
        change(frame, options.direction);
        sent &= send(frame, display);
    }
    frameReport(std::cout, options.value, VQ::Kestrel2::Timestamp::now() - start);
    return sent;
}

}  // namespace displaytool
