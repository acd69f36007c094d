#pragma once

#include <cstdint>

namespace VQ::Kestrel2 {

// The command of a pedal calibration step in configuration report 0xF4:
// 1 pedal up, 2 and 3 pedal down, 16, 21 (done) and 22 as the firmware knows them.
using CalibrationCommand = std::uint32_t;

}  // namespace VQ::Kestrel2
