/*
 * Turns button, encoder and touch events into at most one play-assist action, depending on Shift,
 * the view shown, the page and the engine modes. Screen buttons pass through general rules first;
 * what those leave unanswered goes to the rules of the current view and then, for the arpeggiator,
 * of its page. Encoders for stepped parameters share an array of quantizers: a touch loads the
 * engine's current value into one, and later turns step from there. Nothing here changes an
 * engine's parameters: the caller gets the action and the engines' state is read back through
 * virtual methods. refresh_quantizers sets the ranges and has to run again when modes or value
 * counts change.
 */
#include "device/play_assist/common_play_assist_filter.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace vq::odr::renderer {
namespace {

using scale = scale_engine_parameter;
using arp = arp_engine_parameter;

// The parameters of quantizers 1 to 19.
constexpr std::array<std::uint8_t, abstract_common_play_assist_filter::quantizer_count> quantizer_parameters{
    static_cast<std::uint8_t>(scale::rootnote_selected),
    static_cast<std::uint8_t>(scale::scale_bank_selected),
    static_cast<std::uint8_t>(scale::scale_type_selected),
    static_cast<std::uint8_t>(scale::key_mapping_selected),
    static_cast<std::uint8_t>(scale::scale_mode_selected),
    static_cast<std::uint8_t>(scale::type_selected),
    static_cast<std::uint8_t>(scale::position_selected),
    static_cast<std::uint8_t>(arp::engine_mode),
    static_cast<std::uint8_t>(arp::arp_rate_selected),
    static_cast<std::uint8_t>(arp::note_repeat_rate_selected),
    static_cast<std::uint8_t>(arp::arp_type_selected),
    static_cast<std::uint8_t>(arp::arp_sequence_selected),
    static_cast<std::uint8_t>(arp::arp_octaves_selected),
    static_cast<std::uint8_t>(arp::arp_retrigger_selected),
    static_cast<std::uint8_t>(arp::arp_repeat_selected),
    static_cast<std::uint8_t>(arp::arp_offset_selected),
    static_cast<std::uint8_t>(arp::arp_inversion_selected),
    static_cast<std::uint8_t>(arp::arp_min_key_change),
    static_cast<std::uint8_t>(arp::arp_max_key_change),
};

// Quantizer numbers start at 1 and must follow the order of the table above: number 5 is its entry
// at index 4. Moving a table entry means changing these and the plain numbers used in the rules
// below.
constexpr std::size_t scale_mode_quantizer = 5;
constexpr std::size_t engine_mode_quantizer = 8;
constexpr std::size_t min_key_quantizer = 18;
constexpr std::size_t max_key_quantizer = 19;

constexpr std::uint8_t scale_view = 1;
constexpr std::uint8_t arpeggiator_view = 0;
constexpr std::uint8_t arpeggiator_mode = 0;
constexpr std::uint8_t note_repeat_mode = 1;
constexpr std::uint8_t scale_mode_scale = 0;
constexpr std::uint8_t scale_mode_harmonizer = 1;
constexpr std::uint8_t scale_mode_chord_set = 2;
// Only a host's engines have it; its encoders are the chord set's.
constexpr std::uint8_t scale_mode_user_chord = 3;

// Continuous parameters move by the encoder's delta, scaled.
constexpr float continuous_factor = 40.0F;

// Sets a wide upper limit that refresh_quantizers later narrows. The engine mode is the exception:
// its limit of 1 is final, since a refresh loads its value but leaves its range alone. The two key
// quantizers, 18 and 19, use the fine accumulator.
parameter_quantizer make_quantizer(std::size_t number)
{
    erp_delta_accumulator accumulator =
        number >= min_key_quantizer ? erp_delta_accumulator::fine(0, 0) : erp_delta_accumulator::coarse(0, 0);
    accumulator.max_index = number == engine_mode_quantizer ? 1 : std::numeric_limits<std::int32_t>::max();
    return {quantizer_parameters[number - 1], accumulator};
}

play_assist_action view(std::uint8_t focus, std::uint8_t page)
{
    return models::fluxplay_device_owned_viewstate{static_cast<models::fluxplay_focus_engine>(focus), page};
}

std::int32_t clamp_into(std::int32_t value, const erp_delta_accumulator& accumulator)
{
    // std::clamp needs min_index <= max_index, so callers must set a valid range before they call
    // this.
    return std::clamp(value, accumulator.min_index, accumulator.max_index);
}

}  // namespace

