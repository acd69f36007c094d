#pragma once

#include <array>
#include <cstdint>

// The page of the active MIDI template that the standalone MIDI client
// plays: its eight buttons and where the page lies among the template's
// pages. Event thread.
namespace vq::odr::renderer::pmx {

struct template_page_state {
    struct button {
        bool assigned = false;
        bool on = false;
    };

    std::array<button, 8> buttons{};
    std::uint8_t page_index = 0;
    std::uint8_t page_count = 0;
};

}  // namespace vq::odr::renderer::pmx
