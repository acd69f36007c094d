/*
 * Filters client actions before the focused client gets them, answers device actions that ask for
 * focus, plug-in mapping or tempo, and turns model changes into updates of the active instance,
 * joycoder owner, plug-in chain and lights. A client action passes the welcome page, fixed
 * velocity, page buttons, transport, edit and joycoder in that order, and the first stage to
 * consume it ends the path. The stages share the model's focused client, active instance and DAW
 * plug-in mapping, so the active instance is refreshed after each change that could alter it.
 */
#include "device/global_state/global_pmx_state_client.hpp"

#include "app/core/event_thread.hpp"
#include "app/core/soft_assert_thread.hpp"
#include "device/accessibility/accessibility_hub.hpp"
#include "device/delegates/abstract_device_specific_delegate.hpp"
#include "device/global_state/client_names.hpp"
#include "engines/models/global_play_assist_model.hpp"
#include "models/plugin_chain/device_plugin_chain_model.hpp"

#include <spdlog/spdlog.h>

#include <utility>

namespace vq::odr::renderer::pmx {

namespace {

namespace ca = client_actions;

// The pages the global state client asks an instance for.
struct page_names {
    vq::symbol browser{"browser"};
    vq::symbol parameter{"parameter"};
    vq::symbol fluxplay{"fluxplay"};
};

const page_names& pages()
{
    // Built on the first call and shared afterwards, so the page symbols are made once.
    static const page_names known;
    return known;
}

client_action_kind kind_of(const client_action& action)
{
    // The enumerators have to keep the order of the variant's alternatives, since the index is
    // cast straight to a kind.
    return static_cast<client_action_kind>(action.index());
}

// A button's press; false for every action that is no button.
bool pressed(const client_action& action)
{
    return std::visit(
        [](const auto& a) {
            // Decided at compile time for each alternative: a new action with a `pressed` member
            // counts as a button without any change here.
            if constexpr (requires { a.pressed; }) {
                return a.pressed;
            } else {
                return false;
            }
        },
        action);
}

bool is_transport(client_action_kind kind)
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

bool is_edit(client_action_kind kind)
{
    using enum client_action_kind;
    return kind == button_undo || kind == button_redo || kind == button_quantize;
}

}  // namespace

// Members are initialised in the order of their declaration, so the model, clients and delegate
// must stay declared ahead of the joycoder handler, which is built from them.
global_state_client::global_state_client(pmx_device_specific_delegate_factory& factory, focus_switcher& focus,
                                         clients clients,
                                         std::shared_ptr<models::global_play_assist_model> play_assist,
                                         std::shared_ptr<accessibility_hub> accessibility,
                                         std::shared_ptr<models::device_plugin_chain_model> plugin_chain)
    : focus_(&focus),
      model_(factory.global_state()),
      delegate_(factory.create_global_state_delegate()),
      clients_(std::move(clients)),
      joycoder_(model_, clients_, delegate_),
      play_assist_(std::move(play_assist)),
      plugin_chain_(std::move(plugin_chain)),
      accessibility_(std::move(accessibility))
{
}

bool global_state_client::is_focused(client_odr_client_name name) const
{
    return focus_->is_focused(name);
}

std::shared_ptr<abstract_instance_client> global_state_client::instance_client(client_odr_client_name name) const
{
    return std::dynamic_pointer_cast<abstract_instance_client>(focus_->find_client(name));
}

std::optional<client_odr_client_name> global_state_client::instance_to_focus() const
{
    if (model_->genericdaw_available()) {
        // While a DAW is there the activity list is not consulted: no focused plug-in, or one
        // without a mapped instance, gives none.
        const auto& plugin = model_->daw_focused_plugin();
        return plugin ? model_->mapped_client(*plugin) : std::nullopt;
    }
    const auto& activity = focus_->activity_list();
    // Walks from the back, where the latest activity is. With instance A, settings, instance B and
    // tempo in the list, in that order, the result is B.
    for (auto client = activity.rbegin(); client != activity.rend(); ++client) {
        if (model_->is_instance((*client)->name())) {
            return (*client)->name();
        }
    }
    return std::nullopt;
}

void global_state_client::refresh_active_instance()
{
    const bool focused_is_instance = model_->focused_client_is_instance();
    // A focused instance is the active one whatever the DAW's mapping says. On any other page an
    // instance can stay active: with no DAW, going from instance A to settings keeps A active, so
    // transport buttons still reach it.
    model_->set_active_instance_client(focused_is_instance ? std::optional(model_->focused_client_name())
                                                           : instance_to_focus());
    if (clients_.dawcontrol) {
        clients_.dawcontrol->set_focused_client_is_instance(focused_is_instance);
    }
}

void global_state_client::set_daw_page(dawcontrol_page page)
{
    if (clients_.dawcontrol) {
        clients_.dawcontrol->set_page(page);
    } else {
        spdlog::debug("global_state_client: no DAW control client for its page");
    }
}

void global_state_client::focus_client(client_odr_client_name name, const std::optional<client_action>& trigger)
{
    spdlog::info("global_state_client::focus_client: {}", name);
    if (name == client_names().daw) {
        // A client that is null or declines the focus drops the request, and the focus stays where
        // it is.
        if (clients_.dawcontrol && clients_.dawcontrol->can_acquire_focus()) {
            focus_->focus_device_client(clients_.dawcontrol, trigger, true);
        }
        return;
    }
    if (name == client_names().instance) {
        // An instance that already holds the focus keeps it, even if the DAW's focused plug-in
        // maps to another one.
        if (model_->focused_client_is_instance()) {
            return;
        }
        const bool daw = model_->genericdaw_available();
        if (const auto found = instance_to_focus()) {
            if (daw) {
                spdlog::trace("global_state_client::focus_client: matching focused daw instance {}", *found);
            } else {
                spdlog::trace("global_state_client::focus_client: falling back to LRU instance {}", *found);
            }
            focus_->focus_registered_client(*found, trigger);
            refresh_active_instance();
        } else if (daw) {
            // With a DAW, finding no instance is an ordinary state, because the focused plug-in
            // may have no mapping. Without a DAW it means that no instance is in the activity
            // list, which is logged as an error.
            spdlog::trace("global_state_client::focus_client: no focused daw instance");
        } else {
            refresh_active_instance();
            spdlog::error("global_state_client::focus_client: no instance client available");
        }
        return;
    }
    focus_->focus_registered_client(name, trigger);
    refresh_active_instance();
}

bool global_state_client::request_instance_focus(std::optional<vq::symbol> page)
{
    spdlog::trace("global_state_client::request_instance_focus");
    const bool daw = model_->genericdaw_available();
    // A focused instance answers the request itself; the DAW's mapping or the latest activity
    // counts only when another client is focused.
    const auto target = model_->focused_client_is_instance() && focus_->focused_client()
                            ? std::optional(model_->focused_client_name())
                            : instance_to_focus();
    if (!target) {
        // An absent page also compares unequal to the browser. With a DAW but no instance, both a
        // request without a page and one for "fluxplay" therefore end on the DAW's parameter page,
        // while a browser request only logs the error.
        if (daw && page != pages().browser) {
            set_daw_page(dawcontrol_page::parameters);
            delegate_->refresh_leds();
            spdlog::trace("global_state_client::request_instance_focus: entering daw parameter mapping mode");
        } else {
            spdlog::error("global_state_client::request_instance_focus: no instance client available");
        }
        return true;
    }
    if (page) {
        const auto client = instance_client(*target);
        // Checked before anything changes, so a refused page leaves both the focus and the
        // instance's current page as they were.
        if (!client || !client->has_page(*page)) {
            spdlog::trace("global_state_client::request_instance_focus: Instance client does not have the request page: {}",
                          *page);
            return false;
        }
        // Set ahead of the focus change, so the instance already has the requested page when it
        // gains the focus.
        client->set_page(*page);
    }
    if (daw) {
        spdlog::trace("global_state_client::request_instance_focus: matching focused daw instance {}", *target);
    } else {
        spdlog::trace("global_state_client::request_instance_focus: falling back to LRU instance {}", *target);
    }
    focus_client(*target, std::nullopt);
    return true;
}

bool global_state_client::follow_genericdaw_focus(std::string_view identifier)
{
    if (!model_->genericdaw_available()) {
        return false;
    }
    // Stored before anything else, as instance_to_focus resolves the active instance from this
    // plug-in.
    model_->set_daw_focused_plugin(std::string(identifier));
    const bool daw_chain = plugin_chain_->get_data().active;
    const auto focused = model_->focused_client_name();
    // Taken from the focus as it is before this call moves it. A focused instance follows in every
    // case; the DAW client follows only with an active chain and the model's follow setting, and
    // the standalone MIDI client only without such a chain. From settings, for example, the focus
    // stays put and only the mapping state is updated.
    const bool follow = model_->focused_client_is_instance() ||
                        (daw_chain ? focused == client_names().genericdaw && model_->follow_daw_plugin()
                                   : focused == client_names().standalone_midi);
    client_odr_client_name target;
    const auto mapped = model_->mapped_client(identifier);
    if (mapped) {
        model_->set_unmapped_daw_focus(std::nullopt);
        target = *mapped;
    } else {
        // Remembered so that set_plugin_identifier can finish the follow once an instance claims
        // this plug-in.
        model_->set_unmapped_daw_focus(std::string(identifier));
        target = daw_chain ? client_names().genericdaw : client_names().standalone_midi;
    }
    // Done before the focus moves, because focus_client_changed recomputes the flags from the
    // owner stored in the chain and would otherwise work with the old one. An unmapped plug-in
    // leaves the chain without an owner.
    refresh_chain_owner(mapped ? std::optional(mapped->value()) : std::nullopt);
    if (follow) {
        if (daw_chain) {
            set_daw_page(dawcontrol_page::parameters);
        }
        focus_->focus_registered_client(target, std::nullopt);
    }
    delegate_->refresh_leds();
    refresh_active_instance();
    return true;
}

void global_state_client::set_plugin_identifier(client_odr_client_name client, std::optional<std::string_view> identifier)
{
    model_->map_dawcontrol_plugin_to_odr_client(client, identifier);
    // True only when the DAW's focus waits for exactly this plug-in; with nothing waiting, the
    // empty optional never equals an identifier. The replay judges anew whether to follow, so a
    // user who has gone to settings in the meantime is not pulled away.
    if (identifier && model_->unmapped_daw_focus() == *identifier) {
        follow_genericdaw_focus(*identifier);
    }
}

bool global_state_client::focus_unless_focused(client_odr_client_name name, const client_action& trigger)
{
    // False leaves the button to the caller's later stages, so a press on the button of the page
    // already shown can still reach that page.
    if (is_focused(name)) {
        return false;
    }
    focus_client(name, trigger);
    return true;
}

// True ends the action's path, false passes it on. Releases mostly pass on after a refresh of the
// lights, and a page button pressed while an instance is focused is generally left to that
// instance.
bool global_state_client::handle_page_button(const client_action& action)
{
    using enum client_action_kind;
    const bool press = pressed(action);
    const bool focused_is_instance = model_->focused_client_is_instance();
    const auto& active = model_->active_instance_client();
    switch (kind_of(action)) {
    case button_tempo:
        return press && focus_unless_focused(client_names().tempo_config, action);
    case button_shift:
        delegate_->refresh_leds();
        // An active instance in the background has to know the Shift state too. The false below
        // still lets the focused client see the button; a focused instance gets it only that way
        // and so not twice.
        if (!focused_is_instance && active) {
            if (const auto client = focus_->find_client(*active)) {
                client->handle_client_action(action, false);
            }
        }
        return false;
    case button_plugin:
        if (active) {
            // Also false when the instance lacks the parameter page, which leaves the press to the
            // later stages.
            return press && !focused_is_instance && request_instance_focus(pages().parameter);
        }
        // With neither an active instance nor the plug-in button available, press and release both
        // end here.
        if (!model_->plugin_button_available()) {
            return true;
        }
        set_daw_page(dawcontrol_page::parameters);
        delegate_->refresh_leds();
        if (press) {
            focus_client(client_names().daw, action);
        }
        return press;
    case button_browser:
        return press && !focused_is_instance && request_instance_focus(pages().browser);
    case button_settings:
    case button_midi_templates: {
        const auto target = kind_of(action) == button_settings ? client_names().settings : client_names().midi_templates;
        if (press) {
            return focus_unless_focused(target, action);
        }
        delegate_->refresh_leds();
        return false;
    }
    case button_daw:
        if (model_->genericdaw_available()) {
            set_daw_page(dawcontrol_page::volume);
            if (press) {
                focus_client(client_names().daw, action);
            }
            delegate_->refresh_leds();
        }
        // Consumed on press and release, with or without a DAW, so no later stage handles this
        // button.
        return true;
    case button_play_assist:
        play_assist_->update_focus();
        // With a host model, play assist is shown on an instance's page; otherwise the device's
        // own play-assist client is focused.
        if (play_assist_->has_host_model()) {
            return press && !focused_is_instance && request_instance_focus(pages().fluxplay);
        }
        if (press) {
            return focus_unless_focused(client_names().play_assist, action);
        }
        delegate_->refresh_leds();
        return false;
    case button_midi:
        if (press) {
            // The button switches between the two pages: from standalone MIDI to settings, and
            // from anywhere else to standalone MIDI. The target is thus never the focused client,
            // and a press is always consumed.
            const auto target = is_focused(client_names().standalone_midi) ? client_names().settings : client_names().standalone_midi;
            return focus_unless_focused(target, action);
        }
        delegate_->refresh_leds();
        return false;
    default:
        return false;
    }
}

// The result has three states: true and false say whether the action was consumed, and none says
// that there was neither a DAW nor an active instance, so the caller may use its own fallback.
std::optional<bool> global_state_client::route_to_daw_or_active_instance(const client_action& action)
{
    if (model_->genericdaw_available()) {
        if (clients_.dawcontrol) {
            clients_.dawcontrol->handle_unfocused_action(action);
        } else {
            spdlog::debug("global_state_client: no DAW control client for {}", action);
        }
        // Consumed even if the client is null, so that a DAW's button never lands in an instance
        // instead.
        return true;
    }
    if (const auto& active = model_->active_instance_client()) {
        const auto client = focus_->find_client(*active);
        // An active instance that cannot be found gives false rather than none, so the caller's
        // fallback is not used for it.
        return client && client->handle_unfocused_action(action);
    }
    return std::nullopt;
}

bool global_state_client::route_transport(const client_action& action)
{
    if (const auto consumed = route_to_daw_or_active_instance(action)) {
        return *consumed;
    }
    if (is_focused(client_names().tempo_config)) {
        // The lights change only if the tempo client acted on the button, but the button is
        // consumed in both cases.
        if (clients_.tempo && clients_.tempo->handle_unfocused_action(action)) {
            delegate_->refresh_leds();
        }
        return true;
    }
    if (clients_.mcu) {
        clients_.mcu->handle_unfocused_action(action);
    } else {
        spdlog::debug("global_state_client: no Mackie Control client for {}", action);
    }
    return true;
}

bool global_state_client::handle_client_action(const client_action& action)
{
    // Stops everything while the welcome page is focused, before any button can move the focus
    // away from it.
    if (is_focused(client_names().welcome)) {
        return true;
    }
    const client_action_kind kind = kind_of(action);
    if (kind == client_action_kind::button_fixed_velocity) {
        if (pressed(action)) {
            // Toggles on the press alone. The lights are not refreshed here because
            // fixed_velocity_override_changed does that when the model reports the change.
            model_->set_fixed_velocity_override(!model_->fixed_velocity_override());
        } else {
            delegate_->refresh_leds();
        }
        return true;
    }
    // Has to run before the transport stage, as the tempo button belongs to both. A press that
    // opens the tempo page ends here; its release, or a press while that page is focused, goes on
    // as a transport button.
    if (handle_page_button(action)) {
        return true;
    }
    if (is_transport(kind)) {
        return route_transport(action);
    }
    if (is_edit(kind)) {
        // Unlike transport, editing has no Mackie Control fallback: with no DAW and no active
        // instance, undo is passed on unconsumed.
        return route_to_daw_or_active_instance(action).value_or(false);
    }
    if (is_joycoder_action(kind)) {
        return joycoder_.route(action, *focus_);
    }
    if (const auto* connection = std::get_if<ca::focus_events_device_connection_state>(&action)) {
        // Only recorded; the false below lets the other clients hear of the connection as well.
        model_->set_host_connected(connection->host_connected);
    }
    return false;
}

bool global_state_client::handle_device_action(const device_action& action)
{
    namespace da = actions::device_actions;
    if (const auto* follow = std::get_if<da::follow_genericdaw_focus>(&action)) {
        return follow_genericdaw_focus(follow->identifier);
    }
    if (const auto* plugin = std::get_if<da::set_plugin_identifier>(&action)) {
        set_plugin_identifier(plugin->client, plugin->identifier);
        return true;
    }
    if (const auto* request = std::get_if<da::request_instance_focus>(&action)) {
        return request_instance_focus(request->page);
    }
    // Consumed even without a DAW, when the request has no effect.
    if (std::holds_alternative<da::request_daw_parameter_page>(action)) {
        if (model_->genericdaw_available()) {
            set_daw_page(dawcontrol_page::parameters);
            focus_client(client_names().genericdaw, std::nullopt);
        }
        return true;
    }
    if (const auto* tempo = std::get_if<da::set_tempo>(&action)) {
        // Exactly one receiver is tried. A connected DAW that does not take its tempo from the
        // keyboard leaves it to the active instance; with neither, the tempo is dropped though
        // still consumed.
        if (model_->genericdaw_available() && clients_.dawcontrol && clients_.dawcontrol->takes_tempo()) {
            clients_.dawcontrol->set_tempo(tempo->tempo);
        } else if (const auto& active = model_->active_instance_client()) {
            if (const auto client = instance_client(*active)) {
                client->set_tempo(tempo->tempo);
            }
        }
        return true;
    }
    return false;
}

void global_state_client::refresh_leds()
{
    delegate_->refresh_leds();
}

void global_state_client::update_button_labels(client_odr_client_name focused)
{
    if (!accessibility_) {
        return;
    }
    const auto label = [this](client_action_kind kind, std::string_view text) {
        accessibility_->update_control_data(make_client_action_key(kind), text);
    };
    // The MIDI label names where the next press leads, matching the switch in handle_page_button:
    // on the standalone MIDI page it reads "Settings".
    if (focused == client_names().standalone_midi) {
        label(client_action_kind::button_midi, "Settings");
        label(client_action_kind::button_settings, "Settings");
    } else if (focused == client_names().settings) {
        label(client_action_kind::button_midi, "MIDI");
        label(client_action_kind::button_settings, "MIDI");
    } else if (focus_->is_last_active(client_names().standalone_midi) || focus_->is_last_active(client_names().settings)) {
        label(client_action_kind::button_midi, "MIDI");
        label(client_action_kind::button_settings, "Settings");
    }
}

void global_state_client::genericdaw_available_changed(bool /*available*/)
{
    // The model tells its observers on the Event thread only.
    soft_assert_thread<event_thread>(this_thread_is_event);
    // Comes first because a DAW's arrival or departure changes where instance_to_focus looks. The
    // lights come last, once the active instance and the joycoder's owner are settled.
    refresh_active_instance();
    joycoder_.update_joycoder_secondary_focus();
    delegate_->refresh_leds();
}

void global_state_client::plugin_button_available_changed(bool /*available*/)
{
    soft_assert_thread<event_thread>(this_thread_is_event);
    delegate_->refresh_leds();
}

void global_state_client::focus_client_changed(client_odr_client_name name)
{
    soft_assert_thread<event_thread>(this_thread_is_event);
    refresh_active_instance();
    // The stored owner is passed back in, so only the flags for being shown and focused can change
    // here.
    refresh_chain_owner(plugin_chain_->get_data().owner);
    update_button_labels(name);
    joycoder_.update_joycoder_secondary_focus();
    delegate_->refresh_leds();
}

void global_state_client::instance_client_added(client_odr_client_name /*name*/)
{
    soft_assert_thread<event_thread>(this_thread_is_event);
    refresh_active_instance();
    delegate_->refresh_leds();
}

void global_state_client::instance_client_removed(client_odr_client_name /*name*/)
{
    soft_assert_thread<event_thread>(this_thread_is_event);
    refresh_active_instance();
    delegate_->refresh_leds();
}

void global_state_client::fixed_velocity_override_changed(bool /*fixed_velocity_override*/)
{
    soft_assert_thread<event_thread>(this_thread_is_event);
    delegate_->refresh_leds();
}

void global_state_client::device_connection_state_changed(bool /*host_connected*/)
{
    soft_assert_thread<event_thread>(this_thread_is_event);
}

void global_state_client::active_instance_client_changed(std::optional<client_odr_client_name> active)
{
    soft_assert_thread<event_thread>(this_thread_is_event);
    // The new active instance brings its own play-assist model; update_focus has to wait until
    // that model is in place or the host's has been cleared.
    if (active) {
        if (const auto client = instance_client(*active)) {
            client->take_play_assist();
        }
    } else {
        // The play-assist pages show the device's own engines again; the
        // device application keeps no slot of its own for them.
        play_assist_->set_host_fluxplay_model(nullptr);
    }
    play_assist_->update_focus();
    refresh_chain_owner(plugin_chain_->get_data().owner);
    delegate_->refresh_leds();
}

void global_state_client::refresh_chain_owner(std::optional<vq::symbol> owner)
{
    auto& chain = plugin_chain_->data();
    const auto active = model_->active_instance_client();
    // Compares two optionals, so no active instance and no owner count as equal and give true.
    // With owner A and active instance B it is false; once A is active it is true, and
    // owner_focused also needs A to hold the focus.
    const bool shown = (active ? std::optional(active->value()) : std::nullopt) == owner;
    const bool owner_focused = owner && model_->focused_client_name().value() == *owner;
    // Several callbacks can lead here for one change of focus, so an unchanged state returns
    // without telling the observers.
    if (owner == chain.owner && shown == chain.shown && owner_focused == chain.owner_focused) {
        return;
    }
    // All three values are written before the notification, so observers never read a new owner
    // with old flags.
    chain.owner = owner;
    chain.shown = shown;
    chain.owner_focused = owner_focused;
    plugin_chain_->notify_owner_changed();
}

}  // namespace vq::odr::renderer::pmx
