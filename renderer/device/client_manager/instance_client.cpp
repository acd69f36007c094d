/*
 * Runs one plug-in instance as a device client: it takes and gives up the focus, switches pages
 * and merges the state its host sends. Page switches meet in perform_page_change, which records
 * the page, tells the host and, while focused, updates lights and screen. Host state enters
 * through set_host_owned_state, which may move the client off a page the host has disabled. The
 * focused_ flag decides how much reaches the hardware, and two nested observers feed play-assist
 * and device-chain changes back into the client.
 */
#include "device/client_manager/instance_client.hpp"

#include "app/core/tables/usage_data_names.hpp"
#include "device/client_manager/instance_client_names.hpp"
#include "device/data_tracking/focus_changed_event.hpp"
#include "device/global_state/client_names.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

// The instance client's core: construction, focus, pages and page changes,
// the host-owned state, usage events and the preset buttons' texts.
namespace vq::odr::renderer::pmx {

namespace {

using odr::pmx::instance::instance_page;
using detail::page_name;
using detail::page_named;
using detail::plugin_format_name;
using detail::preset_buttons;

// The host's tempo range on the device's engines.
constexpr float lowest_tempo = 1.0F;
constexpr float highest_tempo = 999.0F;

}  // namespace

// Hands the screen to the device's play-assist page when the device's own
// engines are chosen while the Fluxplay page shows. Let go of by the client's
// destructor, so that it never outlives the client.
class instance_client::play_assist_observer final : public models::global_play_assist_model::observer {
public:
    explicit play_assist_observer(instance_client& client) : client_(&client) {}

    void model_changed(const models::global_play_assist_data& data) override
    {
        if (client_ != nullptr && client_->focused_ && client_->page() == instance_page::fluxplay &&
            data.active_focus != models::play_assist_focus::external) {
            client_->request_play_assist_focus();
        }
    }
    // The model may still hold this observer by shared pointer, so clearing the pointer turns a
    // late notification into a no-op.
    void detach() { client_ = nullptr; }

private:
    instance_client* client_;
};

// Links the client to the device's chain while the device shows its chain,
// and follows the selection made there. Let go of by the client's destructor.
class instance_client::device_chain_observer final : public models::device_plugin_chain_model::observer {
public:
    using data = models::device_plugin_chain_model_data;

    explicit device_chain_observer(instance_client& client) : client_(&client) {}

    void model_changed(const data& record) override { follow(record); }
    void chain_changed(const data& record) override { follow(record); }
    // A new owner only has the link checked again; unlike the changes routed through follow, it
    // neither requests a parameter page nor moves the selection.
    void owner_changed(const data& record) override
    {
        if (client_ != nullptr) {
            client_->check_chain_link(record);
        }
    }
    void view_changed(const data& /*record*/) override {}
    // Syncs the selection without requesting a parameter page, unlike a change of the selected
    // index.
    void host_section_changed(const data& /*record*/) override { select(); }
    void selected_index_changed(const data& /*record*/) override { page_and_select(); }
    void view_index_changed(const data& /*record*/) override {}
    void active_changed(const data& /*record*/) override { page_and_select(); }
    void host_slot_enabled_changed(const data& /*record*/) override { page_and_select(); }
    void vts_plugin_index_changed(const data& /*record*/) override {}
    void detach() { client_ = nullptr; }

private:
    // The link is checked before the page request and the selection sync, so both work with the
    // link that fits the new record.
    void follow(const data& record)
    {
        if (client_ != nullptr) {
            client_->check_chain_link(record);
            page_and_select();
        }
    }
    void page_and_select()
    {
        if (client_ != nullptr) {
            client_->request_daw_parameter_page_if_needed();
            client_->sync_plugin_chain_selection();
        }
    }
    void select()
    {
        if (client_ != nullptr) {
            client_->sync_plugin_chain_selection();
        }
    }

