#include "clients/instance/browser_filter_focus.hpp"

#include <optional>
#include <utility>
#include <variant>

namespace vq::odr::renderer::pmx {

namespace {

// The products' column, which encoder 2 always chooses.
constexpr std::uint8_t products_filter = 6;

// The column encoder `encoder` stands for, when its list has entries.
std::optional<std::uint8_t> filter_of(std::uint8_t encoder, const models::device_browser_filters& filters)
{
    const auto when_filled = [](const auto& filter, std::uint8_t column) -> std::optional<std::uint8_t> {
        return filter.items.empty() ? std::nullopt : std::optional{column};
    };
    switch (encoder) {
    case 1: return when_filled(filters.brands, 0);
    case 2: return products_filter;
    case 3: return when_filled(filters.banks, 1);
    case 4: return when_filled(filters.subbanks, 2);
    case 5: return when_filled(filters.types, 3);
    case 6: return when_filled(filters.subtypes, 4);
    case 7: return when_filled(filters.characters, 5);
    default: return std::nullopt;
    }
}

}  // namespace

browser_filter_focus::browser_filter_focus(const abstract_instance_device_specific_delegate& delegate,
                                           std::shared_ptr<models::device_browser_model> browser,
                                           std::shared_ptr<odr::pmx::settings::settings_model> settings)
    : delegate_(delegate), browser_(std::move(browser)), settings_(std::move(settings))
{
}

void browser_filter_focus::apply(const instance_client_action& request)
{
    if (const auto* event = std::get_if<client_action>(&request)) {
        if (std::holds_alternative<client_actions::erp_touch_event>(*event)) {
            update(true);
        }
        return;
    }
    const auto* plugin = std::get_if<protocol::plugin_action>(&request);
    if (plugin != nullptr && static_cast<protocol::plugin_action_kind>(plugin->index()) ==
                                 protocol::plugin_action_kind::browser_toggle_speak_preset) {
        auto& settings = settings_->data();
        settings.speak_browser_preset = !settings.speak_browser_preset;
        settings_->notify_speak_browser_preset_changed();
    }
}

void browser_filter_focus::update(bool notify)
{
    const auto order = delegate_.touch_order();
    std::optional<std::uint8_t> focused;
    if (order.empty()) {
        focused = products_filter;
    }
    for (const std::uint8_t encoder : order) {
        focused = filter_of(encoder, browser_->get_data().filters);
        if (focused) {
            break;
        }
    }
    if (!focused || *focused == browser_->focused_filter()) {
        return;
    }
    browser_->set_focused_filter(*focused);
    if (notify) {
        browser_->notify_focused_filter_changed();
    }
}

void browser_filter_focus::page_entered()
{
    update(false);
    browser_->notify_focused_filter_changed();
}

}  // namespace vq::odr::renderer::pmx
