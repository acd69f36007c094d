/*
 * Writes a log line for a device command through spdlog's default logger and does nothing else
 * with the command. Many lines about a client start with its name and a colon, then give the
 * operation and a few identifying values; larger payloads are left out, and their parameters stay
 * unnamed. The methods share no state and may be called in any order. Properties and system
 * commands are turned into text by property_name and system_command_name. tracing_test.cpp
 * compares some of these lines word for word, so their wording has to change in both places.
 */
#include "protocol/device/tracing_device_command_handler.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <spdlog/spdlog.h>

#include <iterator>
#include <string>

namespace vq::odr::protocol::pmx {

// Critical, so the line still shows when the log level is raised above info. Nothing here resets
// or closes the stream.
void tracing_device_command_handler::stream_corrupted()
{
    spdlog::critical("msgpack stream corrupted");
}

// fmt::join does not copy the names but walks symbol_registry while the line is formatted; record,
// held by value, keeps them alive until then. Symbols a and b give "symbols a, b", and an empty
// registry leaves nothing after the word symbols.
void tracing_device_command_handler::handshake(pmx::handshake record)
{
    spdlog::info("handshake: version {}, symbols {}", record.host_protocol_version.to_string(),
                 fmt::join(record.symbol_registry, ", "));
}

void tracing_device_command_handler::goodbye()
{
    spdlog::info("goodbye");
}

void tracing_device_command_handler::agent_heartbeat()
{
    spdlog::info("agent_heartbeat");
}

void tracing_device_command_handler::show_global_notification(models::global_notification notification)
{
    spdlog::info("show_global_notification: {}", notification.notification.title);
}

void tracing_device_command_handler::show_client_notification(client_odr_client_name client,
                                                              models::client_notification notification)
{
    spdlog::info("{}: show_client_notification: {}", client, notification.notification.title);
}

void tracing_device_command_handler::add_instance(client_odr_client_name client, instance_info)
{
    spdlog::info("add instance {}", client);
}

void tracing_device_command_handler::remove_instance(client_odr_client_name client)
{
    spdlog::info("remove instance {}", client);
}

void tracing_device_command_handler::set_focus(client_odr_client_name client)
{
    spdlog::info("set_focus {}", client);
}

void tracing_device_command_handler::release_focus(client_odr_client_name client)
{
    spdlog::info("release_focus {}", client);
}

// The checksum is neither compared nor logged, and data is not kept: only its length in bytes is
// read, so nothing here refers to the caller's memory afterwards.
void tracing_device_command_handler::assets_add(device_asset_id id, std::span<const std::byte, 32>,
                                                std::span<const std::byte> data)
{
    spdlog::info("assets_add {}: (size: {})", id, data.size());
}

void tracing_device_command_handler::assets_remove(device_asset_id id)
{
    spdlog::info("assets_remove {}", id);
}

void tracing_device_command_handler::assets_reset()
{
    spdlog::info("assets_reset");
}

void tracing_device_command_handler::page_set(client_odr_client_name client, vq::symbol page)
{
    spdlog::info("{}: page_set {}", client, page);
}

// Logged as instance_host_owned_instance_client_state, without the set_ of the method name; the
// state itself is not written.
void tracing_device_command_handler::instance_set_host_owned_instance_client_state(
    client_odr_client_name client, odr::pmx::instance::host_owned_instance_client_state_data)
{
    spdlog::info("{}: instance_host_owned_instance_client_state", client);
}

void tracing_device_command_handler::mixer_model_set(client_odr_client_name client, models::mixer_model_track_data data)
{
    spdlog::info("{}: mixer_model_set: {} tracks", client, data.track_infos.size());
}

// The line tells which property changed but not its new value.
void tracing_device_command_handler::mixer_model_update_property(client_odr_client_name client,
                                                                 models::mixer_track_data_property property,
                                                                 models::mixer_track_data_property_value)
{
    spdlog::info("{}: mixer_model_update_property {}", client, models::property_name(property));
}

// Track 2 with the volume property and the value 1.0 gives "Synth:
// mixer_model_update_track_property 2 volume"; the track number is printed as received, with no
// range check.
void tracing_device_command_handler::mixer_model_update_track_property(client_odr_client_name client, int track,
                                                                       models::track_info_property property,
                                                                       models::track_info_property_value)
{
    spdlog::info("{}: mixer_model_update_track_property {} {}", client, track, models::property_name(property));
}

void tracing_device_command_handler::mixer_model_meters(client_odr_client_name client,
                                                        std::span<const models::track_meter> meters)
{
    // Arguments to a spdlog call are evaluated before it looks at the level, so without this test
    // the string would be built for each meter message even with info lines switched off.
    if (spdlog::should_log(spdlog::level::info)) {
        std::string pairs;
        for (const models::track_meter& meter : meters) {
            // pairs is empty only before the first meter, so the comma goes between entries: {0.5,
            // 0.25} and {1, 0.1} become "[0.5, 0.25], [1, 0.1]". The outer brackets come from the
            // log call below, which gives [] for no meters.
            fmt::format_to(std::back_inserter(pairs), "{}[{}, {}]", pairs.empty() ? "" : ", ", meter[0], meter[1]);
        }
        spdlog::info("{}: mixer_model_meters [{}]", client, pairs);
    }
}

void tracing_device_command_handler::parameter_page_set_model(client_odr_client_name client,
                                                              models::parameter_page_viewmodel_data<device_asset_id>)
{
    spdlog::info("{}: parameter_page_set_model", client);
}

// Logged as parameter_page_model_set_data, which is the text to look for in a log.
void tracing_device_command_handler::parameter_page_set_plugin_data(
    client_odr_client_name client, models::parameter_page_plugin_data<device_asset_id>)
{
    spdlog::info("{}: parameter_page_model_set_data", client);
}

void tracing_device_command_handler::parameter_page_model_set_device_owned_viewstate(
    client_odr_client_name client, models::parameter_page_device_owned_viewstate)
{
    spdlog::info("{}: parameter_page_model_set_device_owned_viewstate", client);
}

void tracing_device_command_handler::parameter_page_model_set_host_owned_viewstate(
    client_odr_client_name client, models::parameter_page_host_owned_viewstate)
{
    spdlog::info("{}: parameter_page_model_set_host_owned_viewstate", client);
}

void tracing_device_command_handler::parameter_page_model_update_property(
    client_odr_client_name client, models::parameter_page_plugin_data_property property,
    models::parameter_page_plugin_data_property_value)
{
    spdlog::info("{}: parameter_page_model_update_property {}", client, models::property_name(property));
}

void tracing_device_command_handler::parameter_page_model_update_parameter_value(client_odr_client_name client,
                                                                                 parameter_id parameter,
                                                                                 models::parameter_value)
{
    spdlog::info("{}: parameter_page_model_update_parameter_value {}", client, parameter);
}

void tracing_device_command_handler::browser_set_data(client_odr_client_name client, models::device_browser_data)
{
    spdlog::info("{}: browser_set_data", client);
}

void tracing_device_command_handler::browser_set_sounds(client_odr_client_name client, models::device_sound_results)
{
    spdlog::info("{}: browser_set_sounds", client);
}

void tracing_device_command_handler::browser_set_filters(client_odr_client_name client,
                                                         models::device_browser_filters)
{
    spdlog::info("{}: browser_set_filters", client);
}

void tracing_device_command_handler::browser_set_filter(client_odr_client_name client,
                                                        models::browser_filters_property property,
                                                        models::device_browser_filter_value)
{
    spdlog::info("{}: browser_set_filter {}", client, models::property_name(property));
}

// Differs from browser_set_filter only in the operation's name: both print the property and leave
// out what it was set to.
void tracing_device_command_handler::browser_set_filter_selection(client_odr_client_name client,
                                                                  models::browser_filters_property property,
                                                                  models::browser_filter_selection)
{
    spdlog::info("{}: browser_set_filter_selection {}", client, models::property_name(property));
}

// Logged as browser_dump_settings, with a space before the colon, and without the settings
// themselves.
void tracing_device_command_handler::browser_set_settings(client_odr_client_name client, models::browser_settings)
{
    spdlog::info("{} : browser_dump_settings", client);
}

// No selection is written as -1, so the line cannot tell it from a selection of -1. The number
// stands before the colon: a selection of 3 gives "Synth 3: browser_set_sound_selection".
void tracing_device_command_handler::browser_set_sound_selection(client_odr_client_name client,
                                                                 std::optional<int> selection)
{
    spdlog::info("{} {}: browser_set_sound_selection", client, selection.value_or(-1));
}

// Same layout as the selection line, under the name browser_dump_sound_index_and_item; the item
// itself is not logged.
void tracing_device_command_handler::browser_set_sound_item(client_odr_client_name client, int index,
                                                            models::device_sound_item)
{
    spdlog::info("{} {}: browser_dump_sound_index_and_item", client, index);
}

void tracing_device_command_handler::plugin_chain_model_set(client_odr_client_name client,
                                                            models::plugin_chain_model_data)
{
    spdlog::info("{}: plugin_chain_model_set", client);
}

// The index is not logged, so two calls with different indexes give the same line.
void tracing_device_command_handler::plugin_chain_index_set(client_odr_client_name client, int)
{
    spdlog::info("{}: plugin_chain_index_set", client);
}

void tracing_device_command_handler::fluxplay_set_data(client_odr_client_name client, models::fluxplay_engine_state)
{
    spdlog::info("{}: fluxplay_set_data", client);
}

void tracing_device_command_handler::fluxplay_set_device_owned_viewstate(client_odr_client_name client,
                                                                         models::fluxplay_device_owned_viewstate)
{
    spdlog::info("{}: fluxplay_set_device_owned_viewstate", client);
}

void tracing_device_command_handler::keyglow_set_model(client_odr_client_name client, odr::pmx::keyglow::keyglow_model_data)
{
    spdlog::info("{}: keyglow_set_model", client);
}

void tracing_device_command_handler::settings_get()
{
    spdlog::info("settings_get");
}

// Tells that an update came, not which settings it holds.
void tracing_device_command_handler::settings_set(odr::pmx::settings::settings_update)
{
    spdlog::info("settings_set");
}

// Names the command without carrying it out: reboot_for_dfu gives a line, not a reboot.
void tracing_device_command_handler::system_command(system::system_command command)
{
    spdlog::info("system_command: {}", system::system_command_name(command));
}

void tracing_device_command_handler::accessibility_set_status(accessibility_status status)
{
    spdlog::info("accessibility_set_status (connected: {})", status.connected);
}

// The event is formatted whole, which needs a fmt formatter for its type to be visible here.
void tracing_device_command_handler::midi_template_transfer_response(midi_template_transfer_event event)
{
    spdlog::info("midi_template_transfer_response {}", event);
}

}  // namespace vq::odr::protocol::pmx
