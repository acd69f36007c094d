#pragma once

#include "protocol/host/asset_cache.hpp"
#include "protocol/host/asset_device_model.hpp"
#include "protocol/host_mirror/asset_registrar.hpp"

#include <memory>

// The host's registrar: reads a picture from the host's store and registers
// it with the host's record of the device's assets, which stores it on the
// device when the device lacks it.
namespace vq::odr::protocol::pmx {

class device_asset_registrar final : public host_model_observers::abstract_asset_registrar {
public:
    // `assets` outlives the registrar; `store` may be missing: then nothing
    // can be registered.
    device_asset_registrar(host_models::asset_device_model& assets,
                           std::shared_ptr<host_models::abstract_asset_provider> store)
        : assets_(assets), store_(std::move(store))
    {
    }

    std::optional<host_model_observers::registered_asset> register_asset(
        const host_models::asset_checksum& checksum) override;

private:
    host_models::asset_device_model& assets_;
    std::shared_ptr<host_models::abstract_asset_provider> store_;
};

}  // namespace vq::odr::protocol::pmx
