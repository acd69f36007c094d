#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The keyboard's controls as phrase lines name them, and the HID input
// reports by which the coprocessor tells the renderer about them. Buttons
// are named as the renderer names them (page_right, shift, play_assist,
// display_button_1 ... display_button_8, joycoder_push, transpose_up ...);
// the encoders are encoder_1 ... encoder_8 and the joycoder. Touching an
// encoder holds its touch button.
namespace vq::odr::renderer::standin {

// A button, or an encoder's touch, held or let go.
struct phrase_button {
    std::uint8_t id = 0;
    bool held = false;

    bool operator==(const phrase_button&) const = default;
};

// An encoder turned by `steps` of its position: encoders 1 to 8 count 1000
// a turn, the joycoder one a detent. Negative steps turn it down.
struct phrase_turn {
    // 0 to 7 for encoders 1 to 8, or joycoder_encoder.
    std::uint8_t encoder = 0;
    std::int32_t steps = 0;

    bool operator==(const phrase_turn&) const = default;
};

inline constexpr std::uint8_t joycoder_encoder = 8;
// The most steps one line turns.
inline constexpr std::int32_t max_turn_steps = 10000;

// The id of the button of that name.
std::optional<std::uint8_t> button_id(std::string_view name);
// The encoder of that name, and the button that its touch holds.
struct named_encoder {
    std::uint8_t encoder = 0;
    std::uint8_t touch_id = 0;
};
std::optional<named_encoder> encoder_named(std::string_view name);

// What the coprocessor reports: every button held and every encoder's
// position, all let go and at 0 at first, as the simulator's first reports.
class phrase_input_reports {
public:
    using report = std::vector<std::uint8_t>;

    // The report that holds or lets go the button, the others as they are.
    report button(const phrase_button& button);
    // The reports that turn the encoder: first where the encoders stand (a
    // renderer that has read none yet starts from there), then the turn in
    // parts small enough that each is read in its direction.
    std::vector<report> turn(const phrase_turn& turn);

private:
    report buttons_and_joycoder() const;
    report touches_and_encoders() const;
    report lower_buttons() const;

    std::array<bool, 72> held_{};
    std::array<std::uint16_t, 8> positions_{};
    std::uint8_t joycoder_ = 0;
};

}  // namespace vq::odr::renderer::standin
