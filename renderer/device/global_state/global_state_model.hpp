#pragma once

#include "protocol/symbols/client_name.hpp"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the focus decisions rest on, read by the delegates and the clients:
// who has the focus, the registered instance clients and the active one, the
// DAW control flags and its plug-in mapping, the fixed-velocity override and
// the host connection. Event thread only; observers are told synchronously
// from inside the setters, so a reaction may change the model again.
namespace vq::odr::renderer::pmx {

class global_state_model {
public:
    class observer {
    public:
        virtual ~observer() = default;
        virtual void genericdaw_available_changed(bool available) = 0;
        virtual void plugin_button_available_changed(bool available) = 0;
        virtual void focus_client_changed(client_odr_client_name name) = 0;
        virtual void instance_client_added(client_odr_client_name name) = 0;
        virtual void instance_client_removed(client_odr_client_name name) = 0;
        virtual void fixed_velocity_override_changed(bool fixed_velocity_override) = 0;
        virtual void device_connection_state_changed(bool host_connected) = 0;
        virtual void active_instance_client_changed(std::optional<client_odr_client_name> active) = 0;
    };

    // A DAW plug-in identifier and the client that shows that plug-in.
    struct plugin_mapping {
        std::string identifier;
        client_odr_client_name client;
    };

    static constexpr std::size_t max_observers = 3;

    // Kept in address order without duplicates. The observers are installed
    // while the client manager is built; a fourth throws std::length_error and
    // leaves the three in place.
    void add_observer(std::shared_ptr<observer> added);
    void remove_observer(const std::shared_ptr<observer>& removed);

    bool host_connected() const { return host_connected_; }
    // Stores and notifies on every call.
    void set_host_connected(bool connected);

    bool fixed_velocity_override() const { return fixed_velocity_override_; }
    // Stores and notifies on every call.
    void set_fixed_velocity_override(bool on);

    client_odr_client_name focused_client_name() const { return focused_client_; }
    bool focused_client_is_instance() const { return focused_is_instance_; }
    // A name other than the focused one is stored with whether it is an
    // instance and notified; the same name changes nothing.
    void set_focused_client(client_odr_client_name name);

    const std::vector<client_odr_client_name>& instance_names() const { return instance_names_; }
    bool is_instance(client_odr_client_name name) const;
    // Both notify in every case, also when the name was already (or never) there.
    void add_instance_name(client_odr_client_name name);
    void remove_instance_name(client_odr_client_name name);

    const std::optional<client_odr_client_name>& active_instance_client() const { return active_instance_; }
    // A name that is no instance counts as none; notifies only on a change.
    void set_active_instance_client(std::optional<client_odr_client_name> name);

    // Who takes the keyboard's controls: the focused client when it is an
    // instance, the active instance while the DAW control client is focused,
    // else nobody.
    std::optional<client_odr_client_name> control_target() const;

    bool genericdaw_available() const { return genericdaw_available_; }
    // Notifies only on a change.
    void set_genericdaw_available(bool available);
    // Only while a DAW is connected.
    bool plugin_button_available() const { return genericdaw_available_ && plugin_button_available_; }
    // Notifies on every call.
    void set_plugin_button_available(bool available);
    bool follow_daw_plugin() const { return follow_daw_plugin_; }
    void set_follow_daw_plugin(bool follow) { follow_daw_plugin_ = follow; }
    // The DAW control client shows the plug-in's parameters.
    bool parameters_page_active() const { return parameters_page_active_; }
    void set_parameters_page_active(bool active) { parameters_page_active_ = active; }

    // Without an identifier every record of the client goes; with one the
    // identifier is mapped to the client, a different client replacing the
    // old one with a warning.
    void map_dawcontrol_plugin_to_odr_client(client_odr_client_name client, std::optional<std::string_view> identifier);
    void remove_plugin_mapping(std::string_view identifier);
    std::optional<client_odr_client_name> mapped_client(std::string_view identifier) const;
    const std::vector<plugin_mapping>& plugin_mappings() const { return plugin_mappings_; }

    const std::optional<std::string>& daw_focused_plugin() const { return daw_focused_plugin_; }
    void set_daw_focused_plugin(std::optional<std::string> identifier) { daw_focused_plugin_ = std::move(identifier); }
    const std::optional<std::string>& unmapped_daw_focus() const { return unmapped_daw_focus_; }
    void set_unmapped_daw_focus(std::optional<std::string> identifier) { unmapped_daw_focus_ = std::move(identifier); }

private:
    template <typename Call>
    void notify(Call call);

    std::array<std::shared_ptr<observer>, max_observers> observers_;
    std::size_t observer_count_ = 0;
    bool host_connected_ = false;
    bool fixed_velocity_override_ = false;
    client_odr_client_name focused_client_;
    std::optional<client_odr_client_name> active_instance_;
    std::vector<client_odr_client_name> instance_names_;
    bool focused_is_instance_ = false;
    bool genericdaw_available_ = false;
    bool plugin_button_available_ = false;
    bool follow_daw_plugin_ = false;
    bool parameters_page_active_ = false;
    std::vector<plugin_mapping> plugin_mappings_;
    std::optional<std::string> daw_focused_plugin_;
    std::optional<std::string> unmapped_daw_focus_;
};

}  // namespace vq::odr::renderer::pmx
