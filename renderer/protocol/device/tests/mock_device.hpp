/*
 * Replaces the operations that the dispatch calls on a device with gmock methods and leaves
 * message entry, sender and symbol registration as inherited. A test can thus send encoded bytes
 * through the inherited path and observe the converted arguments at its end. The replaced
 * operations do nothing unless a test gives them an action, so a handshake that arrives here has
 * no effect beyond the recorded call. The tests wrap the class in StrictMock, which turns a call
 * without an expectation into a failure.
 */
#pragma once

#include "protocol/device/device.hpp"

#include <gmock/gmock.h>

// The device endpoint with every operation of the command interface mocked,
// so that tests state what the dispatch must call and with which values.
namespace vq::odr::protocol::pmx::testing {

// The override specifiers make a changed signature in device a compile error. An operation that
// device implements but that is not listed here would run its inherited code, and StrictMock would
// not see the call.
class mock_device : public device {
public:
    // Not a host method: it is called when received bytes cannot be unpacked, and mocking it lets
    // a test count those events.
    MOCK_METHOD(void, stream_corrupted, (), (override));
    // The type is qualified because inside this class the plain name handshake means the method.
    MOCK_METHOD(void, handshake, (pmx::handshake), (override));
    // Declared without noexcept, which the tests rely on when they let this operation throw.
    MOCK_METHOD(void, goodbye, (), (override));
    MOCK_METHOD(void, agent_heartbeat, (), (override));
    MOCK_METHOD(void, show_global_notification, (models::global_notification), (override));
    MOCK_METHOD(void, show_client_notification, (client_odr_client_name, models::client_notification), (override));
    MOCK_METHOD(void, add_instance, (client_odr_client_name, instance_info), (override));
    MOCK_METHOD(void, remove_instance, (client_odr_client_name), (override));
    MOCK_METHOD(void, set_focus, (client_odr_client_name), (override));
    MOCK_METHOD(void, release_focus, (client_odr_client_name), (override));
    // The inner parentheses keep the comma of the span type from splitting the macro's argument.
    // The checksum's length of 32 is part of its type, so a shorter one has to be refused before
    // this call. Both spans only refer to bytes owned elsewhere, so matchers should inspect them
    // during the call.
    MOCK_METHOD(void, assets_add, (device_asset_id, (std::span<const std::byte, 32>), std::span<const std::byte>),
                (override));
    MOCK_METHOD(void, assets_remove, (device_asset_id), (override));
    MOCK_METHOD(void, assets_reset, (), (override));
    // The page is an open symbol and not an enumeration, so plug-in pages with names of their own
    // can pass.
    MOCK_METHOD(void, page_set, (client_odr_client_name, vq::symbol), (override));
    MOCK_METHOD(void, instance_set_host_owned_instance_client_state,
                (client_odr_client_name, odr::pmx::instance::host_owned_instance_client_state_data), (override));
    MOCK_METHOD(void, mixer_model_set, (client_odr_client_name, models::mixer_model_track_data), (override));
    // Property and value travel as a pair: the property tells which alternative of the value is
    // expected.
    MOCK_METHOD(void, mixer_model_update_property,
                (client_odr_client_name, models::mixer_track_data_property, models::mixer_track_data_property_value),
                (override));
    MOCK_METHOD(void, mixer_model_update_track_property,
                (client_odr_client_name, int, models::track_info_property, models::track_info_property_value),
                (override));
    // Like the asset data, the meters arrive as a view, to be read during the call.
    MOCK_METHOD(void, mixer_model_meters, (client_odr_client_name, std::span<const models::track_meter>), (override));
    MOCK_METHOD(void, parameter_page_set_model,
                (client_odr_client_name, models::parameter_page_viewmodel_data<device_asset_id>), (override));
    MOCK_METHOD(void, parameter_page_set_plugin_data,
                (client_odr_client_name, models::parameter_page_plugin_data<device_asset_id>), (override));
    MOCK_METHOD(void, parameter_page_model_set_device_owned_viewstate,
                (client_odr_client_name, models::parameter_page_device_owned_viewstate), (override));
    MOCK_METHOD(void, parameter_page_model_set_host_owned_viewstate,
                (client_odr_client_name, models::parameter_page_host_owned_viewstate), (override));
    MOCK_METHOD(void, parameter_page_model_update_property,
                (client_odr_client_name, models::parameter_page_plugin_data_property,
                 models::parameter_page_plugin_data_property_value),
                (override));
    MOCK_METHOD(void, parameter_page_model_update_parameter_value,
                (client_odr_client_name, parameter_id, models::parameter_value), (override));
    MOCK_METHOD(void, browser_set_data, (client_odr_client_name, models::device_browser_data), (override));
    MOCK_METHOD(void, browser_set_sounds, (client_odr_client_name, models::device_sound_results), (override));
    MOCK_METHOD(void, browser_set_filters, (client_odr_client_name, models::device_browser_filters), (override));
    MOCK_METHOD(void, browser_set_filter,
                (client_odr_client_name, models::browser_filters_property, models::device_browser_filter_value),
                (override));
    // Receives only selections that fit their filter; a mismatch ends in the handler with
    // bad_cast.
    MOCK_METHOD(void, browser_set_filter_selection,
                (client_odr_client_name, models::browser_filters_property, models::browser_filter_selection),
                (override));
    MOCK_METHOD(void, browser_set_settings, (client_odr_client_name, models::browser_settings), (override));
    // An empty optional stands for the null that the host sends when no sound is selected.
    MOCK_METHOD(void, browser_set_sound_selection, (client_odr_client_name, std::optional<int>), (override));
    MOCK_METHOD(void, browser_set_sound_item, (client_odr_client_name, int, models::device_sound_item), (override));
    MOCK_METHOD(void, plugin_chain_model_set, (client_odr_client_name, models::plugin_chain_model_data), (override));
    MOCK_METHOD(void, plugin_chain_index_set, (client_odr_client_name, int), (override));
    MOCK_METHOD(void, fluxplay_set_data, (client_odr_client_name, models::fluxplay_engine_state), (override));
    MOCK_METHOD(void, fluxplay_set_device_owned_viewstate,
                (client_odr_client_name, models::fluxplay_device_owned_viewstate), (override));
    MOCK_METHOD(void, keyglow_set_model, (client_odr_client_name, odr::pmx::keyglow::keyglow_model_data), (override));
    MOCK_METHOD(void, settings_get, (), (override));
    // Carries flags beside the values, so a receiver can tell a setting that was sent from a
    // default.
    MOCK_METHOD(void, settings_set, (odr::pmx::settings::settings_update), (override));
    MOCK_METHOD(void, system_command, (system::system_command), (override));
    MOCK_METHOD(void, accessibility_set_status, (accessibility_status), (override));
    MOCK_METHOD(void, midi_template_transfer_response, (protocol::midi_template_transfer_event), (override));
};

}  // namespace vq::odr::protocol::pmx::testing
