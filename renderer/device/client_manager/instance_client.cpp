#include "device/client_manager/instance_client.hpp"

#include "app/core/tables/usage_data_names.hpp"
#include "clients/instance/instance_button_tables.hpp"
#include "device/data_tracking/focus_changed_event.hpp"
#include "device/global_state/client_names.hpp"
#include "models/parameters/view_navigation.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace vq::odr::renderer::pmx {

namespace {

using odr::pmx::instance::instance_page;
using protocol::plugin_action_kind;
namespace ca = client_actions;

// By page value.
const std::array<vq::symbol, 4>& page_names()
{
    static const std::array<vq::symbol, 4> names{vq::symbol("browser"), vq::symbol("mixer"),
                                                 vq::symbol("parameter"), vq::symbol("fluxplay")};
    return names;
}

std::optional<instance_page> page_named(vq::symbol name)
{
    const auto& names = page_names();
    const auto found = std::ranges::find(names, name);
    if (found == names.end()) {
        return std::nullopt;
    }
    return static_cast<instance_page>(found - names.begin());
}

vq::symbol page_name(instance_page page) { return page_names()[static_cast<std::size_t>(page)]; }

std::string_view plugin_format_name(instance_type type)
{
    static constexpr std::array<std::string_view, 6> names{"standalone", "vst2", "vst3", "audio_unit", "aax", "unknown"};
    const auto index = static_cast<std::size_t>(type);
    return index < names.size() ? names[index] : names.back();
}

// The host's tempo range on the device's engines.
constexpr float lowest_tempo = 1.0F;
constexpr float highest_tempo = 999.0F;

bool is_focus_event(const client_action& action)
{
    return std::holds_alternative<ca::focus_events_device_connection_state>(action) ||
           std::holds_alternative<ca::focus_events_secondary_focus_acquired>(action) ||
           std::holds_alternative<ca::focus_events_secondary_focus_released>(action);
}

bool takes_unfocused(const client_action& action, bool transport_enabled)
{
    using enum client_action_kind;
    switch (kind_of(action)) {
    case joycoder_push_event: case joycoder_encoder_event: case button_undo: case button_redo: case button_quantize:
        return true;
    default:
        return transport_enabled && is_transport_button(kind_of(action));
    }
}

constexpr std::array<client_action_kind, 2> preset_buttons{client_action_kind::button_preset_previous,
                                                           client_action_kind::button_preset_next};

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
    void owner_changed(const data& record) override
    {
        if (client_ != nullptr) {
            client_->check_chain_link(record);
        }
    }
    void view_changed(const data& /*record*/) override {}
    void host_section_changed(const data& /*record*/) override { select(); }
    void selected_index_changed(const data& /*record*/) override { page_and_select(); }
    void view_index_changed(const data& /*record*/) override {}
    void active_changed(const data& /*record*/) override { page_and_select(); }
    void host_slot_enabled_changed(const data& /*record*/) override { page_and_select(); }
    void vts_plugin_index_changed(const data& /*record*/) override {}
    void detach() { client_ = nullptr; }

private:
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
    models_.state->device_owned_state().page = instance_page::parameter;
    if (device_chain_) {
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
    const auto& identifier = host_state().dawcontrol_plugin_identifier;
    if (identifier && links_.global_state->mapped_client(*identifier) == name()) {
        links_.global_state->remove_plugin_mapping(*identifier);
    }
}

bool instance_client::is_active_instance() const
{
    return links_.global_state->active_instance_client() == name();
}

void instance_client::focus_acquired()
{
    links_.play_assist->add_observer(play_assist_observer_);
    perform_action(actions::device_actions::set_odr_model{vq::symbol("browser"), models_.browser});
    perform_action(actions::device_actions::set_odr_model{vq::symbol("parameter"), models_.parameters});
    perform_action(actions::device_actions::set_odr_model{vq::symbol("plugin_chain"), models_.plugin_chain});
    focused_ = true;
    delegate_->set_page_leds(true);
    delegate_->set_transport_leds(true);
    perform_page_change(page());
    label_preset_buttons(true);
}

void instance_client::focus_released()
{
    links_.play_assist->remove_observer(play_assist_observer_);
    focused_ = false;
    delegate_->set_page_leds(false);
    delegate_->set_transport_leds(is_standalone_host());
    if (is_active_instance()) {
        delegate_->refresh_leds();
    }
    send(touched_.reset());
    label_preset_buttons(false);
}

void instance_client::label_preset_buttons(bool focused)
{
    if (!links_.accessibility) {
        return;
    }
    auto& hub = *links_.accessibility;
    for (const client_action_kind kind : preset_buttons) {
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

void instance_client::name_preset_buttons()
{
    auto& hub = *links_.accessibility;
    const auto& sounds = models_.browser->get_data().sounds;
    std::string_view sound;
    if (sounds.selected_index && *sounds.selected_index >= 0 &&
        static_cast<std::size_t>(*sounds.selected_index) < sounds.items.size()) {
        sound = sounds.items[static_cast<std::size_t>(*sounds.selected_index)].name;
    }
    hub.update_control_data(make_client_action_key(preset_buttons[0]), "Previous preset: " + std::string(sound));
    hub.update_control_data(make_client_action_key(preset_buttons[1]), "Next preset: " + std::string(sound));
}

void instance_client::take_play_assist()
{
    perform_action(actions::device_actions::set_odr_model{vq::symbol("instance_client_state"), models_.state});
    attach_fluxplay_model();
    delegate_->refresh_leds();
}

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
    if (page != device.page) {
        device.page = page;
        links_.host->device_owned_state_changed(name(), device);
    }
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
        send(touched_.resolve(delegate_->touched_encoders(),
                              [this](std::size_t erp) { return parameter_page_.parameter_at(erp); }));
        parameter_page_.refresh_erp_parameter_ids(true);
        request_daw_parameter_page_if_needed();
    } else {
        send(touched_.reset());
        if (page == instance_page::fluxplay) {
            fluxplay_filter_.refresh_quantizers();
        } else if (page == instance_page::browser) {
            browser_focus_.page_entered();
        }
    }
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
    if (clamped == stored) {
        return;
    }
    stored = clamped;
    engines->notify_model_changed();
}

void instance_client::set_host_owned_state(odr::pmx::instance::host_owned_instance_client_state_data state)
{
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
    const bool fallback = (!state.fluxplay_enabled && page() == instance_page::fluxplay) ||
                          (!state.browser_enabled && page() == instance_page::browser);
    const bool led_interest = state.transport_section_state || state.undo_state || state.quantize_state ||
                              state.browser_enabled != old_state.browser_enabled;
    const bool fluxplay_changed = state.fluxplay_enabled != old_state.fluxplay_enabled;
    models_.state->host_owned_state() = std::move(state);
    models_.state->notify_host_owned_state_changed();
    const bool active = is_active_instance();
    if (active) {
        apply_host_tempo();
    }
    if (fluxplay_changed && (focused_ || active)) {
        attach_fluxplay_model();
    }
    if (focused_ || (led_interest && active)) {
        delegate_->refresh_leds();
    }
    if (fallback) {
        perform_page_change(instance_page::parameter);
    }
}

void instance_client::handle_client_action(const client_action& action, bool focused)
{
    if (is_focus_event(action)) {
        return;
    }
    const auto converted =
        convert_instance_event(action, {host_state(), page(), focused, delegate_->shift_held(), *filter_,
                                        parameter_page_, std::chrono::steady_clock::now, &fluxplay_filter_,
                                        &browser_input_});
    if (converted) {
        perform_client_action(*converted, focused);
    }
    const auto& host = host_state();
    if (std::holds_alternative<ca::button_shift>(action) || focused ||
        (is_standalone_host() && (host.transport_section_state || host.undo_state || host.quantize_state))) {
        delegate_->refresh_leds();
    }
}

bool instance_client::handle_unfocused_action(const client_action& action)
{
    if (!takes_unfocused(action, host_state().transport_section_state.has_value())) {
        return false;
    }
    handle_client_action(action, focused_);
    return true;
}

void instance_client::perform_client_action(const instance_client_action& action, bool focused)
{
    if (const auto* own = std::get_if<instance_own_action>(&action)) {
        switch (*own) {
        case instance_own_action::browser_page:
            if (host_state().browser_enabled) {
                set_page(page_name(instance_page::browser));
            }
            return;
        case instance_own_action::mixer_page:
            set_page(page_name(instance_page::mixer));
            return;
        case instance_own_action::parameter_page:
            set_page(page_name(instance_page::parameter));
            return;
        case instance_own_action::fluxplay_page:
            if (host_state().fluxplay_enabled) {
                set_page(page_name(instance_page::fluxplay));
            } else {
                request_play_assist_focus();
            }
            return;
        case instance_own_action::insert_plugin:
            insert_plugin(focused);
            return;
        case instance_own_action::cancel_insertion:
            cancel_insertion(focused);
            return;
        }
        return;
    }
    if (const auto* plugin = std::get_if<protocol::plugin_action>(&action)) {
        links_.host->plugin_action(name(), *plugin, focused);
    }
    follow_up(action, focused);
}

void instance_client::follow_up(const instance_client_action& action, bool focused)
{
    switch (page()) {
    case instance_page::browser:
        browser_focus_.apply(action);
        return;
    case instance_page::parameter:
        follow_up_parameter_page(action, focused);
        return;
    case instance_page::fluxplay:
        if (const auto* plugin = std::get_if<protocol::plugin_action>(&action)) {
            using viewstate_action = protocol::plugin_action_of<plugin_action_kind::fluxplay_device_owned_viewstate_changed>;
            if (const auto* viewstate = std::get_if<viewstate_action>(plugin)) {
                models_.fluxplay->device_owned_viewstate() = std::get<0>(viewstate->value);
                models_.fluxplay->notify_device_owned_viewstate_changed();
            }
        }
        return;
    case instance_page::mixer:
        return;
    }
}

void instance_client::follow_up_parameter_page(const instance_client_action& action, bool focused)
{
    using page_index_action = protocol::plugin_action_of<plugin_action_kind::plugin_parameter_set_page_index>;
    const auto* event = std::get_if<client_action>(&action);
    if (event != nullptr) {
        if (const auto* button = std::get_if<ca::display_button>(event); button != nullptr && button->pressed) {
            move_page_list(parameter_page_.paged_page_list_offset(button->button, delegate_->shift_held()));
        }
        if (const auto* shift = std::get_if<ca::button_shift>(event)) {
            models_.parameters->page_list().shift_held = shift->pressed;
            models_.parameters->notify_page_list_offset_changed();
        }
    }
    const auto* plugin = std::get_if<protocol::plugin_action>(&action);
    const auto* page_index = plugin != nullptr ? std::get_if<page_index_action>(plugin) : nullptr;
    if (page_index != nullptr) {
        show_page_index(page_index->value);
    }
    if (!focused) {
        return;
    }
    if (event != nullptr) {
        if (const auto* touch = std::get_if<ca::erp_touch_event>(event);
            touch != nullptr && touch->encoder >= 1 && touch->encoder <= touched_erp_tracker::capacity) {
            if (const auto parameter = parameter_page_.parameter_at(touch->encoder - 1U)) {
                links_.host->plugin_action(name(), touched_.update(*parameter, touch->touched), true);
            }
        }
    }
    if (page_index != nullptr) {
        refresh_parameter_page();
    }
}

void instance_client::show_page_index(const models::view_address& address)
{
    auto& data = models_.parameters->data();
    if (!models::view_address_is_valid(data.host_owned_viewstate, address)) {
        return;
    }
    const models::view_address previous = data.device_owned_viewstate.view_address;
    addresses_.set_view_address(*models_.parameters, address, true, true);
    const bool edit = models::view_address_has_group(address);
    if (links_.tracker) {
        links_.tracker->record_event("VTS Edit Mode", protocol::property_value{std::int64_t{edit ? 1 : 0}});
    }
    move_page_list(parameter_page_.page_list_offset_showing(previous, address));
}

void instance_client::refresh_parameter_page()
{
    if (focused_) {
        send(touched_.reset());
        send(touched_.resolve(delegate_->touched_encoders(),
                              [this](std::size_t erp) { return parameter_page_.parameter_at(erp); }));
        parameter_page_.refresh_erp_parameter_ids(false);
        delegate_->refresh_leds();
    }
    if (!chain_linked_ || !device_chain_->data().view) {
        return;
    }
    const auto& layout = models_.parameters->get_data().host_owned_viewstate.vts2_layout;
    const bool pages = layout && !layout->groups.empty();
    auto& view = *device_chain_->data().view;
    if (view.has_parameter_pages != pages) {
        view.has_parameter_pages = pages;
        device_chain_->notify_view_changed();
    }
}

void instance_client::send(const touched_erp_tracker::plugin_actions& actions)
{
    if (!actions.empty()) {
        links_.host->plugin_actions(name(), {actions.data(), actions.size()}, true);
    }
}

bool instance_client::record_focus_change(const focus_change_record& change)
{
    if (!links_.tracker) {
        return false;
    }
    record_focus_event(page(), change.previous_page, change.button);
    return true;
}

void instance_client::track_page_change(instance_page page)
{
    if (links_.tracker) {
        record_focus_event(page, "instance_client", std::nullopt);
    }
}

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

void instance_client::set_mixer_data(models::mixer_model_track_data data)
{
    models_.mixer->data() = std::move(data);
    models_.mixer->notify_model_changed();
    refresh_leds_if_focused();
}

void instance_client::set_mixer_meters(const models::mixer_meters& meters)
{
    auto& tracks = models_.mixer->data().track_infos;
    const std::size_t count = std::min(tracks.size(), meters.size());
    for (std::size_t track = 0; track < count; ++track) {
        tracks[track].meter = meters[track];
    }
    models_.mixer->notify_meters_changed();
}

void instance_client::reset_page_list_offset()
{
    if (models_.parameters->get_data().host_owned_viewstate.vts2_layout &&
        models_.parameters->page_list().page_list_offset != 0) {
        move_page_list(0);
    }
}

void instance_client::move_page_list(std::optional<std::uint8_t> offset)
{
    if (offset) {
        models_.parameters->page_list().page_list_offset = *offset;
        models_.parameters->notify_page_list_offset_changed();
    }
}

void instance_client::set_parameter_page(models::parameter_page_viewmodel_data<protocol::device_asset_id> data)
{
    models_.parameters->data() = std::move(data);
    models_.parameters->notify_model_changed();
    addresses_.forget();
    const auto& model = models_.parameters->get_data();
    if (!model.device_owned_viewstate.force_host_viewstate && model.host_owned_viewstate.vts2_layout) {
        if (!std::holds_alternative<models::vts2_view_address>(model.device_owned_viewstate.view_address)) {
            addresses_.set_view_address(*models_.parameters, models::vts2_view_address{}, true, true);
        }
        reset_page_list_offset();
    }
    refresh_parameter_page();
}

void instance_client::set_plugin_data(models::parameter_page_plugin_data<protocol::device_asset_id> data)
{
    models_.parameters->data().plugin_data = std::move(data);
    models_.parameters->notify_plugin_data_changed();
    if (focused_) {
        parameter_page_.refresh_erp_parameter_ids(false);
        delegate_->refresh_leds();
    }
}

void instance_client::set_parameter_device_owned_viewstate(models::parameter_page_device_owned_viewstate viewstate)
{
    auto& current = models_.parameters->data().device_owned_viewstate;
    if (viewstate.view_address.index() == current.view_address.index() || viewstate.force_host_viewstate) {
        current.force_host_viewstate = viewstate.force_host_viewstate;
    }
    addresses_.set_view_address(*models_.parameters, viewstate.view_address, viewstate.force_host_viewstate, true);
    refresh_parameter_page();
}

void instance_client::set_parameter_host_owned_viewstate(models::parameter_page_host_owned_viewstate viewstate)
{
    auto& layouts = models_.parameters->data().host_owned_viewstate;
    const bool had_vts2 = layouts.vts2_layout.has_value();
    layouts = std::move(viewstate);
    models_.parameters->notify_host_owned_viewstate_changed();
    repair_view_address(had_vts2);
}

void instance_client::repair_view_address(bool had_vts2)
{
    constexpr std::size_t vts1 = 0;
    constexpr std::size_t vts2 = 1;
    const auto& model = models_.parameters->get_data();
    const bool has_vts1 = model.host_owned_viewstate.vts1_layout.has_value();
    const bool has_vts2 = model.host_owned_viewstate.vts2_layout.has_value();
    const bool on_vts2 = std::holds_alternative<models::vts2_view_address>(model.device_owned_viewstate.view_address);
    const auto switch_to = [this](std::size_t layout) {
        addresses_.set_view_address(*models_.parameters, addresses_.remembered_or_first(layout), true, true);
    };
    if (on_vts2 && !has_vts2) {
        if (!has_vts1) {
            refresh_parameter_page();
            return;
        }
        switch_to(vts1);
    } else if (has_vts1 || on_vts2) {
        if (has_vts2 && !had_vts2) {
            switch_to(vts2);
        }
    } else {
        // A vts1 address without its layout.
        if (!has_vts2) {
            refresh_parameter_page();
            return;
        }
        switch_to(vts2);
    }
    reset_page_list_offset();
    refresh_parameter_page();
}

void instance_client::update_parameter_value(parameter_id parameter, const models::parameter_value& value)
{
    auto& parameters = models_.parameters->data().plugin_data.parameters;
    const auto found = parameters.find(parameter);
    if (found == parameters.end()) {
        std::size_t held_back = 0;
        if (unknown_parameter_log_.allow(held_back)) {
            if (held_back != 0) {
                spdlog::critical("parameter_page_model_set_parameter_value: {} more unknown parameters not logged",
                                 held_back);
            }
            spdlog::critical("parameter_page_model_set_parameter_value: no parameter with ID {}", parameter);
        }
        return;
    }
    if (found->second.index() == value.index()) {
        models::set_parameter_value(parameters, parameter, value);
    } else {
        spdlog::error("Invalid VTS parameter value given to update VTS parameter");
    }
    models_.parameters->notify_parameter_value_changed(parameter);
}

void instance_client::set_browser_data(models::device_browser_data data)
{
    models_.browser->data() = std::move(data);
    models_.browser->notify_data_changed();
    if (focused_) {
        browser_focus_.update(true);
    }
    refresh_leds_if_focused();
}

void instance_client::set_sounds(models::device_sound_results sounds)
{
    models_.browser->data().sounds = std::move(sounds);
    models_.browser->notify_sounds_changed();
    refresh_leds_if_focused();
}

void instance_client::set_filters(models::device_browser_filters filters)
{
    models_.browser->data().filters = std::move(filters);
    models_.browser->notify_filters_changed();
    refresh_leds_if_focused();
}

void instance_client::set_filter(models::browser_filters_property property, models::device_browser_filter_value filter)
{
    if (models::apply_filter(models_.browser->data().filters, property, std::move(filter))) {
        models_.browser->notify_filter_changed(property);
        refresh_leds_if_focused();
    }
}

void instance_client::set_filter_selection(models::browser_filters_property property,
                                           const models::browser_filter_selection& selection)
{
    if (models::apply_filter_selection(models_.browser->data().filters, property, selection)) {
        models_.browser->notify_filter_selection_changed(property);
    }
    refresh_leds_if_focused();
}

void instance_client::set_browser_settings(models::browser_settings settings)
{
    models_.browser->settings() = settings;
    models_.browser->notify_settings_changed();
    refresh_leds_if_focused();
}

void instance_client::set_sound_selection(std::optional<int> selection)
{
    models_.browser->data().sounds.selected_index = selection;
    models_.browser->notify_sound_selection_changed();
    refresh_leds_if_focused();
    if (!links_.accessibility) {
        return;
    }
    name_preset_buttons();
    auto& hub = *links_.accessibility;
    for (const client_action_kind kind : preset_buttons) {
        if (const auto control = hub.control_id_for_key(make_client_action_key(kind))) {
            hub.speak_control(control->control_id);
        }
    }
}

void instance_client::set_sound_item(int index, models::device_sound_item item)
{
    auto& items = models_.browser->data().sounds.items;
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) {
        spdlog::warn("sound_item index out of range");
        return;
    }
    items[static_cast<std::size_t>(index)] = std::move(item);
    models_.browser->notify_sound_item_changed(index);
    refresh_leds_if_focused();
}

