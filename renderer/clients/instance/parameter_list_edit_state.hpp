#pragma once

#include <cstdint>
#include <optional>

// A parameter of the instance's parameter page being chosen from its list of
// values on the screen buttons. Event thread.
namespace vq::odr::renderer::pmx {

struct parameter_list_edit_state {
    // The page offers choosing a parameter's value from a list.
    bool offered = false;
    // A list edit waits to be started.
    bool pending = false;
    // A value is being chosen now.
    bool active = false;
    std::uint8_t entry_count = 0;
    // The entry of the parameter's current value, if it is in the list.
    std::optional<std::uint8_t> current_entry;
    // The first entry shown while the list is longer than the buttons.
    std::uint8_t window_position = 0;
};

}  // namespace vq::odr::renderer::pmx
