#pragma once

#include "displaytool/options.hpp"

namespace VQ::Kestrel2::Display {
class GenericHID;
}

namespace displaytool {

// Writes the segment-display text file of the options to a segment display
// (data format Custom) and, with a direction, animates it `value` steps:
// `l` and `r` rotate the characters of both displays by one cell, `u` and
// `d` exchange the two displays; indicators and decimal points stay. False
// when the file could not be read or not all of it reached the display.
bool writeSegmentText(Options const& options, VQ::Kestrel2::Display::GenericHID& display);

}  // namespace displaytool
