#pragma once

#include "base/msgpack_support/registered_symbol.hpp"
#include "protocol/host/host_msgpack_sender.hpp"
#include "protocol/symbols/client_name.hpp"
#include "vqcore/symbol.hpp"

#include <memory>
#include <utility>

// What the host's model observers share: the plug-in instance whose models
// they mirror, whether it has the focus, and the host's sender. An observer
// whose instance is not focused sends nothing.
namespace vq::odr::protocol::host_model_observers::impl {

class focused_observer_base : public msgpack_sender_delegate {
public:
    focused_observer_base(std::shared_ptr<host_msgpack_sender> sender, client_odr_client_name client)
        : msgpack_sender_delegate(std::move(sender)), client_(client)
    {
    }

    client_odr_client_name client() const noexcept { return client_; }
    bool focused() const noexcept { return focused_; }
    void set_focused(bool focused) noexcept { focused_ = focused; }

protected:
    // Sends [2, method, [client, ...]], each pack(packer, registry)
    // appending one parameter after the client's name.
    template <typename... Pack>
    void send_params(vq::symbol method, Pack&&... pack)
    {
        sender().send(method, [&](codec::record_packer& packer, const symbol_registry* registry) {
            packer.pack_array(static_cast<std::uint32_t>(1 + sizeof...(Pack)));
            msgpack_support::pack_registered_symbol(packer, registry, client_.value());
            (pack(packer, registry), ...);
        });
    }

private:
    client_odr_client_name client_;
    bool focused_ = false;
};

}  // namespace vq::odr::protocol::host_model_observers::impl
