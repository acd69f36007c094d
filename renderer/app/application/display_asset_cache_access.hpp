#pragma once

#include "app/core/asset_cache_access.hpp"
#include "device/agent/agent_command_handler.hpp"
#include "qml/screen/display_renderer.hpp"


// The host link's way to the display's asset cache: the image provider's
// cache, which holds as many bytes as the handshake offers the agent.
// Called on the IntercoreIO thread, which stops before the display renderer
// and its engine, the owner of the cache, go.
namespace vq::odr::renderer {

class DisplayAssetCacheAccess final : public asset_cache_access {
public:
    explicit DisplayAssetCacheAccess(AssetCache& cache) : cache_(cache)
    {
        cache_.setSpace(AgentCommandHandler::total_asset_space);
    }

    std::vector<protocol::pmx::handshake_asset> assets() override { return cache_.assetsForHandshake(); }
    void add(protocol::device_asset_id id, std::span<const std::byte, 32> checksum,
             std::span<const std::byte> data) override
    {
        cache_.addAsset(id, checksum, data);
    }
    void remove(protocol::device_asset_id id) override { cache_.removeAsset(id); }
    void reset() override { cache_.resetAssetFolder(false); }

private:
    AssetCache& cache_;
};

}  // namespace vq::odr::renderer
