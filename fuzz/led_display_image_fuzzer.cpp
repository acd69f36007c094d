// Reads the input as the three lines of a segment LED display image
// (indicators, the text of each display) into an image that already holds
// the seed text, then sets characters and indicators at the coordinates the
// input's first bytes give, in and out of range. Every sanitizer report is a
// finding.

#include "kestrel2/segment/led_display_image.hpp"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size > 65536)
        return -1;
    VQ::Kestrel2::LEDDisplayImage image;
    std::istringstream seed("[12:_3]\nTEMPO._120\nA.B.C.D.E.F.G.H.\n");
    image.read(seed);
    std::istringstream in(std::string(reinterpret_cast<char const*>(data), size));
    image.read(in);
    for (std::size_t i = 0; i + 3 < size && i < 64; i += 4) {
        image.setCharacter(data[i] % 3, data[i + 1] % 12, data[i + 2] % 10, char(data[i + 3]));
        image.setIndicator(data[i + 1] % 12, data[i + 2] % 12, data[i + 3]);
    }
    static volatile std::uint8_t sink;
    sink = image.bytes()[VQ::Kestrel2::LEDDisplayImage::kSize - 1];
    return 0;
}
