/*
 * Connects the transport, the executor and the host's models. Incoming bytes go through the
 * parser, which calls back the handler methods here; these pass work on through on_executor or
 * to_listener. Outgoing messages leave through one sender that the host, the model updater and the
 * asset observer share. A handshake reply resets the asset record, restores the device's state if
 * the device had asked for the handshake, and starts the heartbeat. A shared liveness flag turns
 * queued work into nothing once the host is destroyed.
 */
#include "protocol/host/host.hpp"

#include "protocol/device/static_symbol.hpp"
#include "protocol/host/handshake_message.hpp"

#include <spdlog/spdlog.h>

#include <exception>
#include <utility>

namespace vq::odr::protocol::pmx {

namespace {

std::shared_ptr<host_msgpack_sender> make_sender(const std::shared_ptr<msgpack_support::symbol_registry>& registry)
{
    auto sender = std::make_shared<host_msgpack_sender>();
    sender->set_symbol_registry(registry);
    return sender;
}

}  // namespace

// The base is initialised first, so make_sender reads options.registry before options is moved
// into options_; later initialisers must use options_. The registrar keeps a reference to assets_,
// which is declared ahead of it and so is built earlier and destroyed later.
host::host(host_executor& executor, std::shared_ptr<abstract_host_listener> listener, host_options options)
    : msgpack_sender_delegate(make_sender(options.registry)),
      executor_(executor),
      listener_(std::move(listener)),
      options_(std::move(options)),
      parser_(make_host_command_parser(options_.registry)),
      registrar_(std::make_shared<device_asset_registrar>(assets_, options_.asset_store)),
      updater_(shared_sender(), registrar_),
      heartbeat_(executor, alive_, [this] { send_heartbeat(); })
{
    // Joins the sender to the asset record: from here on, registering or evicting an asset also
    // sends the matching message.
    assets_.set_observer(std::make_shared<host_model_observers::asset_device_model_observer>(shared_sender()));
}

host::~host()
{
    // Cleared before the timer is cancelled, so that a handler or job running from now on sees a
    // dead host.
    alive_->store(false);
    heartbeat_.cancel();
}

void host::set_message_sender(std::unique_ptr<transport::abstract_message_sender> sender)
{
    this->sender().set_message_sender(std::move(sender));
}

void host::on_message(const std::byte* data, std::size_t size)
{
    // An exception that escapes parsing, or a handler run during it, costs this one message and
    // does not reach the transport.
    try {
        parser_->parse(*this, std::span(data, size));
    } catch (const std::exception& error) {
        spdlog::error("host::on_message: message dropped ({})", error.what());
    }
}

void host::on_executor(std::function<void()> job)
{
    // Run in place when already on the executor, so a job started from another job finishes before
    // its caller goes on.
    if (executor_.running_in_this_thread()) {
        job();
        return;
    }
    // The job usually captures the host itself. The flag is therefore captured on its own and read
    // before the job is touched.
    executor_.post([alive = alive_, job = std::move(job)] {
        if (alive->load()) {
            job();
        }
    });
}

void host::to_listener(std::function<void(abstract_host_listener&)> call)
{
    if (!listener_) {
        return;
    }
    // In this mode the listener runs on whichever thread made the call, which for incoming
    // messages is the receiving one.
    if (options_.call_listener_directly) {
        call(*listener_);
        return;
    }
    on_executor([this, call = std::move(call)] { call(*listener_); });
}

void host::send_handshake()
{
    static const vq::symbol method = static_symbol("handshake");
    // The registry pointer and the version text refer to data owned by options_, so nothing is
    // copied for them.
    const handshake_request request{
        .protocol_version =
            options_.flags.force_api_mismatch ? mismatching_protocol_version() : host_protocol_version(),
        .registry = options_.registry.get(),
        .agent_version = options_.agent_version,
        .now = options_.system_clock(),
        .disable_heartbeat_validation = options_.flags.disable_heartbeat_validation,
    };
    sender().send_by_name(method, [&](codec::record_packer& packer, const symbol_registry*) {
        packer.pack_array(1);
        pack_handshake_request(packer, request);
    });
}

void host::send_heartbeat()
{
    static const vq::symbol method = static_symbol("heartbeat");
    sender().send(method, [](codec::record_packer& packer, const symbol_registry*) { packer.pack_array(0); });
}

void host::send_instance_add(client_odr_client_name client, const instance_info& info)
{
    static const vq::symbol method = static_symbol("client_instance_add");
    sender().send_client_record(method, client, [&](codec::record_packer& packer, const symbol_registry*) {
        pack_instance_info(packer, info);
    });
}

void host::add_instance(client_odr_client_name client, instance_info info, host_model_observers::instance_models models)
{
    // Copied because info is moved into the updater, yet is still needed for the announcement.
    const instance_info announced = info;
    // The updater's answer decides: a client it does not add is not announced again.
    if (updater_.add_instance(client, std::move(info), std::move(models))) {
        send_instance_add(client, announced);
    }
}

void host::remove_instance(client_odr_client_name client)
{
    static const vq::symbol method = static_symbol("client_instance_remove");
    updater_.remove_instance(client);
    sender().send(method, [&](codec::record_packer& packer, const symbol_registry* registry) {
        packer.pack_array(1);
        msgpack_support::pack_registered_symbol(packer, registry, client.value());
    });
}

void host::focus(client_odr_client_name client)
{
    // Unforced, unlike the restore after a handshake, which repeats the focus for a client that
    // already has it.
    send_focus(client, false);
}

void host::answer_midi_template_transfer(const protocol::midi_template_transfer_event& response)
{
    static const vq::symbol method = static_symbol("midi_template_transfer_response");
    sender().send(method, [&](codec::record_packer& packer, const symbol_registry*) {
        packer.pack_array(1);
        protocol::pack_midi_template_transfer_event(packer, response);
    });
}

void host::send_focus(client_odr_client_name client, bool force)
{
    static const vq::symbol method = static_symbol("client_focus_acquire");
    sender().send(method, [&](codec::record_packer& packer, const symbol_registry* registry) {
        packer.pack_array(1);
        msgpack_support::pack_registered_symbol(packer, registry, client.value());
    });
    // Called after the focus message has been handed to the sender, so models sent by this call
    // follow it.
    updater_.focus(client, force);
}

void host::stream_corrupted() {}

void host::handshake_reply(const pmx::handshake_reply& reply)
{
    spdlog::info("device connected: {}, protocol version {}", reply.hw_model,
                 reply.device_protocol_version.to_string());
    // The reply's texts live only as long as the message: copied first.
    device_info info{.protocol_version = reply.device_protocol_version,
                     .total_asset_space = reply.total_asset_space,
                     .os_version = std::string(reply.os_version),
                     .firmware_version = std::string(reply.firmware_version),
                     .renderer_version = std::string(reply.renderer_version),
                     .hw_model = std::string(reply.hw_model)};
    // The asset list is copied into the job as well, since the reply may be gone when a posted job
    // runs.
    on_executor([this, info = std::move(info), device_assets = reply.assets]() mutable {
        device_connected(std::move(info), std::move(device_assets));
    });
}

void host::device_connected(device_info info, std::vector<handshake_asset> device_assets)
{
    // The reset must come first: it sets the free space from which the listed sizes are taken, and
    // it would wipe a list recorded earlier. With 1000 bytes in total and listed assets of 300 and
    // 200, 500 remain free and the two get ids 0 and 1. No notification is sent, as the record is
    // only catching up with what the device reported.
    assets_.reset(info.total_asset_space, false);
    assets_.record_device_assets(device_assets);
    updater_.hold_focused_assets();
    // The exchange uses up the request, so a later reply to a handshake the host began itself does
    // not restore again. The flag is atomic because the handler that sets it does not go through
    // the executor.
    if (restore_.exchange(false)) {
        spdlog::trace("host: handshake_reply - restoring device state");
        updater_.forget_sent();
        updater_.for_each_instance(
            [this](client_odr_client_name client, const instance_info& instance) {
                // Each instance is announced before its state is sent again, and the focus follows
                // once all of them have been announced.
                send_instance_add(client, instance);
                updater_.resend_instance_state(client);
            });
        if (const auto focused = updater_.focused_client()) {
            send_focus(*focused, true);
        }
    }
    // Stored before the listener is called, so that device() already holds the new values then.
    // The lambda takes its copy from device_, as info has been moved from.
    device_ = std::move(info);
    to_listener([info = *device_](abstract_host_listener& listener) { listener.device_connected(info); });
    if (!options_.flags.disable_heartbeat_validation) {
        // Arming again on a repeated handshake replaces the pending wait, so there is still one
        // heartbeat and a full period starts anew.
        heartbeat_.arm();
    }
}

void host::agent_heartbeat_request_handshake()
{
    send_handshake();
    restore_ = true;
}

void host::set_active_instance_client(std::optional<client_odr_client_name> client)
{
    to_listener([client](abstract_host_listener& listener) { listener.set_active_instance_client(client); });
}

void host::set_focus(client_odr_client_name client)
{
    // The device chose this focus itself, so only the updater is told and no focus message goes
    // back. Inside the job to_listener runs in place, which means the application hears of the
    // change after the updater has handled it.
    on_executor([this, client] {
        updater_.focus(client, false);
        to_listener([client](abstract_host_listener& listener) { listener.set_focus(client); });
    });
}

void host::device_setting(odr::pmx::settings::settings_model_data settings)
{
    // Replaces the previous settings as a whole. The application is not notified and reads them
    // through device_settings().
    on_executor([this, settings = std::move(settings)]() mutable { device_settings_ = std::move(settings); });
}

void host::plugin_action(client_odr_client_name client, raw_record action)
{
    // The record is moved into the closure, so it outlives this handler when the call is posted;
    // the handlers below that pass on a record do the same.
    to_listener([client, action = std::move(action)](abstract_host_listener& listener) {
        listener.plugin_action(client, action);
    });
}

void host::client_instance_set_device_owned_instance_client_state(client_odr_client_name client, raw_record state)
{
    to_listener([client, state = std::move(state)](abstract_host_listener& listener) {
        listener.device_owned_instance_client_state(client, state);
    });
}

void host::system_command_reply_with_log(system::system_command command, std::string log)
{
    if (listener_) {
        listener_->system_command_reply_with_log(command, log);
    }
}

void host::crashdump(raw_record dump)
{
    to_listener([dump = std::move(dump)](abstract_host_listener& listener) { listener.crashdump(dump); });
}

void host::device_properties(protocol::device_properties properties)
{
    // Applied on the executor, where device_properties_model() is read, so reader and writer do
    // not overlap.
    on_executor([this, properties = std::move(properties)]() mutable {
        properties_.set_properties(std::move(properties));
    });
}

void host::data_tracking_event(raw_record event)
{
    to_listener([event = std::move(event)](abstract_host_listener& listener) { listener.data_tracking_event(event); });
}

void host::data_tracking_active(bool active)
{
    to_listener([active](abstract_host_listener& listener) { listener.data_tracking_active(active); });
}

void host::accessibility_event(raw_record event)
{
    to_listener([event = std::move(event)](abstract_host_listener& listener) { listener.accessibility_event(event); });
}

void host::midi_template_transfer_event(raw_record event)
{
    // Passed on undecoded; the application replies through answer_midi_template_transfer.
    to_listener(
        [event = std::move(event)](abstract_host_listener& listener) { listener.midi_template_transfer_event(event); });
}

}  // namespace vq::odr::protocol::pmx
