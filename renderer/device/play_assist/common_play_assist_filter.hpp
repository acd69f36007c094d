#pragma once

#include "clients/utilities/erp_delta_accumulator.hpp"
#include "device/actions/client_action.hpp"
#include "device/play_assist/play_assist_action.hpp"
#include "engines/models/global_play_assist_model.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

// The play-assist page's rules: which control event becomes which action in
// which view, page and engine mode, and the encoder quantizers that turn
// rotation into value steps. The engines' state is read only through the
// virtual interface, so the same rules serve the keyboard's own engines and
// those of a host instance. Event thread.
namespace vq::odr::renderer {

// An encoder-driven integer parameter of the scale engine (quantizers 1 to
// 7) or the arpeggiator (8 to 19).
struct parameter_quantizer {
    std::uint8_t parameter = 0;
    erp_delta_accumulator accumulator;
};

class abstract_common_play_assist_filter {
public:
    static constexpr std::size_t quantizer_count = 19;

    explicit abstract_common_play_assist_filter(std::shared_ptr<models::global_play_assist_model> global);
    virtual ~abstract_common_play_assist_filter() = default;

    virtual std::int32_t min_key_floor() const { return 0; }
    virtual std::int32_t max_key_floor() const = 0;
    // How many values the parameter takes (1 for a continuous one).
    virtual std::int32_t scale_value_count(scale_engine_parameter parameter) const = 0;
    virtual std::int32_t arp_value_count(arp_engine_parameter parameter) const = 0;
    // The current value encoded as the parameter's quantizer counts; a value
    // outside 0..count - 1 is an invalid state.
    virtual std::int32_t scale_value(scale_engine_parameter parameter) const = 0;
    virtual std::int32_t arp_value(arp_engine_parameter parameter) const = 0;
    virtual bool is_swing_editable() const { return true; }
    virtual bool is_engine_mode_editable() const { return true; }
    virtual std::uint8_t current_scale_mode() const = 0;
    // 0 arpeggiator, 1 scale.
    virtual std::uint8_t view_focus() const = 0;
    virtual std::uint8_t current_engine_mode() const = 0;
    virtual std::uint8_t arp_page() const = 0;
    virtual bool is_shift_pressed() const = 0;

    // At most one action; Shift with screen buttons 7 and 8 set the global
    // play-assist focus instead.
    std::optional<play_assist_action> handle_event(const client_action& event);
    // Every quantizer's range and value from the engines' current state.
    void refresh_quantizers();

    // Quantizer 1 to 19.
    const parameter_quantizer& quantizer(std::size_t number) const { return quantizers_.at(number - 1); }

protected:
    models::global_play_assist_model& global_model() const { return *global_; }

private:
    parameter_quantizer& quantizer_at(std::size_t number) { return quantizers_[number - 1]; }
    static bool is_scale_quantizer(std::size_t number) { return number <= 7; }

    std::optional<play_assist_action> general_rules(const client_actions::display_button& button);
    std::optional<play_assist_action> scale_view_rules(const client_action& event);
    std::optional<play_assist_action> arpeggiator_view_rules(const client_action& event);
    std::optional<play_assist_action> page_0_rules(const client_action& event);
    std::optional<play_assist_action> page_1_rules(const client_action& event);

    // The quantizer of the scale view's encoder in the current scale mode.
    std::optional<std::size_t> scale_view_quantizer(std::uint8_t encoder) const;
    // A changed integer value of the quantizer as its parameter's action.
    std::optional<play_assist_action> step(std::size_t number, float delta);

    void update_quantizer_step(std::size_t number);
    void update_range(std::size_t number);
    void update_key_ranges();

    std::array<parameter_quantizer, quantizer_count> quantizers_;
    std::shared_ptr<models::global_play_assist_model> global_;
};

}  // namespace vq::odr::renderer
