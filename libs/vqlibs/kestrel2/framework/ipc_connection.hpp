#pragma once

#include "kestrel2/framework/message.hpp"

#include <cstdint>
#include <functional>

namespace VQ::Kestrel2 {

// The link between a proxied controller and the hardware service. The
// controller holds it by std::shared_ptr.
class IPCConnection {
public:
    using MessageHandler = std::function<bool(std::uint64_t connectionId, Message& message)>;
    using DropHandler = std::function<void(std::uint64_t connectionId)>;

    virtual ~IPCConnection() = default;

    // Sends the connect message; from then on every message from the service
    // goes to `onMessage` (a request is answered by what the handler wrote
    // into it), and the loss of the link is reported once through
    // `onDropped`. Both may run on a thread of the connection.
    virtual bool open(Message& connectMessage, MessageHandler onMessage, DropHandler onDropped, bool midi) = 0;
    virtual bool isConnected() = 0;
    // Synchronous: on success the requested reply bytes are in `message`.
    virtual bool send(Message& message) = 0;
};

}  // namespace VQ::Kestrel2
