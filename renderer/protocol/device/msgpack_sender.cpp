#include "protocol/device/msgpack_sender.hpp"

#include "base/msgpack_support/registered_symbol.hpp"
#include "models/codec/field_codec.hpp"
#include "protocol/device/static_symbol.hpp"

#include <spdlog/spdlog.h>

#include <utility>

namespace vq::odr::protocol {

namespace {

using codec::record_packer;
using msgpack_support::symbol_registry;

constexpr std::uint8_t notification_kind = 2;

void pack_client(record_packer& packer, const symbol_registry* registry, client_odr_client_name client)
{
    msgpack_support::pack_registered_symbol(packer, registry, client.value());
}

}  // namespace

msgpack_sender::msgpack_sender() = default;

msgpack_sender::~msgpack_sender() = default;

void msgpack_sender::set_message_sender(std::unique_ptr<abstract_message_sender> sender)
{
    const std::lock_guard lock(mutex_);
    sender_ = std::move(sender);
}

bool msgpack_sender::has_message_sender() const
{
    const std::lock_guard lock(mutex_);
    return sender_ != nullptr;
}

void msgpack_sender::set_symbol_registry(std::shared_ptr<msgpack_support::symbol_registry> registry)
{
    const std::lock_guard lock(mutex_);
    registry_ = std::move(registry);
}

std::uint32_t msgpack_sender::pack_buffer_capacity() const
{
    const std::lock_guard lock(mutex_);
    return buffer_.buffer().capacity();
}

template <typename PackParameters>
bool msgpack_sender::send(vq::symbol method, PackParameters&& pack_parameters)
{
    const std::lock_guard lock(mutex_);
    bool sent = false;
    buffer_.pack_and_send(
        [&](msgpack_support::size_prefixed_buffer& buffer) {
            record_packer packer(buffer);
            packer.pack_array(3);
            packer.pack_uint8(notification_kind);
            msgpack_support::pack_registered_symbol(packer, registry_.get(), method);
            pack_parameters(packer, registry_.get());
        },
        [&](const msgpack_support::size_prefixed_buffer& frame) { sent = write(frame); });
    return sent;
}

bool msgpack_sender::write(const msgpack_support::size_prefixed_buffer& frame)
{
    if (!sender_) {
        spdlog::debug("msgpack_sender: no message sender installed, notification dropped");
        return false;
    }
    return sender_->send_message(frame.frame_data(), frame.frame_size());
}

void msgpack_sender::handshake_reply(const pmx::handshake_reply& reply)
{
    static const vq::symbol method = static_symbol("handshake_reply");
    send(method, [&](record_packer& packer, const symbol_registry*) {
        packer.pack_array(1);
        pmx::pack_handshake_reply(packer, reply);
    });
}

void msgpack_sender::agent_heartbeat_request_handshake()
{
    static const vq::symbol method = static_symbol("agent_heartbeat_request_handshake");
    send(method, [](record_packer& packer, const symbol_registry*) { packer.pack_array(0); });
}

void msgpack_sender::set_active_instance_client(std::optional<client_odr_client_name> client)
{
    static const vq::symbol method = static_symbol("set_active_instance_client");
    send(method, [&](record_packer& packer, const symbol_registry* registry) {
        packer.pack_array(1);
        if (client) {
            pack_client(packer, registry, *client);
        } else {
            packer.pack_nil();
        }
    });
}

void msgpack_sender::send_set_focus(client_odr_client_name client)
{
    static const vq::symbol method = static_symbol("set_focus");
    send(method, [&](record_packer& packer, const symbol_registry* registry) {
        packer.pack_array(1);
        pack_client(packer, registry, client);
    });
}

void msgpack_sender::device_setting(const odr::pmx::settings::settings_model_data& settings)
{
    static const vq::symbol method = static_symbol("device_setting");
    send(method, [&](record_packer& packer, const symbol_registry*) {
        packer.pack_array(1);
        odr::pmx::settings::pack_settings_model_data(packer, settings);
    });
}

void msgpack_sender::plugin_action(client_odr_client_name client, const protocol::plugin_action& action)
{
    static const vq::symbol method = static_symbol("plugin_action");
    send(method, [&](record_packer& packer, const symbol_registry* registry) {
        packer.pack_array(2);
        pack_client(packer, registry, client);
        pack_plugin_action(packer, registry, action);
    });
}

void msgpack_sender::client_instance_set_device_owned_instance_client_state(
    client_odr_client_name client, const odr::pmx::instance::device_owned_instance_client_state_data& state)
{
    static const vq::symbol method = static_symbol("client_instance_set_device_owned_instance_client_state");
    send(method, [&](record_packer& packer, const symbol_registry* registry) {
        packer.pack_array(2);
        pack_client(packer, registry, client);
        odr::pmx::instance::pack_device_owned_instance_client_state_data(packer, registry, state);
    });
}

void msgpack_sender::system_command_reply_with_log(system::system_command command, std::span<const std::byte> log)
{
    static const vq::symbol method = static_symbol("system_command_reply_with_log");
    send(method, [&](record_packer& packer, const symbol_registry* registry) {
        packer.pack_array(2);
        system::pack_system_command(packer, registry, command);
        codec::detail::pack_text(packer, std::string_view(reinterpret_cast<const char*>(log.data()), log.size()));
    });
}

bool msgpack_sender::crashdump(const system::crashdump& dump)
{
    static const vq::symbol method = static_symbol("crashdump");
    return send(method, [&](record_packer& packer, const symbol_registry*) {
        packer.pack_array(1);
        system::pack_crashdump(packer, dump);
    });
}

void msgpack_sender::device_properties(const protocol::device_properties& properties)
{
    static const vq::symbol method = static_symbol("device_properties");
    send(method, [&](record_packer& packer, const symbol_registry*) {
        packer.pack_array(1);
        pack_device_properties(packer, properties);
    });
}

void msgpack_sender::data_tracking_event(const protocol::data_tracking_event& event)
{
    static const vq::symbol method = static_symbol("data_tracking_event");
    send(method, [&](record_packer& packer, const symbol_registry* registry) {
        packer.pack_array(1);
        pack_data_tracking_event(packer, registry, event);
    });
}

void msgpack_sender::data_tracking_active(bool active)
{
    static const vq::symbol method = static_symbol("data_tracking_active");
    send(method, [&](record_packer& packer, const symbol_registry*) {
        packer.pack_array(1);
        packer.pack(active);
    });
}

void msgpack_sender::accessibility_event(const protocol::accessibility_event& event)
{
    static const vq::symbol method = static_symbol("accessibility_event");
    send(method, [&](record_packer& packer, const symbol_registry* registry) {
        packer.pack_array(1);
        pack_accessibility_event(packer, registry, event);
    });
}

void msgpack_sender::midi_template_transfer_event(const protocol::midi_template_transfer_event& event)
{
    static const vq::symbol method = static_symbol("midi_template_transfer_event");
    send(method, [&](record_packer& packer, const symbol_registry*) {
        packer.pack_array(1);
        pack_midi_template_transfer_event(packer, event);
    });
}

}  // namespace vq::odr::protocol
