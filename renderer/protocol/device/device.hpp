#pragma once

#include "base/msgpack_support/symbol_registry.hpp"
#include "base/transport/message_listener.hpp"
#include "protocol/device/device_command_parser.hpp"
#include "protocol/device/msgpack_sender.hpp"
#include "protocol/device/tracing_device_command_handler.hpp"

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

// The device's end of the host protocol. The transport hands it every whole
// message from the agent; it dispatches each host-to-device notification to
// one operation of the device command interface (whose defaults only log),
// and it sends the device's notifications. It owns the symbol registry
// through which methods, keys and names travel as 16-bit ids after a
// handshake, shared by its parser (incoming) and its sender (outgoing).
//
// Messages are handled on the transport's thread (IntercoreIO), one at a
// time; whatever goes wrong with one message is logged and the next is
// handled normally. Notifications may be sent from any thread.
namespace vq::odr::protocol::pmx {

class device : public transport::abstract_message_listener,
               public msgpack_sender,
               public tracing_device_command_handler {
public:
    // Registers the 42 methods with an empty registry. Throws std::bad_alloc.
    device();
    ~device() override;

    void on_message(const std::byte* data, std::size_t size) override;

    // Replies with protocol version 2.4.0, 1 MiB of asset space, no assets
    // and empty version texts, after registering the handshake's names.
    void handshake(pmx::handshake record) override;
    void agent_heartbeat() override;
    // Empties the registry: from now on methods and names travel as text only.
    void goodbye() override;
    void set_focus(client_odr_client_name client) override;
    void release_focus(client_odr_client_name client) override;

    // Refills the registry with `names`, the first getting id 0, for incoming
    // and outgoing messages alike. Beyond the registry's 512 names or the
    // budget for names from the host it is left empty and the error thrown.
    void register_handshake_symbols(std::span<const std::string_view> names);

private:
    std::shared_ptr<msgpack_support::symbol_registry> registry_;
    std::unique_ptr<abstract_device_command_parser> parser_;
};

}  // namespace vq::odr::protocol::pmx