void instance_client::record_added_plugins(const models::plugin_chain_model_data& chain)
{
    const std::size_t old_count = models_.plugin_chain->get_data().plugins.size();
    const std::size_t new_count = chain.plugins.size();
    // The last entry is the slot a new plug-in goes into.
    if (!links_.tracker || new_count < 2) {
        return;
    }
    const std::size_t first = old_count < 2 ? 0 : old_count - 1;
    for (std::size_t entry = first; entry < new_count - 1; ++entry) {
        protocol::data_tracking_event event{
            "Plugin Added to Instance Client", protocol::property_value{chain.plugins[entry].name}, {}};
        event.extra_values.emplace("Instance Name", protocol::property_value{info.name});
        event.extra_values.emplace("Instance Version", protocol::property_value{info.version});
        event.extra_values.emplace(usage_data::plugin_type_key,
                                   protocol::property_value{std::string(plugin_format_name(info.type))});
        event.extra_values.emplace("Plugin Chain Size",
                                   protocol::property_value{static_cast<std::uint64_t>(new_count - 1)});
        links_.tracker->record_event(event);
    }
}

void instance_client::set_plugin_chain(models::plugin_chain_model_data chain)
{
    const std::size_t old_count = models_.plugin_chain->get_data().plugins.size();
    if (adding_plugin_ && (chain.plugins.size() > old_count || old_count <= 1)) {
        adding_plugin_ = false;
    }
    record_added_plugins(chain);
    models_.plugin_chain->data() = std::move(chain);
    models_.plugin_chain->notify_model_changed();
    sync_device_plugin_chain();
    refresh_leds_if_focused();
}

