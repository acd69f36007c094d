#pragma once

#include "kestrel2/framework/ipc_connection.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace VQ::Kestrel2 {

// A light client of the hardware service that is told when devices arrive
// ('DN+') and leave ('DN-').
class Subscription {
public:
    using DeviceFunction = std::function<void(std::uint32_t value, std::string const& name)>;

    explicit Subscription(std::shared_ptr<IPCConnection> connection = nullptr) : connection(std::move(connection)) {}
    virtual ~Subscription() = default;

    virtual bool sendMessage(Message& message);
    // True when one of the functions was called.
    virtual bool handleMessage(std::uint64_t connectionId, Message& message);

    std::shared_ptr<IPCConnection> connection;
    DeviceFunction onDeviceAdded;
    DeviceFunction onDeviceRemoved;
};

}  // namespace VQ::Kestrel2
