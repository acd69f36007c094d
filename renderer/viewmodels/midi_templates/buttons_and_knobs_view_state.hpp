#pragma once

#include <cstdint>
#include <optional>

// The MIDI template editor's selection on the Buttons & Knobs tab, nine bytes
// as the editor's view state holds them.
namespace vq::odr::renderer {

struct buttons_and_knobs_view_state {
    // A button's property page: 0 MIDI, 1 colour.
    std::uint8_t property_page = 0;
    std::uint8_t property_page_count = 0;
    std::uint8_t template_page = 0;
    std::uint8_t template_page_count = 0;
    // 0 the buttons, 1 the knobs.
    std::uint8_t layer = 0;
    // 1 to 8.
    std::uint8_t control = 1;
    // The 1-based number of the page being moved, while it moves.
    std::optional<std::uint8_t> moved_from;
    bool delete_dialog = false;

    friend bool operator==(const buttons_and_knobs_view_state&, const buttons_and_knobs_view_state&) = default;
};

}  // namespace vq::odr::renderer
