#pragma once

#include "protocol/host/asset_device_model.hpp"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>

// The host's own store of pictures: files in one folder, each named by the
// SHA-256 of its bytes in 64 lower-case hexadecimal digits.
namespace vq::odr::protocol {

namespace host_models {

class abstract_asset_provider {
public:
    virtual ~abstract_asset_provider() = default;
    // Calls `read` once with the asset's bytes, which are valid during the
    // call only; not at all when the asset cannot be had (logged).
    virtual void read_asset(const asset_checksum& checksum,
                            const std::function<void(std::span<const std::byte>)>& read) = 0;
};

}  // namespace host_models

class asset_cache final : public host_models::abstract_asset_provider {
public:
    // The name of the cache's folder.
    static constexpr const char* folder_name = "ODRAssetCache";

    // Indexes the files in `directory` whose names are checksums.
    explicit asset_cache(std::filesystem::path directory);

    void read_asset(const host_models::asset_checksum& checksum,
                    const std::function<void(std::span<const std::byte>)>& read) override;

    // Writes `data` under its checksum and indexes it; empty when the file
    // cannot be written (logged).
    std::optional<host_models::asset_checksum> add_asset(std::span<const std::byte> data);

private:
    std::filesystem::path directory_;
    std::map<host_models::asset_checksum, std::filesystem::path> index_;
};

}  // namespace vq::odr::protocol
