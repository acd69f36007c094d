#include "app/standin/phrase_controls.hpp"

#include <algorithm>

namespace vq::odr::renderer::standin {
namespace {

struct button_name {
    std::string_view name;
    std::uint8_t id;
};

// The renderer's button ids. Screen buttons 1 to 4 are buttons 20 to 23,
// screen buttons 5 to 8 buttons 16 to 19.
constexpr std::array<button_name, 34> buttons{{
    {"page_right", 0},        {"page_left", 1},         {"preset_previous", 2},   {"preset_next", 3},
    {"quantize", 4},          {"play_assist", 5},       {"midi", 6},              {"stop", 8},
    {"rec", 9},               {"play", 10},             {"loop", 11},             {"shift", 12},
    {"undo", 13},             {"automation", 14},       {"metro", 15},            {"display_button_1", 20},
    {"display_button_2", 21}, {"display_button_3", 22}, {"display_button_4", 23}, {"display_button_5", 16},
    {"display_button_6", 17}, {"display_button_7", 18}, {"display_button_8", 19}, {"joycoder_left", 24},
    {"joycoder_up", 26},      {"joycoder_down", 28},    {"joycoder_push", 29},    {"joycoder_right", 31},
    {"browser", 32},          {"plugin", 33},           {"daw", 34},              {"fixed_velocity", 64},
    {"transpose_down", 65},   {"transpose_up", 66},
}};

struct encoder_name {
    std::string_view name;
    named_encoder encoder;
};

constexpr std::array<encoder_name, 9> encoders{{
    {"encoder_1", {0, 40}},
    {"encoder_2", {1, 41}},
    {"encoder_3", {2, 42}},
    {"encoder_4", {3, 43}},
    {"encoder_5", {4, 44}},
    {"encoder_6", {5, 45}},
    {"encoder_7", {6, 46}},
    {"encoder_8", {7, 47}},
    {"joycoder", {joycoder_encoder, 30}},
}};

// Encoders 1 to 8 report positions 0 to 999; a change of more than half a
// turn would be read the other way round.
constexpr std::int32_t positions_a_turn = 1000;
constexpr std::int32_t largest_encoder_part = 250;
// The joycoder reports a 4-bit position, read as a change of -7 to 8.
constexpr std::int32_t joycoder_positions = 16;
constexpr std::int32_t largest_joycoder_part = 7;

// Bits `first` to `first + 8 * count - 1` of the held buttons, one byte each eight.
void append_buttons(phrase_input_reports::report& report, const std::array<bool, 72>& held, std::size_t first,
                    std::size_t count)
{
    for (std::size_t byte = 0; byte < count; ++byte) {
        std::uint8_t bits = 0;
        for (std::size_t bit = 0; bit < 8; ++bit) {
            bits |= static_cast<std::uint8_t>(held[first + 8 * byte + bit] ? 1U << bit : 0U);
        }
        report.push_back(bits);
    }
}

}  // namespace

std::optional<std::uint8_t> button_id(std::string_view name)
{
    const auto found = std::find_if(buttons.begin(), buttons.end(), [&](const button_name& b) { return b.name == name; });
    if (found == buttons.end()) {
        return std::nullopt;
    }
    return found->id;
}

std::optional<named_encoder> encoder_named(std::string_view name)
{
    const auto found =
        std::find_if(encoders.begin(), encoders.end(), [&](const encoder_name& e) { return e.name == name; });
    if (found == encoders.end()) {
        return std::nullopt;
    }
    return found->encoder;
}

// Report 0x01: buttons 0 to 39, then the joycoder's position.
phrase_input_reports::report phrase_input_reports::buttons_and_joycoder() const
{
    report bytes{0x01};
    append_buttons(bytes, held_, 0, 5);
    bytes.push_back(joycoder_);
    bytes.push_back(0);
    return bytes;
}

// Report 0x02 up to the encoders: their touches (buttons 40 to 47), then
// their positions, 16 bits each. The pedals after them are left alone.
phrase_input_reports::report phrase_input_reports::touches_and_encoders() const
{
    report bytes{0x02};
    append_buttons(bytes, held_, 40, 1);
    for (const std::uint16_t position : positions_) {
        bytes.push_back(static_cast<std::uint8_t>(position & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(position >> 8));
    }
    return bytes;
}

// Report 0x03 up to buttons 64 to 71; the touch strip after them is left alone.
phrase_input_reports::report phrase_input_reports::lower_buttons() const
{
    report bytes{0x03};
    append_buttons(bytes, held_, 64, 1);
    return bytes;
}

phrase_input_reports::report phrase_input_reports::button(const phrase_button& button)
{
    held_.at(button.id) = button.held;
    if (button.id < 40) {
        return buttons_and_joycoder();
    }
    if (button.id < 48) {
        return touches_and_encoders();
    }
    return lower_buttons();
}

std::vector<phrase_input_reports::report> phrase_input_reports::turn(const phrase_turn& turn)
{
    const bool joycoder = turn.encoder == joycoder_encoder;
    const std::int32_t largest = joycoder ? largest_joycoder_part : largest_encoder_part;
    std::vector<report> reports{joycoder ? buttons_and_joycoder() : touches_and_encoders()};
    for (std::int32_t left = turn.steps; left != 0;) {
        const std::int32_t part = std::clamp(left, -largest, largest);
        left -= part;
        if (joycoder) {
            joycoder_ = static_cast<std::uint8_t>((joycoder_ + part + joycoder_positions) % joycoder_positions);
            reports.push_back(buttons_and_joycoder());
        } else {
            std::uint16_t& position = positions_.at(turn.encoder);
            position = static_cast<std::uint16_t>((position + part + positions_a_turn) % positions_a_turn);
            reports.push_back(touches_and_encoders());
        }
    }
    return reports;
}

}  // namespace vq::odr::renderer::standin
