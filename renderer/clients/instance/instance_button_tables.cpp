/*
 * Decides what a control event does on an instance by trying groups of controls in a fixed order.
 * convert_instance_event takes transport buttons first, then edit and preset buttons, then the
 * buttons claimed by the device's filter, and leaves the rest to the shown page. An empty result
 * means the event does nothing, while a returned client_action is an event passed on. No state is
 * kept between events; everything comes from the context, and the one static table is constant.
 */
#include "clients/instance/instance_button_tables.hpp"

#include <boost/container/flat_map.hpp>

#include <cstdint>
#include <utility>

namespace vq::odr::renderer::pmx {

namespace {

using odr::pmx::instance::instance_page;
using protocol::plugin_action_kind;
namespace ca = client_actions;

using transport_key = std::pair<client_action_kind, bool>;

// Builds the action with its value default-initialised, which suits kinds that carry no data of
// their own.
template <plugin_action_kind Kind>
protocol::plugin_action daw()
{
    return protocol::plugin_action_of<Kind>{};
}

// Only presses do something; built on first use.
const boost::container::flat_map<transport_key, protocol::plugin_action>& transport_map()
{
    using enum client_action_kind;
    using enum plugin_action_kind;
    // The key includes the press flag and only presses are listed, so looking up a release finds
    // nothing. Tempo is absent because its action carries a time, which transport fills in.
    static const boost::container::flat_map<transport_key, protocol::plugin_action> map{
        {{button_play, true}, daw<daw_play>()},   {{button_restart, true}, daw<daw_restart>()},
        {{button_stop, true}, daw<daw_stop>()},   {{button_rec, true}, daw<daw_record>()},
        {{button_metro, true}, daw<daw_metro>()}, {{button_loop, true}, daw<daw_loop>()},
        {{button_count_in, true}, daw<daw_count_in>()},
    };
    return map;
}

// Does nothing anywhere: what a transport button gives when it does nothing.
instance_client_action no_transport_action()
{
    return client_action{ca::button_play{}};
}

std::optional<instance_client_action> transport(const client_action& event, const instance_event_context& context)
{
    // The presence of the section state is what enables these buttons; its content is not read
    // here.
    const bool enabled = context.host.transport_section_state.has_value();
    const bool press = is_press(event);
    if (std::holds_alternative<ca::button_tempo>(event)) {
        if (!enabled || !press) {
            return std::nullopt;
        }
        // Steady clock time counts from an arbitrary start, so only the distance between two taps
        // has meaning: taps 500 ms apart differ by 500000000.
        const auto time = std::chrono::duration_cast<std::chrono::nanoseconds>(context.now().time_since_epoch());
        return make_plugin_action<plugin_action_kind::daw_tap_tempo>(static_cast<std::int64_t>(time.count()));
    }
    const auto found = transport_map().find({kind_of(event), press});
    // Unlike tempo, these give a passed-on event rather than nothing. Pressing button_automation
    // ends here too, as it is a transport button without an entry in the table.
    if (found == transport_map().end() || !enabled || !press) {
        return no_transport_action();
    }
    return instance_client_action{found->second};
}

// Does not look at the focus, so undo, redo and quantize work without it, as long as the host has
// announced the matching state.
std::optional<instance_client_action> edit(const client_action& event, const instance_event_context& context)
{
    const auto& host = context.host;
    if (!is_press(event)) {
        return std::nullopt;
    }
    if (std::holds_alternative<ca::button_undo>(event) && host.undo_state && host.undo_state->can_undo) {
        return make_plugin_action<plugin_action_kind::daw_undo>();
    }
    if (std::holds_alternative<ca::button_redo>(event) && host.undo_state && host.undo_state->can_redo) {
        return make_plugin_action<plugin_action_kind::daw_redo>();
    }
    if (std::holds_alternative<ca::button_quantize>(event) && host.quantize_state) {
        // Shift chooses half quantize for good: if can_quantize_half is false, the press does
        // nothing, even when can_quantize is true.
        if (context.shift) {
            if (host.quantize_state->can_quantize_half) {
                return make_plugin_action<plugin_action_kind::daw_quantize_half>();
            }
        } else if (host.quantize_state->can_quantize) {
            return make_plugin_action<plugin_action_kind::daw_quantize>();
        }
    }
    return std::nullopt;
}

std::optional<instance_client_action> mode_button(const client_action& event, const instance_event_context& context)
{
    if (!context.focused) {
        return std::nullopt;
    }
    const auto request = context.filter.page_request(event);
    if (!request) {
        // The filter has claimed the event but asks for no page, so it ends here and does not
        // reach the shown page.
        return std::nullopt;
    }
    switch (*request) {
    case instance_page_request::browser_page:
        return instance_own_action::browser_page;
    case instance_page_request::parameter_page:
        return instance_own_action::parameter_page;
    case instance_page_request::fluxplay_page:
        return instance_own_action::fluxplay_page;
    }
    return std::nullopt;
}

}  // namespace

// Must list every button in transport_map as well as tempo, because convert_instance_event sends
// only these kinds to transport.
bool is_transport_button(client_action_kind kind)
{
    using enum client_action_kind;
    switch (kind) {
    case button_play: case button_stop: case button_rec: case button_loop: case button_tempo: case button_metro:
    case button_automation: case button_restart: case button_count_in:
        return true;
    default:
        return false;
    }
}

std::optional<instance_client_action> convert_instance_event(const client_action& event,
                                                             const instance_event_context& context)
{
    using enum client_action_kind;
    const client_action_kind kind = kind_of(event);
    // Comes before any test of page or focus, so transport works on every page of an unfocused
    // instance.
    if (is_transport_button(kind)) {
        return transport(event, context);
    }
    switch (kind) {
    case button_undo: case button_redo: case button_quantize:
        return edit(event, context);
    case button_preset_previous:
        // Unlike the edit buttons, the preset buttons need the focus.
        if (context.focused && is_press(event)) {
            return make_plugin_action<plugin_action_kind::browser_load_previous_sound>(-1);
        }
        return std::nullopt;
    case button_preset_next:
        if (context.focused && is_press(event)) {
            return make_plugin_action<plugin_action_kind::browser_load_next_sound>(-1);
        }
        return std::nullopt;
    case unsigned_device_property_event:
        return std::nullopt;
    default:
        break;
    }
    // Must precede the page switch; otherwise a page would also receive the buttons that the
    // filter claims.
    if (context.filter.takes_action(event)) {
        return mode_button(event, context);
    }
    switch (context.page) {
    case instance_page::parameter:
        if (!context.focused) {
            return std::nullopt;
        }
        return context.parameters.convert(event, context.shift);
    case instance_page::browser:
        if (!context.focused) {
            return std::nullopt;
        }
        if (context.browser != nullptr) {
            return context.browser->convert(event, context.focused);
        }
        return instance_client_action{event};
    case instance_page::fluxplay:
        // No focus test here, because the filter's own convert makes it and gives nothing when
        // unfocused.
        if (context.fluxplay != nullptr) {
            return context.fluxplay->convert(event, context.focused);
        }
        return instance_client_action{event};
    case instance_page::mixer:
        // Passed on whatever the focus, unlike the parameter and browser pages.
        return instance_client_action{event};
    }
    return std::nullopt;
}

}  // namespace vq::odr::renderer::pmx
