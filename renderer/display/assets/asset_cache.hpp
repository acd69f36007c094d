#pragma once

#include "display/assets/decoded_picture_cache.hpp"
#include "display/assets/image_future.hpp"
#include "models/connection/handshake.hpp"
#include "models/identifiers/identifiers.hpp"

#include <QImage>
#include <QSize>
#include <QThreadPool>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <memory_resource>
#include <set>
#include <mutex>
#include <span>
#include <vector>

// The pictures the host sends as assets: the encoded bytes of one image under
// a 64-bit asset id of the host's choice, stored as a file named by the
// bytes' SHA-256 (64 lower-case hexadecimal digits) in one folder, so that
// they survive a restart. At start the folder is read back: its files get
// the ids 0, 1, 2 ... in the order the folder lists them.
//
// File work (the start-up scan, writes, removals, resets) runs on a thread
// of the cache's own, one job at a time in the order the calls came, so the
// agent's commands take effect in its order. Records, waiting requests and
// decoded pictures are guarded by one mutex; pictures are decoded without
// it, and the pictures of waiting requests on threads of their own, so that
// a large picture holds up neither the file jobs nor the handshake's asset
// list. The destructor waits for the queued file jobs and decodes.
namespace vq::odr::renderer {

class AssetCache {
public:
    using checksum_type = std::array<std::byte, 32>;
    using record = protocol::pmx::handshake_asset;

    // The id that stands for no asset.
    static constexpr std::uint64_t no_asset = ~std::uint64_t{0};
    // Pictures announcing a larger side than this are not decoded: nothing
    // this screen shows comes near it.
    static constexpr int max_picture_side = 4096;
    // Until `setSpace`: room for the asset files, in bytes.
    static constexpr std::uint64_t default_space = 104857600;

    // Creates the folder (`assetFolder()` below the board root) and starts
    // reading it; with TARN_RESET_ASSETS set and not empty the folder is
    // emptied first.
    AssetCache();
    explicit AssetCache(std::filesystem::path folder);
    virtual ~AssetCache();

    AssetCache(const AssetCache&) = delete;
    AssetCache& operator=(const AssetCache&) = delete;

    // The total size of asset files the cache holds, with the writes still
    // queued; an asset that would exceed it is refused with an error line.
    void setSpace(std::uint64_t bytes);

    // Stores a copy of the bytes under their checksum and records them as
    // `id` (a record of `id` keeps its id and takes the new bytes); then the
    // requests waiting for `id` get their pictures. Returns at once.
    void addAsset(protocol::device_asset_id id, std::span<const std::byte, 32> checksum,
                  std::span<const std::byte> data);
    // Forgets `id` and removes its file unless another record names it.
    void removeAsset(protocol::device_asset_id id);
    // Removes every entry of the folder and forgets every record and
    // decoded picture; at once, or in turn with the other file jobs.
    void resetAssetFolder(bool synchronous);
    // The records in ascending order of asset id, once every file job queued
    // before the call (the start-up scan first) has run.
    std::vector<record> assets() { return listAssets(false); }
    // The same for a handshake reply: the host numbers the assets of the list
    // 0, 1, 2 ... in its order, so the records take those ids.
    std::vector<record> assetsForHandshake() { return listAssets(true); }

    // The picture of an asset at the requested size (exactly that size when
    // it is valid, else its own), or a null picture. Takes the mutex only
    // around its look-ups, not while it decodes.
    QImage loadQImage(protocol::device_asset_id id, QSize requestedSize);
    // Delivers the picture to `request` at once, or keeps the request
    // waiting until the asset has been written.
    void loadQImageAsync(std::shared_ptr<QImageFuture> request, protocol::device_asset_id id, QSize requestedSize);
    // Takes one request out of the waiting list.
    void forgetRequest(protocol::device_asset_id id, const QImageFuture* request);

    // "<shared cache path>/tarn_assets" below the board root.
    static std::filesystem::path assetFolder();
    std::filesystem::path assetFilePath(const checksum_type& checksum) const;

private:
    std::vector<record> listAssets(bool renumber);
    void populateFromCache();
    void writeAssetToDisk(protocol::device_asset_id id, const checksum_type& checksum,
                          const std::vector<std::byte>& bytes);
    void removeAssetFile(protocol::device_asset_id id);
    void removeFolderEntries();
    std::uint64_t bytesInUse(protocol::device_asset_id except) const;
    // The bytes in use, `except` aside, as they will be once the queued file
    // jobs have run: queued removals and resets done, queued writes added.
    std::uint64_t bytesInUseOnceQueued(protocol::device_asset_id except) const;
    // Under the mutex: whether `size` more bytes fit beside `inUse`; the
    // refusal's error line, which ends the waiting requests of `id`.
    bool hasRoom(std::uint64_t size, std::uint64_t inUse) const;
    void refuse(protocol::device_asset_id id, std::uint64_t size, std::uint64_t inUse);
    // Under the mutex: hands the waiting requests of `id` to a decoding job.
    void serveWaiting(protocol::device_asset_id id);
    // Under the mutex: ends the waiting requests of `id`.
    void cancelWaiting(protocol::device_asset_id id);
    template <class Job>
    void queueFileJob(Job job);

    std::filesystem::path folder_;
    std::mutex mutex_;
    std::pmr::unsynchronized_pool_resource pool_;
    std::pmr::map<protocol::device_asset_id, record> records_;
    std::pmr::multimap<protocol::device_asset_id, std::shared_ptr<QImageFuture>> waiting_;
    DecodedPictureCache decoded_;
    std::uint64_t space_ = default_space;
    // The bytes of the writes queued and not yet begun; the ids of queued
    // removals; the resets queued.
    std::uint64_t queuedBytes_ = 0;
    std::pmr::multiset<protocol::device_asset_id> queuedRemovals_;
    unsigned queuedResets_ = 0;
    // Last, so that they are stopped first: their jobs use everything above.
    // The file jobs queue decoding jobs.
    QThreadPool decodeJobs_;
    QThreadPool fileJobs_;
};

}  // namespace vq::odr::renderer
