#pragma once

#include <array>
#include <cstdint>
#include <optional>

// The state of the DAW that the DAW control client keeps from the DAW's
// messages, as its delegate lights it. Event thread.
namespace vq::odr::renderer {

struct genericdaw_state_model {
    // What a screen button does in the DAW: its type and three on/off flags.
    struct button_function {
        std::uint8_t type = 0;
        std::array<bool, 3> flags{};
    };
    // A previous and a next step of one direction of the 4-D encoder.
    struct navigation_pair {
        bool previous = false;
        bool next = false;
    };

    bool playing = false;
    bool recording = false;
    bool stopped = false;
    bool metronome = false;
    bool loop = false;
    bool count_in = false;
    // 0 off, 1 available, 2 active.
    std::uint8_t tempo = 0;

    bool can_undo = false;
    bool can_redo = false;
    bool can_quantize = false;
    bool automation = false;

    std::array<std::optional<button_function>, 8> buttons{};

    bool can_page_previous = false;
    bool can_page_next = false;
    // The DAW's parameter pages of the plug-in page (page state 2).
    std::uint32_t parameter_page = 0;
    std::uint32_t parameter_page_count = 0;
    bool has_filled_slot = false;
    bool has_previous_plugin = false;
    bool has_next_plugin = false;

    navigation_pair navigation_a;
    navigation_pair navigation_b;
    // Pair B is the horizontal one.
    bool orientation = false;
};

}  // namespace vq::odr::renderer
