#pragma once

#include "gp/geometry/rect.hpp"
#include "uia/picture.hpp"

#include <cstdint>
#include <functional>
#include <ostream>

namespace hidtool {

// The visual sequence of the display test on one display, drawn into a
// picture of the display's size; `update` sends a rectangle of it to the
// display (its outcome does not matter). A person watches the display; only
// the measured frame rate is printed.
class DisplayTest {
public:
    using Update = std::function<void(VQ::UIA::Picture const&, VQ::GP::Rect const&)>;

    DisplayTest(std::int32_t width, std::int32_t height, Update update, std::ostream& out);

    // Every step in order, framed by a white screen.
    void run();

    void blinkAndCross();
    void showPatterns();
    void measureFrameRate();
    void linesAndSquares();

private:
    // `rows` of 'X' (white) and '_' (black), repeated over the whole area.
    void showPattern(char const* const* rows, std::int32_t width, std::int32_t height);
    void fill(std::uint32_t colour);
    void update(VQ::GP::Rect const& rect);
    void updateShrinking();

    std::int32_t width_;
    std::int32_t height_;
    Update update_;
    std::ostream& out_;
    VQ::GP::Rect area_;
    VQ::UIA::Picture canvas_;
};

}  // namespace hidtool
