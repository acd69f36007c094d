#pragma once

#include "base/msgpack_support/msgpack_reusable_pack_buffer.hpp"
#include "base/msgpack_support/registered_symbol.hpp"
#include "base/msgpack_support/symbol_registry.hpp"
#include "base/transport/transport_endpoints.hpp"
#include "models/codec/record_packer.hpp"
#include "protocol/symbols/client_name.hpp"
#include "vqcore/symbol.hpp"

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

// The host's side of sending: every host-to-device message is a msgpack-rpc
// notification [2, method, params], packed into one reusable buffer and
// handed whole, length word included, to the installed message sender.
//
// Any thread: sends are serialised. A send from inside a send on the same
// thread (an observer that reacts to a send) goes out through a temporary
// buffer of its own. Failures of the message sender reach the caller.
namespace vq::odr::protocol {

using msgpack_support::symbol_registry;

class host_msgpack_sender {
public:
    host_msgpack_sender() = default;
    host_msgpack_sender(const host_msgpack_sender&) = delete;
    host_msgpack_sender& operator=(const host_msgpack_sender&) = delete;

    // Until one is installed, messages are dropped.
    void set_message_sender(std::unique_ptr<transport::abstract_message_sender> sender);
    // The registry whose ids methods and names use; none: everything as text.
    void set_symbol_registry(std::shared_ptr<symbol_registry> registry);
    std::shared_ptr<symbol_registry> registry() const;

    // Sends [2, method, params]: the method as its registry id when the
    // registry has it, else as text; pack_params(packer, registry) appends
    // the parameter array.
    template <typename PackParams>
    void send(vq::symbol method, PackParams&& pack_params)
    {
        const std::lock_guard lock(mutex_);
        send_locked(registry_.get(), method, pack_params);
    }

    // As send, with the method always as its name.
    template <typename PackParams>
    void send_by_name(vq::symbol method, PackParams&& pack_params)
    {
        const std::lock_guard lock(mutex_);
        auto pack_with_registry = [&](codec::record_packer& packer, const symbol_registry*) {
            pack_params(packer, registry_.get());
        };
        send_locked(nullptr, method, pack_with_registry);
    }

    // Sends [2, method, [client, record]] with pack_record(packer, registry)
    // appending the record.
    template <typename PackRecord>
    void send_client_record(vq::symbol method, client_odr_client_name client, PackRecord&& pack_record)
    {
        send(method, [&](codec::record_packer& packer, const symbol_registry* registry) {
            packer.pack_array(2);
            msgpack_support::pack_registered_symbol(packer, registry, client.value());
            pack_record(packer, registry);
        });
    }

    // The room of the reusable pack buffer.
    std::uint32_t pack_buffer_capacity() const;

private:
    template <typename PackParams>
    void send_locked(const symbol_registry* method_registry, vq::symbol method, PackParams& pack_params)
    {
        buffer_.pack_and_send(
            [&](msgpack_support::size_prefixed_buffer& buffer) {
                codec::record_packer packer(buffer);
                packer.pack_array(3);
                packer.pack_uint8(2);
                msgpack_support::pack_registered_symbol(packer, method_registry, method);
                pack_params(packer, registry_.get());
            },
            [&](const msgpack_support::size_prefixed_buffer& frame) { write(frame); });
    }
    void write(const msgpack_support::size_prefixed_buffer& frame);

    mutable std::recursive_mutex mutex_;
    msgpack_support::reusable_size_prefixed_buffer buffer_;
    std::shared_ptr<symbol_registry> registry_;
    std::unique_ptr<transport::abstract_message_sender> sender_;
};

// What sends through the host's one sender: the endpoint and its observers.
class msgpack_sender_delegate {
public:
    explicit msgpack_sender_delegate(std::shared_ptr<host_msgpack_sender> sender) : sender_(std::move(sender)) {}

protected:
    host_msgpack_sender& sender() const noexcept { return *sender_; }
    const std::shared_ptr<host_msgpack_sender>& shared_sender() const noexcept { return sender_; }

private:
    std::shared_ptr<host_msgpack_sender> sender_;
};

}  // namespace vq::odr::protocol
