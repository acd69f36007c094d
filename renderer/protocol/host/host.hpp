#pragma once

#include "base/msgpack_support/symbol_registry.hpp"
#include "base/transport/message_listener.hpp"
#include "models/connection/device_properties_model.hpp"
#include "models/template_transfer/midi_template_transfer.hpp"
#include "protocol/host/asset_device_model.hpp"
#include "protocol/host/asset_observer.hpp"
#include "protocol/host/device_asset_registrar.hpp"
#include "protocol/host/heartbeat_timer.hpp"
#include "protocol/host/host_command_parser.hpp"
#include "protocol/host/host_executor.hpp"
#include "protocol/host/host_listener.hpp"
#include "protocol/host/protocol_flags.hpp"
#include "protocol/host_mirror/device_model_updater.hpp"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The agent's end of the host protocol. It handshakes with the device, keeps
// the heartbeat, keeps the host's picture of the device (versions, settings,
// properties, stored assets), mirrors the focused plug-in instance's models
// onto the device, and hands the device's other notifications to the host
// application.
//
// Messages arrive on the transport's thread; everything that touches the
// host's models or the application runs on the executor (unless the
// application is called directly). The host's own operations (send_handshake,
// add_instance, focus ...) and the models are used on the executor's thread.
namespace vq::odr::protocol::pmx {

struct host_options {
    std::string agent_version;
    // The names that the handshake announces, in id order, complete before
    // the host is made; none: everything travels as text.
    std::shared_ptr<msgpack_support::symbol_registry> registry;
    protocol_flags flags = process_protocol_flags();
    std::function<std::chrono::system_clock::time_point()> system_clock = [] {
        return std::chrono::system_clock::now();
    };
    // Call the listener at once on the receiving thread instead of on the
    // executor.
    bool call_listener_directly = false;
    // The host's own store of the pictures that the models name by checksum;
    // none: records name pictures by the ids they hold.
    std::shared_ptr<host_models::abstract_asset_provider> asset_store = nullptr;
};

class host final : public transport::abstract_message_listener,
                   public msgpack_sender_delegate,
                   public abstract_host_command_handler {
public:
    host(host_executor& executor, std::shared_ptr<abstract_host_listener> listener, host_options options);
    // Posted work and a pending heartbeat do nothing from here on.
    ~host() override;

    host(const host&) = delete;
    host& operator=(const host&) = delete;

    // Where the host's messages go (frames with their length word).
    void set_message_sender(std::unique_ptr<transport::abstract_message_sender> sender);

    void on_message(const std::byte* data, std::size_t size) override;

    void send_handshake();
    // Announces the instance ("client_instance_add") and mirrors `models`
    // while it has the focus. A known client is left as it is.
    void add_instance(client_odr_client_name client, instance_info info,
                      host_model_observers::instance_models models = {});
    void remove_instance(client_odr_client_name client);
    // Gives the instance the focus on the device ("client_focus_acquire") and
    // sends its models.
    void focus(client_odr_client_name client);
    // Answers a template transfer the device asked for
    // ("midi_template_transfer_response").
    void answer_midi_template_transfer(const protocol::midi_template_transfer_event& response);

    const host_models::asset_device_model& assets() const noexcept { return assets_; }
    host_models::asset_device_model& assets() noexcept { return assets_; }
    const host_model_observers::device_model_updater& instances() const noexcept { return updater_; }
    const models::device_properties_model& device_properties_model() const noexcept { return properties_; }
    const std::optional<odr::pmx::settings::settings_model_data>& device_settings() const noexcept
    {
        return device_settings_;
    }
    const std::optional<device_info>& device() const noexcept { return device_; }
    bool heartbeat_running() const noexcept { return heartbeat_.armed(); }

    // abstract_host_command_handler
    void stream_corrupted() override;
    void handshake_reply(const pmx::handshake_reply& reply) override;
    void agent_heartbeat_request_handshake() override;
    void set_active_instance_client(std::optional<client_odr_client_name> client) override;
    void set_focus(client_odr_client_name client) override;
    void device_setting(odr::pmx::settings::settings_model_data settings) override;
    void plugin_action(client_odr_client_name client, raw_record action) override;
    void client_instance_set_device_owned_instance_client_state(client_odr_client_name client,
                                                                raw_record state) override;
    void system_command_reply_with_log(system::system_command command, std::string log) override;
    void crashdump(raw_record dump) override;
    void device_properties(protocol::device_properties properties) override;
    void data_tracking_event(raw_record event) override;
    void data_tracking_active(bool active) override;
    void accessibility_event(raw_record event) override;
    void midi_template_transfer_event(raw_record event) override;

private:
    // Runs `job` on the executor (at once when already there), if the host
    // still lives then.
    void on_executor(std::function<void()> job);
    // Hands a notification to the application.
    void to_listener(std::function<void(abstract_host_listener&)> call);
    void device_connected(device_info info, std::vector<handshake_asset> device_assets);
    void send_instance_add(client_odr_client_name client, const instance_info& info);
    void send_focus(client_odr_client_name client, bool force);
    void send_heartbeat();

    host_executor& executor_;
    std::shared_ptr<abstract_host_listener> listener_;
    host_options options_;
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
    std::unique_ptr<abstract_host_command_parser> parser_;
    host_models::asset_device_model assets_;
    std::shared_ptr<device_asset_registrar> registrar_;
    host_model_observers::device_model_updater updater_;
    models::device_properties_model properties_;
    std::optional<odr::pmx::settings::settings_model_data> device_settings_;
    std::optional<device_info> device_;
    heartbeat_timer heartbeat_;
    // Set when the device asks for a handshake: its reply restores the
    // device's state.
    std::atomic<bool> restore_ = false;
};

}  // namespace vq::odr::protocol::pmx
