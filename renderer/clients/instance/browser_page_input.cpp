#include "clients/instance/browser_page_input.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <variant>

namespace vq::odr::renderer::pmx {

namespace {

using protocol::plugin_action_kind;
namespace ca = client_actions;

// A step a 24th of a turn; any remainder past 0.0375 counts as one.
constexpr erp_delta_accumulator browser_accumulator{1.0F / 24.0F, 0.0375F, -0.0375F,
                                                    std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max(), 0, 0.0F};
// Shift makes every step of an encoder or the joycoder seven.
constexpr std::int64_t shift_factor = 7;

std::int32_t saturated(std::int64_t steps)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(steps, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The navigation of encoders 1 to 8.
instance_client_action navigation(std::uint8_t encoder, std::int32_t steps)
{
    switch (encoder) {
    case 1: return make_plugin_action<plugin_action_kind::browser_navigate_brand>(steps);
    case 2: return make_plugin_action<plugin_action_kind::browser_navigate_product>(steps);
    case 3: return make_plugin_action<plugin_action_kind::browser_navigate_bank>(steps);
    case 4: return make_plugin_action<plugin_action_kind::browser_navigate_subbank>(steps);
    case 5: return make_plugin_action<plugin_action_kind::browser_navigate_type>(steps);
    case 6: return make_plugin_action<plugin_action_kind::browser_navigate_subtype>(steps);
    case 7: return make_plugin_action<plugin_action_kind::browser_navigate_character>(steps);
    default: return make_plugin_action<plugin_action_kind::browser_navigate_sound>(steps);
    }
}

}  // namespace

browser_page_input::browser_page_input(std::shared_ptr<const models::device_browser_model> browser,
                                       std::shared_ptr<const models::plugin_chain_model> chain,
                                       const bool& accessibility_enabled,
                                       const abstract_instance_device_specific_delegate& delegate)
    : browser_(std::move(browser)),
      chain_(std::move(chain)),
      accessibility_enabled_(accessibility_enabled),
      delegate_(delegate)
{
    accumulators_.fill(browser_accumulator);
}

std::optional<instance_client_action> browser_page_input::convert(const client_action& event, bool focused)
{
    if (!focused) {
        return std::nullopt;
    }
    if (const auto* left = std::get_if<ca::button_page_left>(&event)) {
        return left->pressed ? std::optional{make_plugin_action<plugin_action_kind::browser_navigate_product>(-8)}
                             : std::nullopt;
    }
    if (const auto* right = std::get_if<ca::button_page_right>(&event)) {
        return right->pressed ? std::optional{make_plugin_action<plugin_action_kind::browser_navigate_product>(8)}
                              : std::nullopt;
    }
    if (const auto* push = std::get_if<ca::joycoder_push_event>(&event)) {
        const auto sound = current_sound();
        if (push->pressed && sound) {
            return make_plugin_action<plugin_action_kind::browser_load>(*sound);
        }
        return std::nullopt;
    }
    if (const auto* joycoder = std::get_if<ca::joycoder_encoder_event>(&event)) {
        return joycoder_turn(joycoder->delta);
    }
    if (const auto* erp = std::get_if<ca::erp_event>(&event)) {
        return turn(erp->encoder, erp->delta);
    }
    if (const auto* touch = std::get_if<ca::erp_touch_event>(&event)) {
        if (!touch->touched && touch->encoder >= 1 && touch->encoder <= accumulators_.size()) {
            accumulators_[touch->encoder - 1U].load(0);
        }
        return instance_client_action{event};
    }
    if (const auto* button = std::get_if<ca::display_button>(&event)) {
        if (!button->pressed) {
            return std::nullopt;
        }
        return delegate_.shift_held() ? shifted_screen_button(button->button) : screen_button(button->button);
    }
    return instance_client_action{event};
}

std::optional<instance_client_action> browser_page_input::turn(std::uint8_t encoder, float delta)
{
    if (encoder < 1 || encoder > accumulators_.size()) {
        return std::nullopt;
    }
    auto& accumulator = accumulators_[encoder - 1U];
    const auto steps = accumulator.accumulate(delta);
    if (!steps) {
        return std::nullopt;
    }
    accumulator.index = 0;
    // Seven times a count near the 32-bit range would overflow: it stops at
    // the range's end.
    return navigation(encoder, saturated(std::int64_t{*steps} * (delegate_.shift_held() ? shift_factor : 1)));
}

std::optional<instance_client_action> browser_page_input::joycoder_turn(std::int32_t detents)
{
    auto& accumulator = accumulators_.back();
    const float factor = delegate_.shift_held() ? static_cast<float>(shift_factor) : 1.0F;
    const auto steps = accumulator.accumulate(static_cast<float>(detents) * accumulator.step * factor);
    if (!steps) {
        return std::nullopt;
    }
    accumulator.index = 0;
    return make_plugin_action<plugin_action_kind::browser_navigate_sound>(*steps);
}

std::optional<instance_client_action> browser_page_input::screen_button(std::uint8_t button) const
{
    const auto& chain = chain_->get_data();
    const auto& file_types = browser_->get_data().filters.file_types;
    const auto file_type_count = static_cast<std::int64_t>(file_types.items.size());
    switch (button) {
    case 1:
        if (chain.has_plugins() && chain.has_previous_plugin()) {
            return make_plugin_action<plugin_action_kind::plugin_chain_navigate>(-1);
        }
        return std::nullopt;
    case 2:
        if (chain.has_plugins() && chain.has_next_plugin()) {
            return make_plugin_action<plugin_action_kind::plugin_chain_navigate>(1);
        }
        return std::nullopt;
    case 3:
        if (file_type_count != 0 && file_types.selected_index > 0) {
            return make_plugin_action<plugin_action_kind::browser_navigate_filetype>(-1);
        }
        return std::nullopt;
    case 4:
        if (file_type_count != 0 && std::int64_t{file_types.selected_index} + 1 < file_type_count) {
            return make_plugin_action<plugin_action_kind::browser_navigate_filetype>(1);
        }
        return std::nullopt;
    case 5:
        return make_plugin_action<plugin_action_kind::browser_toggle_filter_user_presets>();
    case 6:
        return make_plugin_action<plugin_action_kind::browser_toggle_filter_favorite_presets>();
    case 7:
        if (const auto sound = current_sound()) {
            return make_plugin_action<plugin_action_kind::browser_toggle_favorite>(*sound);
        }
        return std::nullopt;
    case 8:
        if (const auto sound = current_sound()) {
            return make_plugin_action<plugin_action_kind::browser_load>(*sound);
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<instance_client_action> browser_page_input::shifted_screen_button(std::uint8_t button) const
{
    const auto& chain = chain_->get_data();
    const auto& settings = browser_->get_settings();
    switch (button) {
    case 1:
        if (chain.can_move_current_backward()) {
            return make_plugin_action<plugin_action_kind::plugin_chain_entry_move>({-1, chain.current_plugin()->identifier});
        }
        return std::nullopt;
    case 2:
        if (chain.can_move_current_forward()) {
            return make_plugin_action<plugin_action_kind::plugin_chain_entry_move>({1, chain.current_plugin()->identifier});
        }
        return std::nullopt;
    case 3:
        if (settings.quickbrowse_enabled) {
            return make_plugin_action<plugin_action_kind::browser_quick_browse>();
        }
        return std::nullopt;
    case 4:
        // Its light is off with Shift: without the screen reader it does
        // nothing, rather than reset the filters.
        if (accessibility_enabled_) {
            return make_plugin_action<plugin_action_kind::browser_toggle_speak_preset>();
        }
        return std::nullopt;
    case 7:
        if (settings.reset_filters_enabled) {
            return make_plugin_action<plugin_action_kind::browser_reset_filters>();
        }
        return std::nullopt;
    case 8:
        return make_plugin_action<plugin_action_kind::browser_toggle_prehear>();
    default:
        return std::nullopt;
    }
}

std::optional<std::int64_t> browser_page_input::current_sound() const
{
    const auto& sounds = browser_->get_data().sounds;
    if (!sounds.selected_index || *sounds.selected_index < 0 ||
        static_cast<std::size_t>(*sounds.selected_index) >= sounds.items.size()) {
        return std::nullopt;
    }
    return sounds.items[static_cast<std::size_t>(*sounds.selected_index)].identifier;
}

}  // namespace vq::odr::renderer::pmx
