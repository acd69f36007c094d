#pragma once

#include "displaytool/options.hpp"

namespace VQ::Kestrel2::Display {
class GenericHID;
}

namespace displaytool {

// Writes the picture file of the options to the display, at its top-left
// corner and cut to its size, or animates it `value` steps in `direction`
// and prints the frame report. False when the picture could not be read or
// not all of it reached the display.
bool writePicture(Options const& options, VQ::Kestrel2::Display::GenericHID& display);

}  // namespace displaytool