abstract_common_play_assist_filter::abstract_common_play_assist_filter(
    std::shared_ptr<models::global_play_assist_model> global)
    : global_(std::move(global))
{
    // The ranges can't be read here, because the virtual methods of the derived class are not
    // available during construction. Until the first refresh_quantizers call, most quantizers have
    // no useful upper limit.
    for (std::size_t number = 1; number <= quantizer_count; ++number) {
        quantizer_at(number) = make_quantizer(number);
    }
}

std::optional<play_assist_action> abstract_common_play_assist_filter::handle_event(const client_action& event)
{
    if (const auto* button = std::get_if<client_actions::display_button>(&event)) {
        // An empty answer does not end the handling: Shift with button 7 or 8 may set the focus
        // and still go on to the view's rules, which ignore screen buttons while Shift is held.
        if (auto action = general_rules(*button)) {
            return action;
        }
    }
    // A focus other than 0 counts as the scale view, and below a page other than 0 counts as page
    // 1.
    if (view_focus() != arpeggiator_view) {
        return scale_view_rules(event);
    }
    if (auto action = arpeggiator_view_rules(event)) {
        return action;
    }
    return arp_page() == 0 ? page_0_rules(event) : page_1_rules(event);
}

std::optional<play_assist_action> abstract_common_play_assist_filter::general_rules(
    const client_actions::display_button& button)
{
    if (!button.pressed) {
        return std::nullopt;
    }
    const bool shift = is_shift_pressed();
    switch (button.button) {
    case 1:
        // The first press without Shift brings up the scale view; a press while it is shown, or
        // with Shift from either view, toggles the engine. Button 2 does the same for the
        // arpeggiator.
        if (!shift && view_focus() != scale_view) {
            return view(scale_view, 0);
        }
        return scale_engine_change{scale::enabled, scale_value(scale::enabled) == 0};
    case 2:
        if (!shift && view_focus() != arpeggiator_view) {
            return view(arpeggiator_view, 0);
        }
        return arp_engine_change{arp::enabled, arp_value(arp::enabled) == 0};
    case 4:
        // Resets the engine whose view is shown, and does so only while the host is not focused.
        // Without Shift the button stays unanswered here, which lets the arpeggiator view use it
        // for the gate reset.
        if (shift && !global_->is_host_focused()) {
            return engine_reset{view_focus() == scale_view};
        }
        return std::nullopt;
    case 7:
        if (shift) {
            global_->set_focus(models::play_assist_focus::onboard);
        }
        return std::nullopt;
    case 8:
        // The focus moves to the host only if a host model exists.
        if (shift && global_->has_host_model()) {
            global_->set_focus(models::play_assist_focus::external);
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// In this view an encoder's number is also its quantizer's number, 1 to 7. The scale mode decides
// which encoders are live: in chord set mode encoders 2 to 4 do nothing, and in an unknown mode
// none work. Turns and touches both ask here, so they agree on what is live.
std::optional<std::size_t> abstract_common_play_assist_filter::scale_view_quantizer(std::uint8_t encoder) const
{
    bool active = false;
    switch (current_scale_mode()) {
    case scale_mode_scale:
        active = encoder >= 1 && encoder <= 5;
        break;
    case scale_mode_harmonizer:
        active = encoder >= 1 && encoder <= 7;
        break;
    case scale_mode_chord_set:
    case scale_mode_user_chord:
        active = encoder == 1 || (encoder >= 5 && encoder <= 7);
        break;
    default:
        break;
    }
    return active ? std::optional<std::size_t>(encoder) : std::nullopt;
}

std::optional<play_assist_action> abstract_common_play_assist_filter::step(std::size_t number, float delta)
{
    parameter_quantizer& quantizer = quantizer_at(number);
    const auto value = quantizer.accumulator.accumulate(delta);
    // Rotation that yields no value from the accumulator gives no action. Otherwise the action
    // carries the resulting value itself, not the distance moved.
    if (!value) {
        return std::nullopt;
    }
    if (is_scale_quantizer(number)) {
        return scale_engine_change{static_cast<scale>(quantizer.parameter), *value};
    }
    return arp_engine_change{static_cast<arp>(quantizer.parameter), *value};
}

std::optional<play_assist_action> abstract_common_play_assist_filter::scale_view_rules(const client_action& event)
{
    if (const auto* turn = std::get_if<client_actions::erp_event>(&event)) {
        if (const auto number = scale_view_quantizer(turn->encoder)) {
            return step(*number, turn->delta);
        }
    } else if (const auto* touch = std::get_if<client_actions::erp_touch_event>(&event)) {
        // A touch never returns an action. It loads the engine's current value, so that the next
        // turn starts from what the engine has now and not from where this encoder was left.
        const auto number = scale_view_quantizer(touch->encoder);
        if (!touch->touched || !number) {
            return std::nullopt;
        }
        if (*number == scale_mode_quantizer) {
            // The scale mode is loaded directly, without the check against the value count that
            // the other quantizers get.
            quantizer_at(scale_mode_quantizer).accumulator.load(current_scale_mode());
        } else {
            update_quantizer_step(*number);
        }
    }
    return std::nullopt;
}

std::optional<play_assist_action> abstract_common_play_assist_filter::arpeggiator_view_rules(
    const client_action& event)
{
    const std::uint8_t page = arp_page();
    if (const auto* left = std::get_if<client_actions::button_page_left>(&event)) {
        if (left->pressed && page != 0) {
            return view(arpeggiator_view, 0);
        }
    } else if (const auto* right = std::get_if<client_actions::button_page_right>(&event)) {
        // The second page exists in arpeggiator mode alone; in other modes the last page is 0 and
        // page right does nothing.
        const std::uint8_t last = current_engine_mode() == arpeggiator_mode ? 1 : 0;
        if (right->pressed && page < last) {
            return view(arpeggiator_view, static_cast<std::uint8_t>(page + 1));
        }
    } else if (const auto* button = std::get_if<client_actions::display_button>(&event)) {
        // With Shift held, screen buttons belong to general_rules; without this test, Shift with
        // button 7 would set the focus and also fire a trigger.
        if (!button->pressed || is_shift_pressed()) {
            return std::nullopt;
        }
        switch (button->button) {
        case 3: {
            // An engine mode other than the arpeggiator uses note repeat's hold. The current value
            // is inverted: 0 gives true, anything else false.
            const auto hold = current_engine_mode() == arpeggiator_mode ? arp::arp_hold_changed
                                                                        : arp::note_repeat_hold_changed;
            return arp_engine_change{hold, arp_value(hold) == 0};
        }
        case 4:
            return arp_engine_trigger::arp_gate_reset_triggered;
        case 5:
        case 6:
        case 7:
        case 8:
            // Buttons 5 to 8 become trigger values 0 to 3, so button 6 gives 1. The cast depends
            // on the order of the first four enumerators.
            return static_cast<arp_engine_trigger>(button->button - 5);
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<play_assist_action> abstract_common_play_assist_filter::page_0_rules(const client_action& event)
{
    const bool arpeggiator = current_engine_mode() == arpeggiator_mode;
    if (const auto* turn = std::get_if<client_actions::erp_event>(&event)) {
        const auto continuous = [&](arp parameter) -> std::optional<play_assist_action> {
            // Continuous parameters have no quantizer: each turn is sent on as a relative change,
            // so a delta of 0.5 becomes 20.
            return arp_engine_change{parameter, turn->delta * continuous_factor};
        };
        // Handled before the mode is looked at, so encoder 1 can change the engine mode from any
        // mode, provided it is editable.
        if (turn->encoder == 1) {
            return is_engine_mode_editable() ? step(engine_mode_quantizer, turn->delta) : std::nullopt;
        }
        if (arpeggiator) {
            // Unlike in the scale view, encoder and quantizer numbers differ: encoder 3 steps
            // quantizer 9, the arpeggiator's rate. Each case returns, so the code after this block
            // handles the other modes.
            switch (turn->encoder) {
            case 2:
                return step(11, turn->delta);
            case 3:
                return step(9, turn->delta);
            case 4:
                return step(12, turn->delta);
            case 5:
                return is_swing_editable() ? continuous(arp::arp_swing_change_by) : std::nullopt;
            case 6:
                return step(13, turn->delta);
            case 7:
                return continuous(arp::arp_dynamic_change_by);
            case 8:
                return continuous(arp::arp_gate_change_by);
            default:
                return std::nullopt;
            }
        }
        if (current_engine_mode() != note_repeat_mode) {
            return std::nullopt;
        }
        switch (turn->encoder) {
        case 3:
            return step(10, turn->delta);
        case 5:
            return is_swing_editable() ? continuous(arp::note_repeat_swing_change_by) : std::nullopt;
        case 8:
            return continuous(arp::note_repeat_gate_change_by);
        default:
            return std::nullopt;
        }
    }
    if (const auto* touch = std::get_if<client_actions::erp_touch_event>(&event)) {
        if (!touch->touched) {
            return std::nullopt;
        }
        if (touch->encoder == 1) {
            quantizer_at(engine_mode_quantizer).accumulator.load(current_engine_mode());
            return std::nullopt;
        }
        // Indexed by encoder, with 0 for one that has no quantizer here. The pairs must match the
        // switch for turns above, or a touch would load one quantizer and the turn would step
        // another. The size test below keeps encoder 9 and higher from reading past the end.
        static constexpr std::array<std::size_t, 9> arpeggiator_quantizers{0, 0, 11, 9, 12, 0, 13, 0, 0};
        if (arpeggiator && touch->encoder < arpeggiator_quantizers.size() && arpeggiator_quantizers[touch->encoder]) {
            update_quantizer_step(arpeggiator_quantizers[touch->encoder]);
        } else if (current_engine_mode() == note_repeat_mode && touch->encoder == 3) {
            update_quantizer_step(10);
        }
    }
    return std::nullopt;
}

std::optional<play_assist_action> abstract_common_play_assist_filter::page_1_rules(const client_action& event)
{
    if (const auto* turn = std::get_if<client_actions::erp_event>(&event)) {
        if (turn->encoder >= 1 && turn->encoder <= 6) {
            // Encoders 1 to 6 map to quantizers 14 to 19, so encoder 5 is the lowest key and
            // encoder 6 the highest.
            return step(13 + std::size_t{turn->encoder}, turn->delta);
        }
    } else if (const auto* touch = std::get_if<client_actions::erp_touch_event>(&event)) {
        if (touch->touched && current_engine_mode() == arpeggiator_mode) {
            // Encoders 5 and 6 are left out because update_key_ranges loads their quantizers,
            // together with their floors and limits. It runs on a touch of any encoder here.
            if (touch->encoder >= 1 && touch->encoder <= 4) {
                update_quantizer_step(13 + std::size_t{touch->encoder});
            }
            update_key_ranges();
        }
    }
    return std::nullopt;
}

// Loads the engine's value if it lies in 0 to count - 1; with a count of 4, 3 is loaded and 4 is
// logged as an error. A refused value leaves the accumulator's old index in place. The range is
// not touched: that is the work of update_range and update_key_ranges.
void abstract_common_play_assist_filter::update_quantizer_step(std::size_t number)
{
    parameter_quantizer& quantizer = quantizer_at(number);
    std::int32_t value = 0;
    std::int32_t count = 0;
    if (is_scale_quantizer(number)) {
        value = scale_value(static_cast<scale>(quantizer.parameter));
        count = scale_value_count(static_cast<scale>(quantizer.parameter));
    } else {
        value = arp_value(static_cast<arp>(quantizer.parameter));
        count = arp_value_count(static_cast<arp>(quantizer.parameter));
    }
    // A negative value (a damaged settings file) is no state either.
    if (value >= 0 && value < count) {
        quantizer.accumulator.load(value);
    } else if (is_scale_quantizer(number)) {
        spdlog::error("update_quantizer_step (scale_quantizer) with invalid state");
    } else {
        spdlog::error("update_quantizer_step (arp_quantizer) with invalid state");
    }
}

void abstract_common_play_assist_filter::update_range(std::size_t number)
{
    parameter_quantizer& quantizer = quantizer_at(number);
    const std::int32_t count = is_scale_quantizer(number) ? scale_value_count(static_cast<scale>(quantizer.parameter))
                                                          : arp_value_count(static_cast<arp>(quantizer.parameter));
    auto& accumulator = quantizer.accumulator;
    accumulator.min_index = 0;
    // A count of 0 gives the range 0 to 0 instead of 0 to -1, which keeps the clamp below valid.
    accumulator.max_index = std::max(count - 1, 0);
    // Done before the load, since an invalid engine value is not loaded and the old index has to
    // fit the new range by itself: with a count of 4, an index of 7 becomes 3.
    accumulator.index = clamp_into(accumulator.index, accumulator);
    update_quantizer_step(number);
}

void abstract_common_play_assist_filter::update_key_ranges()
{
    // Counted wide: a damaged key never overflows the range.
    const auto range_end = [](std::int32_t floor, std::int32_t count) {
        // A floor of 36 with 12 values ends at 47. A count of 0 would end below the floor and is
        // raised to it, so minimum and maximum never cross.
        const std::int64_t end = std::int64_t{floor} + count - 1;
        return static_cast<std::int32_t>(
            std::clamp<std::int64_t>(end, floor, std::numeric_limits<std::int32_t>::max()));
    };

    auto& min_key = quantizer_at(min_key_quantizer).accumulator;
    min_key.min_index = min_key_floor();
    min_key.max_index = range_end(min_key.min_index, arp_value_count(arp::arp_min_key_change));
    min_key.index = clamp_into(min_key.index, min_key);
    update_quantizer_step(min_key_quantizer);

    auto& max_key = quantizer_at(max_key_quantizer).accumulator;
    const std::int32_t count = arp_value_count(arp::arp_max_key_change);
    max_key.min_index = max_key_floor();
    max_key.max_index = range_end(max_key.min_index, count);
    max_key.index = clamp_into(max_key.index, max_key);
    const std::int32_t current = arp_value(arp::arp_max_key_change);
    // Not left to update_quantizer_step, whose upper limit is the count alone. Here the floor is
    // added: with floor 10 and count 20, a key of 29 is accepted, where the plain check would stop
    // at 19.
    if (current >= 0 && std::int64_t{current} < std::int64_t{max_key.min_index} + count) {
        max_key.load(current);
    } else {
        spdlog::error("update_quantizer_step (arp_quantizer) with invalid state");
    }
}

void abstract_common_play_assist_filter::refresh_quantizers()
{
    // Refreshes the quantizers that scale_view_quantizer makes live in this mode. The others keep
    // their old range, so a change of mode needs another refresh before their encoders step within
    // the right limits.
    switch (current_scale_mode()) {
    case scale_mode_scale:
        for (const std::size_t number : {1, 2, 3, 4}) {
            update_range(number);
        }
        break;
    case scale_mode_harmonizer:
        for (const std::size_t number : {1, 2, 3, 4, 6, 7}) {
            update_range(number);
        }
        break;
    case scale_mode_chord_set:
    case scale_mode_user_chord:
        for (const std::size_t number : {1, 6, 7}) {
            update_range(number);
        }
        break;
    default:
        break;
    }
    // Refreshed outside the switch, so that it stays up to date in each mode, even one the switch
    // doesn't know.
    update_range(scale_mode_quantizer);
    quantizer_at(engine_mode_quantizer).accumulator.load(current_engine_mode());
    if (current_engine_mode() == arpeggiator_mode) {
        // These are the stepped parameters of both arpeggiator pages; the two key quantizers
        // follow separately because their ranges may start above 0.
        for (const std::size_t number : {11, 9, 12, 13, 14, 15, 16, 17}) {
            update_range(number);
        }
        update_key_ranges();
    } else {
        // Outside arpeggiator mode the note repeat rate is the one arpeggiator parameter, besides
        // the engine mode, that is refreshed.
        update_range(10);
    }
}

}  // namespace vq::odr::renderer
