#pragma once

#include "display/assets/decode_budget.hpp"
#include "display/assets/decoded_picture_cache.hpp"
#include "display/assets/image_future.hpp"
#include "models/connection/handshake.hpp"
#include "models/identifiers/identifiers.hpp"

#include <QImage>
#include <QSize>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <span>
#include <vector>

// The pictures the host sends as assets: the encoded bytes of one image under
// a 64-bit asset id of the host's choice, stored as a file named by the
// bytes' SHA-256 (64 lower-case hexadecimal digits) in one folder, so that
// they survive a restart. At start the folder is read back: its files get
// the ids 0, 1, 2 ... in the order the folder lists them.
//
// The records follow the agent's commands at once, in its order; the file
// work they need (the start-up scan, writes, removals, resets) runs after
// them on a thread of the cache's own, one job at a time in the same order.
// A record whose bytes are still queued shows no picture until they are
// written: requests for it wait. So the handshake's asset list never waits
// behind queued writes, only for the start-up scan.
//
// Records, waiting requests and decoded pictures are guarded by one mutex;
// pictures are decoded without it, and the pictures of waiting requests on
// threads of their own, so that a large picture holds up neither the file
// jobs nor the handshake's asset list. The destructor waits for the queued
// file jobs and decodes.
namespace vq::odr::renderer {

class AssetCache {
public:
    using checksum_type = std::array<std::byte, 32>;
    using record = protocol::pmx::handshake_asset;

    // The id that stands for no asset.
    static constexpr std::uint64_t no_asset = ~std::uint64_t{0};
    // A picture whose own size or requested size takes more than this
    // decoded, at 32 bits a pixel or more, is not decoded: 2048 x 1024 pixels
    // of 32 bits, over three times the 1280 x 480 screen.
    static constexpr std::uint64_t max_decode_bytes = 8 * 1024 * 1024;
    // What the pictures decoded at one time may take together.
    static constexpr std::uint64_t decode_budget_bytes = 2 * max_decode_bytes;
    // Until `setSpace`: room for the asset files, in bytes.
    static constexpr std::uint64_t default_space = 104857600;
    // What an asset takes of the space at least: its file's bytes in whole
    // blocks (one at least), and its record and queued write.
    static constexpr std::uint64_t file_block_bytes = 4096;
    static constexpr std::uint64_t record_bytes = 256;
    static constexpr std::uint64_t charge(std::uint64_t size)
    {
        const std::uint64_t blocks = size / file_block_bytes + (size % file_block_bytes != 0 ? 1 : 0);
        return std::max<std::uint64_t>(blocks, 1) * file_block_bytes + record_bytes;
    }

    // Creates the folder (`assetFolder()` below the board root) and starts
    // reading it; with TARN_RESET_ASSETS set and not empty the folder is
    // emptied first.
    AssetCache();
    explicit AssetCache(std::filesystem::path folder);
    virtual ~AssetCache();

    AssetCache(const AssetCache&) = delete;
    AssetCache& operator=(const AssetCache&) = delete;

    // What the assets the cache holds may take together, the writes still
    // queued included, each charged as `charge` says; an asset that would
    // exceed it is refused, with one error line for a run of refusals.
    void setSpace(std::uint64_t bytes);

    // Stores a copy of the bytes under their checksum and records them as
    // `id` (a record of `id` keeps its id and takes the new bytes); then the
    // requests waiting for `id` get their pictures. Returns at once.
    void addAsset(protocol::device_asset_id id, std::span<const std::byte, 32> checksum,
                  std::span<const std::byte> data);
    // Forgets `id` and removes its file unless another record names it.
    void removeAsset(protocol::device_asset_id id);
    // Forgets every record and decoded picture, and removes every entry of
    // the folder: at once, or in turn with the other file jobs.
    void resetAssetFolder(bool synchronous);
    // The records in ascending order of asset id, once every file job queued
    // before the call (the start-up scan first) has run.
    std::vector<record> assets();
    // The records for a handshake reply, once the start-up scan has run, the
    // writes still queued included: the host numbers the assets of the list
    // 0, 1, 2 ... in its order, so the records take those ids.
    std::vector<record> assetsForHandshake();