    instance_client* client_;
};

// The delegate is built from the models and then lent by reference to the Fluxplay filter and both
// browser helpers, so it must be initialised before them and outlive them. The observers receive a
// client still under construction, which is fine because they only store its address. The device
// chain may be null.
instance_client::instance_client(client_odr_client_name name, instance_info info,
                                 pmx_device_specific_delegate_factory& factory, instance_client_links links)
    : abstract_instance_client(name),
      info(std::move(info)),
      links_(std::move(links)),
      play_assist_observer_(std::make_shared<play_assist_observer>(*this)),
      device_chain_(factory.device_plugin_chain_model()),
      device_chain_observer_(std::make_shared<device_chain_observer>(*this)),
      delegate_(factory.create_instance_delegate({models_.state, models_.parameters, models_.browser,
                                                  models_.plugin_chain, models_.fluxplay, models_.list_edit})),
      filter_(factory.create_instance_action_filter(models_.state)),
      parameter_page_(models_.parameters, models_.plugin_chain, &addresses_, device_chain_),
      fluxplay_filter_(models_.fluxplay, links_.play_assist, *delegate_),
      browser_input_(models_.browser, models_.plugin_chain, links_.settings->data().accessibility_enabled, *delegate_),
      browser_focus_(*delegate_, models_.browser, links_.settings)
{
    // The parameter page is the one page that has_page grants without a host flag, so it is valid
    // before any host state has arrived.
    models_.state->device_owned_state().page = instance_page::parameter;
    if (device_chain_) {
        // Registered for the client's whole life, whereas the play-assist observer is registered
        // on gaining the focus and removed on losing it.
        device_chain_->add_observer(device_chain_observer_);
    }
    delegate_->set_transport_leds(is_standalone_host());
}

instance_client::~instance_client()
{
    play_assist_observer_->detach();
    links_.play_assist->remove_observer(play_assist_observer_);
    device_chain_observer_->detach();
    if (device_chain_) {
        device_chain_->remove_observer(device_chain_observer_);
    }
    // The mapping is removed only while it still names this client; if another instance has since
    // claimed the same identifier, its mapping stays.
    const auto& identifier = host_state().dawcontrol_plugin_identifier;
    if (identifier && links_.global_state->mapped_client(*identifier) == name()) {
        links_.global_state->remove_plugin_mapping(*identifier);
    }
}

bool instance_client::is_active_instance() const
{
    return links_.global_state->active_instance_client() == name();
}

// The models are handed over before the page is shown. focused_ must be set before
// perform_page_change, which otherwise returns before it touches lights or screen.
void instance_client::focus_acquired()
{
    links_.play_assist->add_observer(play_assist_observer_);
    perform_action(actions::device_actions::set_odr_model{vq::symbol("browser"), models_.browser});
    perform_action(actions::device_actions::set_odr_model{vq::symbol("parameter"), models_.parameters});
    perform_action(actions::device_actions::set_odr_model{vq::symbol("plugin_chain"), models_.plugin_chain});
    focused_ = true;
    delegate_->set_page_leds(true);
    delegate_->set_transport_leds(true);
    // Called directly rather than through set_page, which would skip the work because the page has
    // not changed.
    perform_page_change(page());
    label_preset_buttons(true);
}

void instance_client::focus_released()
{
    links_.play_assist->remove_observer(play_assist_observer_);
    focused_ = false;
    delegate_->set_page_leds(false);
    // A standalone host keeps its transport lights without the focus; for other hosts they go out.
    delegate_->set_transport_leds(is_standalone_host());
    // An instance can lose the focus and still be the active one, in which case its lights are
    // drawn again for the unfocused state.
    if (is_active_instance()) {
        delegate_->refresh_leds();
    }
    send(touched_.reset());
    label_preset_buttons(false);
}

// While focused, the preset buttons are asynchronous controls named after the selected sound;
// otherwise they are plain buttons reading "Previous" and "Next". Does nothing without an
// accessibility hub.
void instance_client::label_preset_buttons(bool focused)
{
    if (!links_.accessibility) {
        return;
    }
    auto& hub = *links_.accessibility;
    for (const client_action_kind kind : preset_buttons) {
        // A button without a control id keeps its type, but its text is still updated below.
        if (const auto control = hub.control_id_for_key(make_client_action_key(kind))) {
            hub.update_control_type(control->control_id, control->layer,
                                    focused ? accessibility_control_type::async_button
                                            : accessibility_control_type::button);
        }
    }
    if (!focused) {
        hub.update_control_data(make_client_action_key(preset_buttons[0]), "Previous");
        hub.update_control_data(make_client_action_key(preset_buttons[1]), "Next");
        return;
    }
    name_preset_buttons();
}

// Needs a non-null accessibility hub, which label_preset_buttons checks before calling. With a
// selected sound called "Pad" the texts become "Previous preset: Pad" and "Next preset: Pad".
void instance_client::name_preset_buttons()
{
    auto& hub = *links_.accessibility;
    const auto& sounds = models_.browser->get_data().sounds;
    std::string_view sound;
    // The index must lie within the loaded items: with three sounds, 0 to 2 give a name, while 3,
    // a negative index or no selection leaves the name empty.
    if (sounds.selected_index && *sounds.selected_index >= 0 &&
        static_cast<std::size_t>(*sounds.selected_index) < sounds.items.size()) {
        sound = sounds.items[static_cast<std::size_t>(*sounds.selected_index)].name;
    }
    hub.update_control_data(make_client_action_key(preset_buttons[0]), "Previous preset: " + std::string(sound));
    hub.update_control_data(make_client_action_key(preset_buttons[1]), "Next preset: " + std::string(sound));
}

// Hands the play-assist side this instance's state and its Fluxplay model, or null in place of the
// model while the host has Fluxplay disabled.
void instance_client::take_play_assist()
{
    perform_action(actions::device_actions::set_odr_model{vq::symbol("instance_client_state"), models_.state});
    attach_fluxplay_model();
    delegate_->refresh_leds();
}

// Unknown names and the mixer are refused, the parameter page is always there, and the browser and
// Fluxplay follow the host's flags.
bool instance_client::has_page(vq::symbol name) const
{
    const auto page = page_named(name);
    if (!page) {
        return false;
    }
    switch (*page) {
    case instance_page::browser:
        return host_state().browser_enabled;
    case instance_page::mixer:
        return false;
    case instance_page::parameter:
        return true;
    case instance_page::fluxplay:
        return host_state().fluxplay_enabled;
    }
    return false;
}

void instance_client::set_page(vq::symbol name)
{
    const auto page = page_named(name);
    if (!page) {
        spdlog::error("instance client: unknown page {}", name);
        return;
    }
    if (*page != this->page()) {
        perform_page_change(*page);
    }
}

// An unavailable Fluxplay page is refused and changes nothing, while an unavailable browser
// becomes the parameter page. Asking for a disabled browser while on the parameter page therefore
// sends the host nothing, yet still redraws the page when focused.
void instance_client::perform_page_change(instance_page page)
{
    const auto& host = host_state();
    if (page == instance_page::fluxplay && !host.fluxplay_enabled) {
        spdlog::error("instance_client::perform_page_change: fluxplay requested, but not available");
        return;
    }
    if (page == instance_page::browser && !host.browser_enabled) {
        page = instance_page::parameter;
    }
    auto& device = models_.state->device_owned_state();
    // The page is stored and reported even without the focus, so focus_acquired can later open the
    // page chosen meanwhile.
    if (page != device.page) {
        device.page = page;
        links_.host->device_owned_state_changed(name(), device);
    }
    // With the onboard engines active the play-assist page shows instead, so the lights, tracking
    // and page action below are skipped. The page has to be stored by now, because
    // request_play_assist_focus checks it.
    if (page == instance_page::fluxplay &&
        links_.play_assist->data().active_focus == models::play_assist_focus::onboard) {
        request_play_assist_focus();
        return;
    }
    if (!focused_) {
        return;
    }
    delegate_->set_led_page(static_cast<int>(page));
    track_page_change(page);
    perform_action(actions::device_actions::set_page{page_name(page)});
    if (page == instance_page::parameter) {
        // Encoders already held when the page opens are resolved to the parameters they now stand
        // for, so a touch begun earlier is not lost.
        send(touched_.resolve(delegate_->touched_encoders(),
                              [this](std::size_t erp) { return parameter_page_.parameter_at(erp); }));
        parameter_page_.refresh_erp_parameter_ids(true);
        request_daw_parameter_page_if_needed();
    } else {
        // The other pages have no touched parameters, so touches left from the parameter page are
        // cleared.
        send(touched_.reset());
        if (page == instance_page::fluxplay) {
            fluxplay_filter_.refresh_quantizers();
        } else if (page == instance_page::browser) {
            browser_focus_.page_entered();
        }
    }
    // Comes last so that the lights reflect the page contents set up above.
    delegate_->refresh_leds();
}

void instance_client::request_play_assist_focus()
{
    if (focused_ && page() == instance_page::fluxplay) {
        perform_action(actions::device_actions::request_focus{client_names().play_assist});
    }
}

void instance_client::attach_fluxplay_model()
{
    links_.play_assist->set_host_fluxplay_model(host_state().fluxplay_enabled ? models_.fluxplay : nullptr);
}

// Writes the host's tempo into the device's engines, held between 1 and 999: 0.5 is stored as 1
// and 1200 as 999. A missing tempo leaves the engines alone.
void instance_client::apply_host_tempo()
{
    const auto& tempo = host_state().tempo;
    // Neither comparison of the range holds for NaN: a tempo of no finite
    // value is refused before it.
    if (!tempo || !std::isfinite(*tempo)) {
        return;
    }
    const auto engines = links_.play_assist->fluxplay_engine_model();
    float& stored = engines->data().midi_configuration.tempo;
    const float clamped = std::clamp(*tempo, lowest_tempo, highest_tempo);
    // Compared after clamping, so a host that repeats 1200 while 999 is stored causes no further
    // notification.
    if (clamped == stored) {
        return;
    }
    stored = clamped;
    engines->notify_model_changed();
}

void instance_client::set_host_owned_state(odr::pmx::instance::host_owned_instance_client_state_data state)
{
    // These are references into the model, not copies. Every comparison of old and new has to
    // happen before the move below, after which old_state reads the new values and state must not
    // be read.
    const auto& old_state = host_state();
    const auto& old_identifier = old_state.dawcontrol_plugin_identifier;
    const auto& new_identifier = state.dawcontrol_plugin_identifier;
    if (old_identifier != new_identifier) {
        // The old plug-in's mapping goes first, so that the DAW's focus on it
        // no longer leads here; a mapping another instance took over stays.
        if (old_identifier && links_.global_state->mapped_client(*old_identifier) == name()) {
            links_.global_state->remove_plugin_mapping(*old_identifier);
        }
        if (new_identifier) {
            perform_action(actions::device_actions::set_plugin_identifier{name(), *new_identifier});
        }
    }
    // True when the new state disables the page now showing, for example Fluxplay switched off
    // while the Fluxplay page is open.
    const bool fallback = (!state.fluxplay_enabled && page() == instance_page::fluxplay) ||
                          (!state.browser_enabled && page() == instance_page::browser);
    // Transport, undo and quantize count whenever the incoming state has them set, the browser
    // flag only when it changes.
    const bool led_interest = state.transport_section_state || state.undo_state || state.quantize_state ||
                              state.browser_enabled != old_state.browser_enabled;
    const bool fluxplay_changed = state.fluxplay_enabled != old_state.fluxplay_enabled;
    models_.state->host_owned_state() = std::move(state);
    models_.state->notify_host_owned_state_changed();
    const bool active = is_active_instance();
    // Only the active instance may set the engines' tempo; otherwise hosts in the background would
    // overwrite each other's.
    if (active) {
        apply_host_tempo();
    }
    if (fluxplay_changed && (focused_ || active)) {
        attach_fluxplay_model();
    }
    // A focused client always redraws its lights; an unfocused one does so only if it is active
    // and something in led_interest applies.
    if (focused_ || (led_interest && active)) {
        delegate_->refresh_leds();
    }
    // Runs after the new state is stored, because perform_page_change reads the host flags from
    // the model. Through it the host also learns of the forced page.
    if (fallback) {
        perform_page_change(instance_page::parameter);
    }
}

// Returns whether the change was recorded, which is false when there is no tracker.
bool instance_client::record_focus_change(const focus_change_record& change)
{
    if (!links_.tracker) {
        return false;
    }
    record_focus_event(page(), change.previous_page, change.button);
    return true;
}

// A page change inside the client gives "instance_client" as the previous page and names no
// button.
void instance_client::track_page_change(instance_page page)
{
    if (links_.tracker) {
        record_focus_event(page, "instance_client", std::nullopt);
    }
}

// Uses the tracker unchecked, so callers test it first. The instance's name, version, plug-in
// format and id are added to the common focus event, which tells instances apart in the usage
// data.
void instance_client::record_focus_event(instance_page page, std::string_view previous_page,
                                         const std::optional<client_action>& button)
{
    auto event = make_focus_changed_tracking_event(client_odr_client_name(vq::symbol("instance_client")),
                                                   page_name(page).view(), previous_page, button);
    event.extra_values.emplace("Instance Name", protocol::property_value{info.name});
    event.extra_values.emplace("Instance Version", protocol::property_value{info.version});
    event.extra_values.emplace(usage_data::plugin_type_key,
                               protocol::property_value{std::string(plugin_format_name(info.type))});
    event.extra_values.emplace(usage_data::instance_id_key,
                               protocol::property_value{std::string(name().value().view())});
    links_.tracker->record_event(event);
}

void instance_client::refresh_leds_if_focused()
{
    if (focused_) {
        delegate_->refresh_leds();
    }
}

// The browser wants it whenever focused; the parameter page only for a standalone host and while
// shift is held. Without the focus the answer is always no.
bool instance_client::wants_joycoder() const
{
    if (!focused_) {
        return false;
    }
    switch (page()) {
    case instance_page::browser:
        return true;
    case instance_page::parameter:
        return is_standalone_host() && delegate_->shift_held();
    default:
        return false;
    }
}

}  // namespace vq::odr::renderer::pmx
