#pragma once

#include "base/msgpack_support/msgpack_reusable_pack_buffer.hpp"
#include "base/msgpack_support/symbol_registry.hpp"
#include "base/transport/transport_endpoints.hpp"
#include "models/codec/record_packer.hpp"
#include "models/connection/accessibility.hpp"
#include "models/connection/data_tracking.hpp"
#include "models/connection/handshake.hpp"
#include "models/connection/system_command.hpp"
#include "models/instance/instance_client_state_data.hpp"
#include "models/plugin_actions/plugin_action.hpp"
#include "models/settings/settings_model_data.hpp"
#include "models/template_transfer/midi_template_transfer.hpp"
#include "protocol/device/notification_records.hpp"
#include "protocol/symbols/client_name.hpp"
#include "vqcore/symbol.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>

// Everything the device tells the agent: fourteen msgpack-rpc notifications
// [2, method, [parameters...]], each packed into one reusable buffer and
// handed whole, length word included, to the installed message sender. The
// method, and the names that their records send as symbols, travel as
// registry ids once a handshake has listed them, else as text.
//
// Any thread: sends are serialised, so that two threads never share the pack
// buffer and a message never mixes two states of the registry. A send from
// inside a send on the same thread (a sender that notifies) goes out through
// a temporary buffer of its own. Failures (allocation, the message sender's
// exceptions) reach the caller and the notification is lost; the next one
// starts on an empty buffer.
namespace vq::odr::protocol {

using transport::abstract_message_sender;

class msgpack_sender {
public:
    msgpack_sender();
    virtual ~msgpack_sender();

    msgpack_sender(const msgpack_sender&) = delete;
    msgpack_sender& operator=(const msgpack_sender&) = delete;

    // Replaces (and destroys) the sender installed before. Until one is
    // installed, notifications are dropped.
    void set_message_sender(std::unique_ptr<abstract_message_sender> sender);
    // Whether notifications can leave: a message sender is installed.
    bool has_message_sender() const;
    // The registry whose ids the notifications use; none: everything as text.
    void set_symbol_registry(std::shared_ptr<msgpack_support::symbol_registry> registry);

    void handshake_reply(const pmx::handshake_reply& reply);
    void agent_heartbeat_request_handshake();
    // Nothing: no instance client is active.
    void set_active_instance_client(std::optional<client_odr_client_name> client);
    void send_set_focus(client_odr_client_name client);
    void device_setting(const odr::pmx::settings::settings_model_data& settings);
    void plugin_action(client_odr_client_name client, const protocol::plugin_action& action);
    void client_instance_set_device_owned_instance_client_state(
        client_odr_client_name client, const odr::pmx::instance::device_owned_instance_client_state_data& state);
    // The log travels as a STR, whatever bytes it holds.
    void system_command_reply_with_log(system::system_command command, std::span<const std::byte> log);
    // True when the whole notification went out (without a message sender it
    // does not).
    bool crashdump(const system::crashdump& dump);
    void device_properties(const protocol::device_properties& properties);
    void data_tracking_event(const protocol::data_tracking_event& event);
    void data_tracking_active(bool active);
    void accessibility_event(const protocol::accessibility_event& event);
    void midi_template_transfer_event(const protocol::midi_template_transfer_event& event);

    // The room of the pack buffer: 8192 bytes at first, grown by the largest
    // message below 1 MiB since.
    std::uint32_t pack_buffer_capacity() const;

protected:
    // Runs `change` (of the registry) while no other thread sends.
    template <typename Change>
    void change_registry(Change&& change)
    {
        const std::lock_guard lock(mutex_);
        change();
    }

private:
    // Packs [2, method, parameters] with pack_parameters(packer, registry)
    // appending the parameter array, and sends it; true when it went out.
    template <typename PackParameters>
    bool send(vq::symbol method, PackParameters&& pack_parameters);
    bool write(const msgpack_support::size_prefixed_buffer& frame);

    mutable std::recursive_mutex mutex_;
    msgpack_support::reusable_size_prefixed_buffer buffer_;
    std::shared_ptr<msgpack_support::symbol_registry> registry_;
    std::unique_ptr<abstract_message_sender> sender_;
};

}  // namespace vq::odr::protocol