    // The picture of an asset at the requested size (exactly that size when
    // it is valid, else its own), or a null picture: also while its bytes
    // are queued, and when decoding it would take more than
    // max_decode_bytes. Takes the mutex only around its look-ups, not while
    // it decodes; waits while the decodes under way take the decode budget.
    QImage loadQImage(protocol::device_asset_id id, QSize requestedSize);
    // Delivers the picture to `request` at once, or keeps the request
    // waiting until the asset has been written.
    void loadQImageAsync(std::shared_ptr<QImageFuture> request, protocol::device_asset_id id, QSize requestedSize);
    // Takes one request out of the waiting list.
    void forgetRequest(protocol::device_asset_id id, const QImageFuture* request);

    // The decodes that wait for their share of the decode budget.
    std::size_t decodesWaiting() const { return decodeBudget_.waiting(); }

    // "<shared cache path>/tarn_assets" below the board root.
    static std::filesystem::path assetFolder();
    std::filesystem::path assetFilePath(const checksum_type& checksum) const;

private:
    // A record, and the queued write that will store its bytes (0 once they
    // are stored).
    struct held {
        record asset;
        std::uint64_t write = 0;
    };

    std::vector<record> listAssets(bool renumber);
    void populateFromCache();
    void writeAssetToDisk(std::uint64_t write, const checksum_type& checksum, const std::vector<std::byte>& bytes);
    // Under the mutex: whether the write still stores a record, or the
    // record its record would fall back on.
    bool isCurrent(std::uint64_t write) const;
    // Under the mutex: the record the write stores, its ticket done with.
    void completeWrite(std::uint64_t write, std::uint64_t size, bool written);
    void removeFile(const std::filesystem::path& path);
    void removeFolderEntries();
    // Under the mutex: forgets every record and decoded picture.
    void forgetAll();
    using held_map = std::pmr::map<protocol::device_asset_id, held>;
    // Under the mutex: the records and the replaced ones change only
    // through these, which count the records naming each checksum.
    void setHeld(held_map& map, protocol::device_asset_id id, const held& kept);
    void eraseHeld(held_map& map, held_map::iterator position);
    void unname(const checksum_type& checksum);
    // Under the mutex: what the assets take, the one of `except` aside.
    std::uint64_t spaceInUse(protocol::device_asset_id except) const;
    // Under the mutex: the refusal's error line, the first of a run of them,
    // which ends the waiting requests of `id`.
    void refuse(protocol::device_asset_id id, std::uint64_t size, std::uint64_t inUse);
    // Under the mutex: hands the waiting requests of `id` to a decoding job.
    void serveWaiting(protocol::device_asset_id id);
    // Under the mutex: ends the waiting requests of `id`.
    void cancelWaiting(protocol::device_asset_id id);
    void awaitFileJobs();
    template <class Job>
    void queueFileJob(Job job);

    std::filesystem::path folder_;
    std::mutex mutex_;
    std::pmr::unsynchronized_pool_resource pool_;
    held_map records_;
    // While the bytes that replace a record are queued: that record (stored,
    // or with its own write queued before), back in its place should the
    // write fail.
    held_map replaced_;
    // How many records and replaced records name each checksum, so that a
    // removal keeps a file another one names.
    std::pmr::map<checksum_type, std::size_t> named_;
    // The queued writes, by ticket: the id whose bytes each stores.
    std::pmr::map<std::uint64_t, protocol::device_asset_id> writes_;
    std::pmr::multimap<protocol::device_asset_id, std::shared_ptr<QImageFuture>> waiting_;
    DecodedPictureCache decoded_;
    DecodeBudget decodeBudget_{decode_budget_bytes};
    std::uint64_t space_ = default_space;
    // Charged: the stored and the replaced records; the queued writes.
    std::uint64_t heldBytes_ = 0;
    std::uint64_t queuedBytes_ = 0;
    std::uint64_t lastWrite_ = 0;
    // Whether the last file job queued is a reset, which makes another one
    // pointless.
    bool resetQueuedLast_ = false;
    bool refusing_ = false;
    std::promise<void> scanned_;
    std::shared_future<void> scanDone_ = scanned_.get_future().share();
    // Last, so that they are stopped first: their jobs use everything above.
    // The file jobs queue decoding jobs.
    QThreadPool decodeJobs_;
    QThreadPool fileJobs_;
};

}  // namespace vq::odr::renderer