void instance_client::set_plugin_index(int index)
{
    auto& current = models_.plugin_chain->data().current_plugin_index;
    if (index == current) {
        return;
    }
    current = index;
    models_.plugin_chain->notify_current_plugin_index_changed();
    sync_device_chain_index();
    refresh_leds_if_focused();
}

void instance_client::sync_device_chain_index()
{
    if (!chain_linked_ || !device_chain_->data().view) {
        return;
    }
    auto& view = *device_chain_->data().view;
    const std::int32_t index = models_.plugin_chain->get_data().current_plugin_index;
    if (view.current_index != index) {
        view.current_index = index;
        device_chain_->notify_current_index_changed();
    }
}

void instance_client::check_chain_link(const models::device_plugin_chain_model_data& data)
{
    if (!data.shown || data.owner != name().value()) {
        chain_linked_ = false;
        return;
    }
    if (chain_linked_) {
        return;
    }
    chain_linked_ = true;
    device_chain_->data().view.reset();
    sync_device_plugin_chain();
}

void instance_client::sync_device_plugin_chain()
{
    if (!chain_linked_) {
        return;
    }
    auto& record = device_chain_->data();
    if (!record.view) {
        record.view.emplace().instance_name = info.name;
    }
    auto& view = *record.view;
    view.adding_plugin = adding_plugin_;
    const auto& chain = models_.plugin_chain->get_data();
    // A chain of only one entry has no empty slot to show.
    const bool may_be_empty = chain.plugins.size() != 1;
    view.plugins.clear();
    for (const auto& entry : chain.plugins) {
        view.plugins.push_back({.name = entry.name,
                                .vts_version = static_cast<std::uint8_t>(
                                    entry.supported_vts_version.value_or(models::vts_version::vts1)),
                                .is_empty = may_be_empty && entry.name == "Empty"});
    }
    view.current_index = chain.current_plugin_index;
    device_chain_->notify_view_changed();
    refresh_parameter_page();
}

