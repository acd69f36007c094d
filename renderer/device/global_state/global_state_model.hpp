#pragma once

#include "protocol/symbols/client_name.hpp"

#include <optional>

// What the focus decisions rest on, read by the delegates and the clients:
// who has the focus, the active instance, the DAW control flags, the
// fixed-velocity override and the host connection. Event thread.
namespace vq::odr::renderer::pmx {

class global_state_model {
public:
    bool host_connected() const { return host_connected_; }
    void set_host_connected(bool connected) { host_connected_ = connected; }

    bool fixed_velocity_override() const { return fixed_velocity_override_; }
    void set_fixed_velocity_override(bool on) { fixed_velocity_override_ = on; }

    client_odr_client_name focused_client_name() const { return focused_client_; }
    bool focused_client_is_instance() const { return focused_is_instance_; }
    void set_focused_client(client_odr_client_name name, bool is_instance)
    {
        focused_client_ = name;
        focused_is_instance_ = is_instance;
    }

    const std::optional<client_odr_client_name>& active_instance_client() const { return active_instance_; }
    void set_active_instance_client(std::optional<client_odr_client_name> name) { active_instance_ = name; }

    bool genericdaw_available() const { return genericdaw_available_; }
    void set_genericdaw_available(bool available) { genericdaw_available_ = available; }
    // Only while a DAW is connected.
    bool plugin_button_available() const { return genericdaw_available_ && plugin_button_available_; }
    void set_plugin_button_available(bool available) { plugin_button_available_ = available; }
    bool follow_daw_plugin() const { return follow_daw_plugin_; }
    void set_follow_daw_plugin(bool follow) { follow_daw_plugin_ = follow; }

private:
    bool host_connected_ = false;
    bool fixed_velocity_override_ = false;
    client_odr_client_name focused_client_;
    std::optional<client_odr_client_name> active_instance_;
    bool focused_is_instance_ = false;
    bool genericdaw_available_ = false;
    bool plugin_button_available_ = false;
    bool follow_daw_plugin_ = false;
};

}  // namespace vq::odr::renderer::pmx
