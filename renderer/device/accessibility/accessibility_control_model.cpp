/*
 * Keeps a live record for each accessible control, an optional default beside it, and tells one
 * observer about changes. The update methods find the live record, return early on an equal value,
 * and otherwise write it, clear is_default and notify. set_control_default and reset_to_default
 * work on the exact layer, and is_default decides whether a new default shows through. The indexes
 * hold plain pointers into the two deques, so records may be appended but not erased or moved.
 */
#include "device/accessibility/accessibility_control_model.hpp"

#include <spdlog/spdlog.h>

namespace vq::odr::renderer {

std::string accessibility_control_type_name(accessibility_control_type type)
{
    static constexpr std::string_view names[]{"button",  "async_button",  "toggle_button",   "async_toggle_button",
                                              "encoder", "async_encoder", "screen_component"};
    const auto value = static_cast<std::size_t>(type);
    // A value past the end of the table is returned as its number: 2 gives "toggle_button", 7
    // gives "7".
    return value < std::size(names) ? std::string(names[value]) : std::to_string(value);
}

accessibility_control_model::accessibility_control_model(std::span<const accessible_control> controls)
{
    index_.reserve(controls.size());
    for (const accessible_control& control : controls) {
        // Appending to a deque leaves references to its elements valid, so the address can go into
        // the index; a vector could move the records as it grows.
        accessible_control& stored = controls_.emplace_back(control);
        // emplace does not overwrite, so a later duplicate stays in controls_ but cannot be
        // reached through the index.
        index_.emplace(key(control.control_id, control.layer), &stored);
    }
}

accessible_control* accessibility_control_model::find_exact(std::uint32_t control_id, std::uint8_t layer) const
{
    const auto found = index_.find(key(control_id, layer));
    return found == index_.end() ? nullptr : found->second;
}

accessible_control* accessibility_control_model::find(std::uint32_t control_id, std::uint8_t layer)
{
    accessible_control* control = find_exact(control_id, layer);
    // Just the Shift layer falls back. An update addressed to Shift can therefore change the
    // normal layer's record, and the observer is then given that record.
    if (!control && layer == shift_layer) {
        control = find_exact(control_id, normal_layer);
    }
    return control;
}

const accessible_control* accessibility_control_model::find(std::uint32_t control_id, std::uint8_t layer) const
{
    // Casting const away is sound here because the other overload only looks records up.
    return const_cast<accessibility_control_model*>(this)->find(control_id, layer);
}

const accessible_control* accessibility_control_model::find_default(std::uint32_t control_id,
                                                                     std::uint8_t layer) const
{
    const auto found = default_index_.find(key(control_id, layer));
    return found == default_index_.end() ? nullptr : found->second;
}

void accessibility_control_model::update_control_data(std::uint32_t control_id, std::uint8_t layer,
                                                      std::string_view text)
{
    accessible_control* control = find(control_id, layer);
    if (!control) {
        spdlog::warn("accessibility_control_model::update_control_data: Unknown key: ({}, shift {}), text: {}",
                     control_id, shift_name(layer), text);
        return;
    }
    // Returns before is_default is cleared, so a control that is given the text it already shows
    // keeps following later defaults.
    if (control->text == text) {
        return;
    }
    control->text = text;
    control->is_default = false;
    notify_data(*control);
}

void accessibility_control_model::update_control_state(std::uint32_t control_id, std::uint8_t layer,
                                                       accessibility_control_state state)
{
    accessible_control* control = find(control_id, layer);
    if (!control) {
        spdlog::debug("accessibility_control_model::update_control_state: Unknown key: ({}, shift {}), state = {}",
                      control_id, shift_name(layer), state);
        return;
    }
    if (control->state == state) {
        return;
    }
    control->state = state;
    control->is_default = false;
    notify_state(*control);
}

void accessibility_control_model::update_control_type(std::uint32_t control_id, std::uint8_t layer,
                                                      accessibility_control_type type)
{
    accessible_control* control = find(control_id, layer);
    if (!control) {
        spdlog::warn("accessibility_control_model::update_control_type: Unknown key: ({}, shift {}), type = {}",
                     control_id, shift_name(layer), type);
        return;
    }
    if (control->type == type) {
        return;
    }
    control->type = type;
    control->is_default = false;
    notify_state(*control);
}

void accessibility_control_model::set_control_default(std::uint32_t control_id, std::uint8_t layer,
                                                      std::string_view text, accessibility_control_state state,
                                                      accessibility_control_type type)
{
    // An exact lookup, so a default for a Shift control without its own record is refused instead
    // of landing on the normal layer.
    accessible_control* live = find_exact(control_id, layer);
    if (!live) {
        spdlog::warn("accessibility_control_model::set_control_default: Unknown key: ({}, shift {}), text: {}",
                     control_id, shift_name(layer), text);
        return;
    }
    auto found = default_index_.find(key(control_id, layer));
    if (found == default_index_.end()) {
        // The first default starts as a copy of the live record, which fills the fields that are
        // not set below.
        found = default_index_.emplace(key(control_id, layer), &defaults_.emplace_back(*live)).first;
    }
    accessible_control& fallback = *found->second;
    // On a first call the copy equals the live record, so returning here leaves nothing out of
    // date.
    if (fallback.text == text && fallback.state == state && fallback.type == type) {
        return;
    }
    fallback.text = text;
    fallback.state = state;
    fallback.type = type;
    // A control that was updated since its last reset keeps its own values; the new default waits
    // for reset_to_default.
    if (live->is_default) {
        live->text = text;
        live->state = state;
        live->type = type;
        notify_data(*live);
    }
}

void accessibility_control_model::reset_to_default(std::uint32_t control_id, std::uint8_t layer)
{
    accessible_control* live = find_exact(control_id, layer);
    if (!live) {
        spdlog::warn("accessibility_control_model::reset_to_default: Unknown key: ({}, shift {})", control_id,
                     shift_name(layer));
        return;
    }
    if (const accessible_control* fallback = find_default(control_id, layer)) {
        live->text = fallback->text;
        live->type = fallback->type;
        live->state = fallback->state;
    } else {
        // With no default to take it from, the type stays as it is.
        live->text.clear();
        live->state = accessibility_control_state::no_state;
    }
    live->is_default = true;
    // Sent without a comparison, so resetting a control that already shows its default notifies as
    // well.
    notify_data(*live);
}

void accessibility_control_model::notify_data(const accessible_control& control) const
{
    // The observer is optional; without one, changes are stored and nobody is told.
    if (observer_) {
        observer_->control_data_changed(control);
    }
}

void accessibility_control_model::notify_state(const accessible_control& control) const
{
    if (observer_) {
        observer_->control_state_changed(control);
    }
}

}  // namespace vq::odr::renderer