void instance_client::sync_plugin_chain_selection()
{
    if (!chain_linked_ || !device_chain_->data().view) {
        return;
    }
    const std::int64_t selected = device_chain_->data().view->current_index;
    const std::int64_t current = models_.plugin_chain->get_data().current_plugin_index;
    if (selected != current) {
        perform_client_action(make_plugin_action<plugin_action_kind::plugin_chain_navigate>(
                                  static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                      selected - current, INT32_MIN, INT32_MAX))),
                              focused_);
    }
}

void instance_client::request_daw_parameter_page_if_needed()
{
    if (!focused_ || !chain_linked_ || !device_chain_->data().active) {
        return;
    }
    const auto page = device_chain_->daw_parameter_page();
    if (!page || *page != device_chain_->data().shown_daw_parameter_page) {
        perform_action(actions::device_actions::request_daw_parameter_page{});
    }
}

void instance_client::insert_plugin(bool focused)
{
    const auto& chain = models_.plugin_chain->get_data();
    if (adding_plugin_ || !chain_linked_ || !device_chain_->data().active || chain.plugins.empty()) {
        return;
    }
    // The last entry is the slot a new plug-in goes into; an index the host
    // sent outside the list counts from the list's end.
    const auto count = static_cast<std::int64_t>(chain.plugins.size());
    const std::int64_t current = std::clamp<std::int64_t>(chain.current_plugin_index, 0, count - 1);
    if (const std::int64_t steps = count - current - 1; steps != 0) {
        perform_client_action(
            make_plugin_action<plugin_action_kind::plugin_chain_navigate>(static_cast<std::int32_t>(steps)), focused);
        perform_page_change(instance_page::browser);
    }
    adding_plugin_ = true;
    if (auto& view = device_chain_->data().view) {
        view->adding_plugin = true;
        device_chain_->notify_view_changed();
        delegate_->refresh_leds();
    } else {
        sync_device_plugin_chain();
    }
}

