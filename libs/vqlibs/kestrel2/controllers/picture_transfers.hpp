#pragma once

#include "gp/geometry/rect.hpp"
#include "kestrel2/display/data_format.hpp"

#include <cstdint>

namespace VQ::UIA {
class Picture;
}

namespace VQ::Kestrel2 {
class Controller;
}

// The picture transfers of the model controllers: a rectangle of a picture
// becomes one display data message to the hardware service. Each returns
// false, sending nothing, when the controller is not connected or may not
// output, or when the rectangle does not lie in the picture; otherwise true
// only when the send succeeded and the service answered 'true'.
namespace VQ::Kestrel2::PictureTransfers {

// Colour displays: a pixel-transfer header, the run-length coded pixels
// (only what differs from `previous`, when given) and an end of update.
// Without a rectangle the whole `area` goes out.
bool sendColor(Controller& controller, std::uint32_t display, Display::DataFormat format,
               const UIA::Picture& picture, const GP::Rect* rect, const UIA::Picture* previous,
               const GP::Rect& area);

// The 800 x 480 display evaluation board: as sendColor, complete, to the
// target of every display, ending with the end of update of display 0.
bool sendEvalBoard(Controller& controller, std::uint32_t display, Display::DataFormat format,
                   const UIA::Picture& picture, const GP::Rect* rect);

// One mono display of 128 x `height` (32 or 64) in MONO-C columns.
bool sendMonoColumns(Controller& controller, int height, const UIA::Picture& picture, unsigned channel,
                     const GP::Rect* rect);

// Two mono 256 x 64 displays showing the halves of one 512-pixel-wide
// picture in MONO-R rows; display 1 is the right half.
bool sendMonoHalves(Controller& controller, std::uint32_t display, const UIA::Picture& picture, unsigned channel,
                    const GP::Rect* rect);

}  // namespace VQ::Kestrel2::PictureTransfers
