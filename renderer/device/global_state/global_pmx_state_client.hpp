#pragma once

#include "device/focus/abstract_global_client.hpp"
#include "device/focus/focus_switcher.hpp"
#include "device/global_state/focus_clients.hpp"
#include "device/global_state/global_joycoder_handler.hpp"
#include "device/global_state/global_state_model.hpp"

#include <memory>
#include <optional>
#include <string_view>

namespace vq::odr::models {
class device_plugin_chain_model;
class global_play_assist_model;
}  // namespace vq::odr::models

namespace vq::odr::renderer {
class abstract_global_state_device_specific_delegate;
class accessibility_hub;
}  // namespace vq::odr::renderer

// Decides where the focus goes when a page button is pressed or a client asks
// for it, between the on-device clients and the agent's instance clients, and
// sees every action before anybody else as the focus switcher's filter. Not a
// registered client. A client that has not joined yet is null: what needs it
// is logged at debug level and dropped. Event thread.
namespace vq::odr::renderer::pmx {

class global_state_client final : public abstract_global_client, public global_state_model::observer {
public:
    // The clients it hands actions and focus requests to.
    using clients = global_clients;

    global_state_client(pmx_device_specific_delegate_factory& factory, focus_switcher& focus, clients clients,
                        std::shared_ptr<models::global_play_assist_model> play_assist,
                        std::shared_ptr<accessibility_hub> accessibility,
                        std::shared_ptr<models::device_plugin_chain_model> plugin_chain);

    // "daw" asks for the DAW control client, "instance" for the best instance
    // client; any other name for that registered client. `trigger` is the
    // button that caused the request, for the usage data.
    void focus_client(client_odr_client_name name, const std::optional<client_action>& trigger);
    // True when consumed: only a page the target instance lacks leaves the
    // request to the next handler.
    bool request_instance_focus(std::optional<vq::symbol> page);
    // The DAW focused the plug-in of `identifier`: the focus follows it to
    // its mapped instance when it should. Consumed only while a DAW is there.
    bool follow_genericdaw_focus(std::string_view identifier);
    // An instance names the DAW plug-in it shows (or, without one, drops its
    // mappings); a DAW focus that waited for this mapping is followed now.
    void set_plugin_identifier(client_odr_client_name client, std::optional<std::string_view> identifier);

    // abstract_global_client
    bool handle_client_action(const client_action& action) override;
    bool handle_device_action(const device_action& action) override;

    // global_state_model::observer
    void genericdaw_available_changed(bool available) override;
    void plugin_button_available_changed(bool available) override;
    void focus_client_changed(client_odr_client_name name) override;
    void instance_client_added(client_odr_client_name name) override;
    void instance_client_removed(client_odr_client_name name) override;
    void fixed_velocity_override_changed(bool fixed_velocity_override) override;
    void device_connection_state_changed(bool host_connected) override;
    void active_instance_client_changed(std::optional<client_odr_client_name> active) override;

    const global_joycoder_handler& joycoder() const { return joycoder_; }
    // The lights of the global buttons.
    void refresh_leds();

private:
    // The DAW's mapped instance while a DAW is connected, else the most
    // recently active instance.
    std::optional<client_odr_client_name> instance_to_focus() const;
    void refresh_active_instance();
    // The device's chain belongs to `owner`: whether it is the active
    // instance and holds the focus; the chain's observers hear a change.
    void refresh_chain_owner(std::optional<vq::symbol> owner);
    std::shared_ptr<abstract_instance_client> instance_client(client_odr_client_name name) const;
    bool is_focused(client_odr_client_name name) const;
    // Focuses `name` unless it is focused; true when it did.
    bool focus_unless_focused(client_odr_client_name name, const client_action& trigger);
    void set_daw_page(dawcontrol_page page);
    bool handle_page_button(const client_action& action);
    // While a DAW is there its control client takes the action; else the
    // active instance says whether it did; none without either.
    std::optional<bool> route_to_daw_or_active_instance(const client_action& action);
    // Then the tempo page while focused, else Mackie Control.
    bool route_transport(const client_action& action);
    void update_button_labels(client_odr_client_name focused);

    focus_switcher* focus_;
    std::shared_ptr<global_state_model> model_;
    std::shared_ptr<abstract_global_state_device_specific_delegate> delegate_;
    clients clients_;
    global_joycoder_handler joycoder_;
    std::shared_ptr<models::global_play_assist_model> play_assist_;
    std::shared_ptr<models::device_plugin_chain_model> plugin_chain_;
    std::shared_ptr<accessibility_hub> accessibility_;
};

}  // namespace vq::odr::renderer::pmx
