#include "protocol/host/device_asset_registrar.hpp"

namespace vq::odr::protocol::pmx {

std::optional<host_model_observers::registered_asset> device_asset_registrar::register_asset(
    const host_models::asset_checksum& checksum)
{
    if (!store_) {
        return std::nullopt;
    }
    // The store logs a picture it lacks, the record one without room.
    host_models::asset_handle handle;
    store_->read_asset(checksum, [&](std::span<const std::byte> bytes) { handle = assets_.register_asset(bytes, checksum); });
    if (!handle) {
        return std::nullopt;
    }
    const std::uint64_t id = handle->id();
    return host_model_observers::registered_asset{.id = id, .hold = std::move(handle)};
}

}  // namespace vq::odr::protocol::pmx
