#pragma once

#include "models/identifiers/identifiers.hpp"

#include <cstdint>
#include <memory>
#include <optional>

// How the host's mirror names pictures on the device: a record names a
// picture of the host's store by its checksum; before the record is sent,
// the picture is stored on the device (when the device lacks it) and the
// record carries the device's id instead. What the registration hands back
// keeps the picture on the device while the record that names it is the one
// the device shows.
namespace vq::odr::protocol::host_model_observers {

// Keeps one picture on the device while it lives.
using asset_hold = std::shared_ptr<const void>;

struct registered_asset {
    std::uint64_t id = 0;
    asset_hold hold;
};

class abstract_asset_registrar {
public:
    virtual ~abstract_asset_registrar() = default;
    // The device's id of the picture; empty when the host's store lacks it or
    // the device has no room for it (logged where that is found).
    virtual std::optional<registered_asset> register_asset(const host_models::asset_checksum& checksum) = 0;
};

// Gives a picture that names a checksum the device's id (none when it cannot
// be registered) and returns its hold; a picture without a checksum, or no
// registrar, leaves the id as it is and holds nothing.
inline asset_hold assign_device_id(abstract_asset_registrar* registrar, std::optional<host_models::file_asset>& asset)
{
    if (registrar == nullptr || !asset || !asset->checksum) {
        return {};
    }
    auto registered = registrar->register_asset(*asset->checksum);
    if (!registered) {
        asset->id.reset();
        return {};
    }
    asset->id = registered->id;
    return std::move(registered->hold);
}

}  // namespace vq::odr::protocol::host_model_observers