void instance_client::cancel_insertion(bool focused)
{
    // Only a client observing the device's chain is ever linked to it.
    if (!chain_linked_ || !adding_plugin_ || !device_chain_->data().view) {
        return;
    }
    auto& view = device_chain_->data().view;
    const auto& chain = models_.plugin_chain->get_data();
    const auto count = static_cast<std::int64_t>(chain.plugins.size());
    if (count > 1 && chain.current_plugin_index == count - 1) {
        perform_client_action(make_plugin_action<plugin_action_kind::plugin_chain_navigate>(-1), focused);
        adding_plugin_ = false;
        view->adding_plugin = false;
        device_chain_->notify_view_changed();
    }
}

void instance_client::set_fluxplay_state(models::fluxplay_engine_state state)
{
    models_.fluxplay->engine_state() = std::move(state);
    models_.fluxplay->notify_engine_state_changed();
    if (focused_) {
        delegate_->refresh_leds();
        fluxplay_filter_.refresh_quantizers();
        attach_fluxplay_model();
    }
}

void instance_client::set_fluxplay_viewstate(models::fluxplay_device_owned_viewstate viewstate)
{
    models_.fluxplay->device_owned_viewstate() = std::move(viewstate);
    models_.fluxplay->notify_device_owned_viewstate_changed();
    refresh_leds_if_focused();
}

void instance_client::set_tempo(float tempo)
{
    if (is_standalone_host()) {
        links_.host->plugin_action(name(), protocol::plugin_action_of<plugin_action_kind::daw_set_tempo>{tempo},
                                   focused_);
    }
}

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

void instance_client::set_keyglow_owner(bool owner)
{
    keyglow_owner = owner;
    if (owner) {
        perform_action(actions::device_actions::set_odr_model{vq::symbol("keyglow"), models_.keyglow});
    }
    auto& device = models_.state->device_owned_state();
    if (device.has_keyglow_focus != owner) {
        device.has_keyglow_focus = owner;
        links_.host->device_owned_state_changed(name(), device);
    }
}

void instance_client::set_keyglow(odr::pmx::keyglow::keyglow_model_data keyglow)
{
    // Taken whole: the key-glow engine skips the pairs it cannot light.
    models_.keyglow->data() = std::move(keyglow);
    models_.keyglow->notify_model_changed();
}

}  // namespace vq::odr::renderer::pmx
