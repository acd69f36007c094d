#pragma once

#include <cstdint>
#include <variant>

// The edits that the play-assist page's controls make of the on-device
// engines' settings.
namespace vq::odr::renderer {

// Which engine page has the focus (0 arpeggiator, 1 scale) and which
// arpeggiator parameter page shows.
struct play_assist_view_state {
    std::uint8_t focused_page = 0;
    std::uint8_t arpeggiator_page = 0;
};

// A switch, an encoder step (its sign counts) or a chosen number.
using play_assist_edit_value = std::variant<bool, float, std::int32_t>;

// One parameter of the scale engine or the arpeggiator and its new value.
struct play_assist_parameter_edit {
    std::uint8_t parameter = 0;
    play_assist_edit_value value;
};

}  // namespace vq::odr::renderer
