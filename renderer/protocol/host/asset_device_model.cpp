/*
 * Moves each asset entry between two containers in a shared state: a map of assets that have a
 * live handle, and a queue of idle ones. Registering looks in the map, then in the queue, and only
 * then makes room and has the observer store the bytes. Dropping the last handle runs a deleter
 * that puts the entry at the back of the queue; eviction takes from its front. At a handshake,
 * reset comes before record_device_assets.
 */
#include "protocol/host/asset_device_model.hpp"

#include "board/files/file_helpers.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace vq::odr::protocol::host_models {

namespace {

bool has_checksum(std::span<const std::byte> data, const asset_checksum& checksum)
{
    const stm32mp1::sha256_digest digest = stm32mp1::sha256(data.data(), data.size());
    return std::memcmp(digest.data(), checksum.data(), digest.size()) == 0;
}

}  // namespace

// Shared with the handles' deleters, which may outlive the model.
struct asset_device_model::state {
    struct in_use_entry {
        asset_entry entry;
        // Weak, so that the map itself does not keep an asset in use.
        std::weak_ptr<const asset_holder> holder;
    };

    std::uint64_t total_space = 0;
    // Idle assets count as occupied: their bytes come back on eviction, not when the last handle
    // goes.
    std::uint64_t free_space = 0;
    std::uint64_t next_id = 0;
    std::map<asset_checksum, in_use_entry> in_use;
    // In the order in which they fell out of use.
    std::deque<asset_entry> idle;

    // The last handle of `entry` went: the asset stays on the device, idle.
    // A handle from before a reset leaves the asset's new handles alone,
    // also when the new numbering gave it the same id.
    void release(const asset_entry& entry)
    {
        const auto found = in_use.find(entry.checksum);
        // A handle's count is already zero when its deleter runs, so expired() is true for the
        // entry's own holder and false once a newer handle has taken the entry over.
        if (found != in_use.end() && found->second.entry.id == entry.id && found->second.holder.expired()) {
            idle.push_back(entry);
            in_use.erase(found);
        }
    }
};

asset_device_model::asset_device_model() : state_(std::make_shared<state>()) {}

asset_device_model::~asset_device_model()
{
    reset(0, false);
}

void asset_device_model::set_observer(std::shared_ptr<asset_device_model_observer> observer)
{
    observer_ = std::move(observer);
}

asset_handle asset_device_model::make_asset_handle(const asset_entry& entry)
{
    std::weak_ptr<state> owner = state_;
    auto* holder = new asset_holder(entry);
    asset_handle handle(holder, [owner = std::move(owner)](const asset_holder* released) {
        // With the model gone the lock fails and the holder is just deleted. Otherwise release
        // runs before the delete, as it reads the entry inside the holder.
        if (const auto model = owner.lock()) {
            model->release(released->entry());
        }
        delete released;
    });
    state_->in_use.insert_or_assign(entry.checksum, state::in_use_entry{entry, handle});
    return handle;
}

asset_handle asset_device_model::register_asset(std::span<const std::byte> data, const asset_checksum& checksum)
{
    if (!has_checksum(data, checksum)) {
        return {};
    }
    if (const auto found = state_->in_use.find(checksum); found != state_->in_use.end()) {
        if (auto holder = found->second.holder.lock()) {
            return holder;
        }
    }
    auto& idle = state_->idle;
    const auto idle_entry =
        std::find_if(idle.begin(), idle.end(), [&](const asset_entry& entry) { return entry.checksum == checksum; });
    if (idle_entry != idle.end()) {
        const asset_entry entry = *idle_entry;
        idle.erase(idle_entry);
        // The device still has the bytes under this id, so the observer hears nothing and the free
        // space stays as it is.
        return make_asset_handle(entry);
    }
    if (!make_room(data.size())) {
        spdlog::warn("asset_device_model: cannot register asset - no space on device ({})", stm32mp1::to_hex_string(checksum));
        return {};
    }
    const asset_entry entry{.id = state_->next_id++, .size = data.size(), .checksum = checksum};
    state_->free_space -= entry.size;
    asset_handle handle = make_asset_handle(entry);
    if (observer_) {
        observer_->asset_added(entry, data);
    }
    return handle;
}

bool asset_device_model::make_room(std::uint64_t size)
{
    // An asset that could never fit costs no other asset its place.
    if (size > state_->total_space) {
        return false;
    }
    // With 10 bytes free, idle assets of 30 and 40 and a request for 50, both go: 10, 40, 80.
    // Assets in use are not touched, so the queue can run empty before the size is reached.
    while (state_->free_space < size && !state_->idle.empty()) {
        const asset_entry evicted = state_->idle.front();
        state_->idle.pop_front();
        state_->free_space += evicted.size;
        if (observer_) {
            observer_->asset_removed(evicted);
        }
    }
    return state_->free_space >= size;
}

void asset_device_model::reset(std::uint64_t total_space, bool notify)
{
    // Handles held elsewhere remain usable objects, but their release no longer finds their entry.
    // next_id is kept, so numbering does not start again.
    state_->in_use.clear();
    state_->idle.clear();
    state_->total_space = total_space;
    state_->free_space = total_space;
    if (notify && observer_) {
        observer_->assets_reset();
    }
}

void asset_device_model::record_device_assets(std::span<const pmx::handshake_asset> assets)
{
    // The device renumbers what it holds by the list's order; new assets go
    // on from past both numberings.
    std::uint64_t place = 0;
    for (const pmx::handshake_asset& asset : assets) {
        state_->idle.push_back({.id = place++, .size = asset.size, .checksum = asset.checksum});
        // Capped at what is left, since the unsigned subtraction would otherwise wrap.
        state_->free_space -= std::min(state_->free_space, asset.size);
    }
    // After three listed assets a next_id of 7 stays 7; after ten it becomes 10.
    state_->next_id = std::max(state_->next_id, place);
}

std::uint64_t asset_device_model::free_space() const noexcept
{
    return state_->free_space;
}

std::size_t asset_device_model::assets_in_use() const noexcept
{
    return state_->in_use.size();
}

std::size_t asset_device_model::idle_assets() const noexcept
{
    return state_->idle.size();
}

}  // namespace vq::odr::protocol::host_models
