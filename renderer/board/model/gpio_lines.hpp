#pragma once

#include <span>

// Reading GPIO input lines of the board. The real side talks to the kernel's
// GPIO character devices through libgpiod (gpio_lines_libgpiod.cpp); the
// stand-in side (gpio_lines_stand_in.hpp) answers from a script, so that no
// test reads the GPIO chips of the machine it runs on.
namespace vq::stm32mp1 {

// How far a read of GPIO lines got.
enum class gpio_read_status {
    ok,                 // every value was read
    no_chip,            // no chip with that name
    lines_unavailable,  // the lines could not be obtained from the chip
    request_failed,     // the lines could not be requested as inputs
    read_failed,        // the values could not be read
};

class gpio_line_reader {
public:
    virtual ~gpio_line_reader() = default;

    // Reads the lines at `offsets` of the chip named `chip` as plain inputs
    // (no bias of its own), one value (0 or 1) per offset into `values`, which
    // holds at least as many entries. The lines are held only during the call.
    virtual gpio_read_status read_inputs(const char* chip, std::span<const unsigned> offsets,
                                         std::span<int> values) = 0;
};

// The process-wide reader: libgpiod unless a test installed the stand-in.
gpio_line_reader& gpio_lines();

namespace detail {
// Installs another reader; nullptr restores libgpiod. Only the stand-in calls this.
void install_gpio_line_reader(gpio_line_reader* reader);
}  // namespace detail

}  // namespace vq::stm32mp1
