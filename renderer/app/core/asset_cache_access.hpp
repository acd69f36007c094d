#pragma once

#include "models/connection/handshake.hpp"
#include "models/identifiers/identifiers.hpp"

#include <cstddef>
#include <span>
#include <vector>

// What the host link needs of the display's asset cache: the assets it holds
// for the handshake reply, and the agent's changes to them. The parser
// mediator hands it out while the cache exists. Called on the IntercoreIO
// thread; the cache keeps itself consistent across threads.
namespace vq::odr::renderer {

class asset_cache_access {
public:
    virtual ~asset_cache_access() = default;

    // The held assets in ascending order of asset id; waits until the cache
    // has read its folder.
    virtual std::vector<protocol::pmx::handshake_asset> assets() = 0;
    virtual void add(protocol::device_asset_id id, std::span<const std::byte, 32> checksum,
                     std::span<const std::byte> data) = 0;
    virtual void remove(protocol::device_asset_id id) = 0;
    virtual void reset() = 0;
};

}  // namespace vq::odr::renderer
