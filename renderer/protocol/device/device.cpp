/*
 * Connects the transport to the command parser and answers the few commands that concern the
 * connection itself. A message goes from on_message through the parser and comes back as a call to
 * one of the operations below. Parser and sender share one registry, so its contents and the
 * parser's method-id table have to change together.
 */
#include "protocol/device/device.hpp"

#include <spdlog/spdlog.h>

#include <exception>
#include <utility>

namespace vq::odr::protocol::pmx {

device::device() : registry_(std::make_shared<msgpack_support::symbol_registry>())
{
    set_symbol_registry(registry_);
    parser_ = make_device_command_parser(registry_);
}

device::~device() = default;

void device::on_message(const std::byte* data, std::size_t size)
{
    // Whatever a message raises ends with it: the transport's read loop
    // must go on with the next one.
    try {
        parser_->parse(*this, std::span(data, size));
    } catch (const std::exception& error) {
        spdlog::error("device::on_message: message dropped ({})", error.what());
    } catch (...) {
        spdlog::error("device::on_message: message dropped (unknown exception)");
    }
}

void device::handshake(pmx::handshake record)
{
    // Must precede the reply, which may then use the new ids. If registering throws, no reply is
    // sent and on_message logs the error.
    register_handshake_symbols(record.symbol_registry);
    handshake_reply({.device_protocol_version = {2, 4, 0, semver::prerelease::none, 0},
                     .total_asset_space = 1048576,
                     .assets = {},
                     .os_version = {},
                     .firmware_version = {},
                     .renderer_version = {},
                     .hw_model = {}});
}

void device::agent_heartbeat()
{
    spdlog::info("agent_heartbeat");
}

void device::goodbye()
{
    spdlog::info("goodbye");
    // Clearing comes first because the id table is rebuilt from the registry as it stands at that
    // moment.
    change_registry([this] {
        registry_->clear();
        parser_->reset_method_ids();
    });
}

void device::set_focus(client_odr_client_name client)
{
    spdlog::info("set_focus {}", client);
}

void device::release_focus(client_odr_client_name client)
{
    spdlog::info("release_focus {}", client);
}

void device::register_handshake_symbols(std::span<const std::string_view> names)
{
    change_registry([&] { parser_->register_handshake_symbols(names); });
}

}  // namespace vq::odr::protocol::pmx
