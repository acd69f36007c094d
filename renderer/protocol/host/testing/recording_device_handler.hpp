/*
 * Overrides a device's command handlers so that a test can check which commands arrived, in what
 * order and with what data. Every override but the heartbeat's appends an entry to one list.
 * Heartbeat, instance, focus and asset commands then go on to the base class, while the model
 * commands end here and the base never sees them. Payloads that are kept sit in optionals, which
 * stay empty until their command arrives and then hold the latest one. Nothing is cleared here, so
 * a test that checks a later step clears the list itself first.
 */
#pragma once

#include "protocol/device/device_command_handler.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a device received from the host, seen from a test: the commands in
// arrival order by name, and the last record of the commands that carry the
// mirrored models. `Base` is the device side that handles everything else.
namespace vq::odr::protocol::pmx::testing {

// Base must declare every handler below as virtual with the same signature, or instantiating the
// template fails to compile.
template <typename Base>
class recording_device_handler : public Base {
public:
    // Instance and focus entries end with the client's name and asset entries with the id, as in
    // "assets_add 0"; the model commands are entered by bare name.
    std::vector<std::string> commands;
    std::optional<models::mixer_model_track_data> mixer;
    std::optional<models::plugin_chain_model_data> plugin_chain;
    std::optional<models::fluxplay_engine_state> fluxplay;
    std::optional<models::parameter_page_plugin_data<device_asset_id>> plugin_data;
    std::optional<models::device_browser_data> browser;
    std::optional<models::parameter_value> parameter_value;
    // The outer optional tells whether the command arrived at all, the inner one whether it
    // selected a sound.
    std::optional<std::optional<int>> sound_selection;
    // Holds the new value alone: the track index and the property it belongs to are dropped.
    std::optional<models::track_info_property_value> track_property;
    std::optional<odr::pmx::instance::host_owned_instance_client_state_data> client_state;
    std::optional<odr::pmx::keyglow::keyglow_model_data> keyglow;
    // Counted apart from the commands, so that heartbeats cannot upset an exact comparison of the
    // list.
    int heartbeats = 0;

    void agent_heartbeat() override
    {
        ++heartbeats;
        Base::agent_heartbeat();
    }
    void add_instance(client_odr_client_name client, instance_info info) override
    {
        // The entry is made before the base handles the command, so whatever arrives during that
        // call is listed after it.
        commands.push_back("client_instance_add " + std::string(client.value().view()));
        Base::add_instance(client, std::move(info));
    }
    void set_focus(client_odr_client_name client) override
    {
        commands.push_back("client_focus_acquire " + std::string(client.value().view()));
        Base::set_focus(client);
    }
    void assets_add(device_asset_id id, std::span<const std::byte, 32> checksum,
                    std::span<const std::byte> data) override
    {
        // Only the id is noted, which is enough to see that an asset came before the record that
        // names it; checksum and bytes go on to the base.
        commands.push_back("assets_add " + std::to_string(id.value()));
        Base::assets_add(id, checksum, data);
    }
    void mixer_model_set(client_odr_client_name, models::mixer_model_track_data data) override
    {
        commands.emplace_back("client_instance_mixer_set_track_data");
        mixer = std::move(data);
    }
    void mixer_model_update_track_property(client_odr_client_name, int, models::track_info_property,
                                           models::track_info_property_value value) override
    {
        // The stored mixer record is not patched: it still shows the last complete one.
        commands.emplace_back("client_instance_mixer_update_track_property");
        track_property = std::move(value);
    }
    void mixer_model_meters(client_odr_client_name, std::span<const models::track_meter>) override
    {
        commands.emplace_back("client_instance_mixer_set_meters");
    }
    void parameter_page_set_plugin_data(client_odr_client_name,
                                        models::parameter_page_plugin_data<device_asset_id> data) override
    {
        commands.emplace_back("client_instance_parameter_page_model_set_plugin_data");
        plugin_data = std::move(data);
    }
    void parameter_page_model_set_host_owned_viewstate(client_odr_client_name,
                                                       models::parameter_page_host_owned_viewstate) override
    {
        commands.emplace_back("client_instance_parameter_page_model_set_host_owned_viewstate");
    }
    void parameter_page_model_update_parameter_value(client_odr_client_name, parameter_id,
                                                     models::parameter_value value) override
    {
        commands.emplace_back("client_instance_parameter_page_model_update_parameter_value");
        parameter_value = std::move(value);
    }
    void browser_set_data(client_odr_client_name, models::device_browser_data data) override
    {
        commands.emplace_back("client_instance_browser_set_data_model");
        browser = std::move(data);
    }
    void browser_set_sounds(client_odr_client_name, models::device_sound_results) override
    {
        // The sounds themselves are dropped, so the stored browser record keeps the list from the
        // last full data command.
        commands.emplace_back("client_instance_browser_set_sounds");
    }
    void browser_set_settings(client_odr_client_name, models::browser_settings) override
    {
        commands.emplace_back("client_instance_browser_set_settings");
    }
    void browser_set_sound_selection(client_odr_client_name, std::optional<int> selection) override
    {
        commands.emplace_back("client_instance_browser_set_sound_selection");
        // Clearing the selection stores an engaged outer optional around an empty inner one, which
        // differs from the initial state.
        sound_selection = selection;
    }
    void plugin_chain_model_set(client_odr_client_name, models::plugin_chain_model_data chain) override
    {
        commands.emplace_back("client_instance_plugin_chain_model_set");
        plugin_chain = std::move(chain);
    }
    void plugin_chain_index_set(client_odr_client_name, int) override
    {
        commands.emplace_back("client_instance_plugin_chain_model_set_current_index");
    }
    void fluxplay_set_data(client_odr_client_name, models::fluxplay_engine_state state) override
    {
        commands.emplace_back("client_instance_fluxplay_set_data");
        fluxplay = std::move(state);
    }
    void instance_set_host_owned_instance_client_state(
        client_odr_client_name, odr::pmx::instance::host_owned_instance_client_state_data state) override
    {
        commands.emplace_back("client_instance_set_host_owned_instance_client_state");
        client_state = std::move(state);
    }
    void keyglow_set_model(client_odr_client_name, odr::pmx::keyglow::keyglow_model_data model) override
    {
        commands.emplace_back("client_instance_keyglow_set");
        keyglow = std::move(model);
    }
};

}  // namespace vq::odr::protocol::pmx::testing
