#pragma once

#include "base/msgpack_support/symbol_registry.hpp"
#include "protocol/host/host_command_handler.hpp"

#include <cstddef>
#include <memory>
#include <span>

// The host endpoint's reading of one message: unpack it, classify it as a
// msgpack-rpc message and dispatch a notification, by method name or by the
// id that the host's registry gives it, to the handler of one of the 14
// device-to-host methods. Used on the transport's thread only.
namespace vq::odr::protocol::pmx {

class abstract_host_command_parser {
public:
    virtual ~abstract_host_command_parser() = default;
    // Failures are logged and the message dropped; one that cannot be
    // unpacked is reported as the handler's stream_corrupted.
    virtual void parse(abstract_host_command_handler& handler, std::span<const std::byte> bytes) = 0;
};

std::unique_ptr<abstract_host_command_parser> make_host_command_parser(
    std::shared_ptr<msgpack_support::symbol_registry> registry);

}  // namespace vq::odr::protocol::pmx
