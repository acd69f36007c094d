#pragma once

#include "protocol/host/asset_device_model.hpp"
#include "protocol/host/host_msgpack_sender.hpp"

// Stores and drops assets on the device as the host's asset model decides:
// "assets_add" [id, checksum, bytes], "assets_remove" [id], "assets_reset" [].
namespace vq::odr::protocol::host_model_observers {

class asset_device_model_observer final : public host_models::asset_device_model_observer,
                                          public msgpack_sender_delegate {
public:
    using msgpack_sender_delegate::msgpack_sender_delegate;

    void asset_added(const host_models::asset_entry& entry, std::span<const std::byte> data) override;
    void asset_removed(const host_models::asset_entry& entry) override;
    void assets_reset() override;
};

}  // namespace vq::odr::protocol::host_model_observers
