#pragma once

#include "base/msgpack_support/symbol_registry.hpp"
#include "base/rpc/dispatcher.hpp"
#include "protocol/device/device_command_handler.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

// The device endpoint's reading of one message: unpack it, classify it as a
// msgpack-rpc message, and dispatch a notification by method name or id to
// the typed handler of one of the 42 host-to-device methods, which converts
// the arguments and calls the command handler. IntercoreIO thread only.
namespace vq::odr::protocol::pmx {

class abstract_device_command_parser {
public:
    virtual ~abstract_device_command_parser() = default;

    // Dispatches the message in `bytes` to `handler`. Failures are logged and
    // the message dropped; a message that cannot be unpacked is reported as
    // the handler's stream_corrupted. Returns true.
    virtual bool parse(abstract_device_command_handler& handler, std::span<const std::byte> bytes) = 0;
    // Rebuilds the method-id table from the registry as it now stands.
    virtual void reset_method_ids() = 0;
    // Refills the registry with `names` (ids by position) and rebuilds the
    // method-id table. More than 512 names, or a name beyond the budget for
    // names from the host: the registry is left empty, the table matching it,
    // and the error is thrown.
    virtual void register_handshake_symbols(std::span<const std::string_view> names) = 0;
};

// Makes the handler of each of the 42 host-to-device methods on `dispatcher`
// (whose registry the conversions use) and hands it with the method's name to
// `add`, in registration order. A handler calls its operation on the handler
// that `current` points to when it is called.
void make_device_method_handlers(msgpack_rpc::dispatcher& dispatcher,
                                 abstract_device_command_handler* const& current,
                                 const std::function<void(vq::symbol, msgpack_rpc::dispatcher::handler_ptr)>& add);

// A parser with the 42 methods registered and `registry` as its registry.
// Throws std::bad_alloc.
std::unique_ptr<abstract_device_command_parser> make_device_command_parser(
    std::shared_ptr<msgpack_support::symbol_registry> registry);

}  // namespace vq::odr::protocol::pmx
