#pragma once

#include "models/connection/handshake.hpp"
#include "models/connection/system_command.hpp"
#include "models/settings/settings_model_data.hpp"
#include "protocol/device/notification_records.hpp"
#include "protocol/symbols/client_name.hpp"

#include <msgpack.hpp>

#include <memory>
#include <optional>
#include <string>

// What the device can tell the host: one operation for each device-to-host
// notification, plus one that reports a message that could not be unpacked.
// Called on the transport's thread, one message at a time. The records that
// the host only passes on to its application arrive as owned msgpack values.
namespace vq::odr::protocol::pmx {

using raw_record = std::shared_ptr<const msgpack::object_handle>;

class abstract_host_command_handler {
public:
    virtual void stream_corrupted() = 0;
    // The texts are views into the message.
    virtual void handshake_reply(const pmx::handshake_reply& reply) = 0;
    virtual void agent_heartbeat_request_handshake() = 0;
    virtual void set_active_instance_client(std::optional<client_odr_client_name> client) = 0;
    virtual void set_focus(client_odr_client_name client) = 0;
    virtual void device_setting(odr::pmx::settings::settings_model_data settings) = 0;
    virtual void plugin_action(client_odr_client_name client, raw_record action) = 0;
    virtual void client_instance_set_device_owned_instance_client_state(client_odr_client_name client,
                                                                        raw_record state) = 0;
    virtual void system_command_reply_with_log(system::system_command command, std::string log) = 0;
    virtual void crashdump(raw_record dump) = 0;
    virtual void device_properties(protocol::device_properties properties) = 0;
    virtual void data_tracking_event(raw_record event) = 0;
    virtual void data_tracking_active(bool active) = 0;
    virtual void accessibility_event(raw_record event) = 0;
    virtual void midi_template_transfer_event(raw_record event) = 0;

protected:
    abstract_host_command_handler() = default;
    ~abstract_host_command_handler() = default;
};

}  // namespace vq::odr::protocol::pmx
