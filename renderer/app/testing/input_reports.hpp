#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

// Input reports as the coprocessor simulator sends them to the renderer.
namespace vq::odr::renderer::testing {

// Report 0x01 with the buttons 0 to 39 held, one bit each.
inline std::vector<std::uint8_t> held_buttons_report(std::initializer_list<unsigned> held)
{
    std::vector<std::uint8_t> report{0x01, 0, 0, 0, 0, 0, 0, 0};
    for (const unsigned button : held) {
        report[1 + button / 8] |= static_cast<std::uint8_t>(1U << (button % 8));
    }
    return report;
}

}  // namespace vq::odr::renderer::testing
