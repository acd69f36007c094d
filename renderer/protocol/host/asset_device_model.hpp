#pragma once

#include "models/connection/handshake.hpp"
#include "models/identifiers/identifiers.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <span>

// The host's record of the pictures that the device holds and of the room
// left for more. An asset is in use while a handle to it exists and idle
// after that; idle assets stay on the device until they are evicted, oldest
// first, to make room for a new one. The assets that the device lists at a
// handshake take the ids 0, 1, 2 ... in list order, as the device numbers
// them then; other ids are never given twice while the model lives. Used on
// the host executor's thread only.
namespace vq::odr::protocol::host_models {

struct asset_entry {
    std::uint64_t id = 0;
    std::uint64_t size = 0;
    asset_checksum checksum{};
};

class asset_device_model_observer {
public:
    virtual ~asset_device_model_observer() = default;
    virtual void asset_added(const asset_entry& entry, std::span<const std::byte> data) = 0;
    virtual void asset_removed(const asset_entry& entry) = 0;
    virtual void assets_reset() = 0;
};

// What a handle points to: the asset as the device knows it.
class asset_holder {
public:
    explicit asset_holder(const asset_entry& entry) : entry_(entry) {}
    const asset_entry& entry() const noexcept { return entry_; }
    std::uint64_t id() const noexcept { return entry_.id; }

private:
    asset_entry entry_;
};

using asset_handle = std::shared_ptr<const asset_holder>;

class asset_device_model {
public:
    asset_device_model();
    // Resets without notifying.
    ~asset_device_model();
    asset_device_model(const asset_device_model&) = delete;
    asset_device_model& operator=(const asset_device_model&) = delete;

    void set_observer(std::shared_ptr<asset_device_model_observer> observer);

    // A handle to the asset with these bytes, stored on the device first when
    // it is not there yet; empty when the bytes do not have `checksum` as
    // their SHA-256, or when the device has no room for them.
    asset_handle register_asset(std::span<const std::byte> data, const asset_checksum& checksum);

    // Forgets every asset; the device offers `total_space` bytes from now on.
    void reset(std::uint64_t total_space, bool notify);
    // Takes the assets that the device reports as idle ones, in this order,
    // numbered by their place in the list; their sizes are taken from the
    // free space.
    void record_device_assets(std::span<const pmx::handshake_asset> assets);

    std::uint64_t free_space() const noexcept;
    std::size_t assets_in_use() const noexcept;
    std::size_t idle_assets() const noexcept;

private:
    struct state;

    asset_handle make_asset_handle(const asset_entry& entry);
    bool make_room(std::uint64_t size);

    std::shared_ptr<state> state_;
    std::shared_ptr<asset_device_model_observer> observer_;
};

}  // namespace vq::odr::protocol::host_models
