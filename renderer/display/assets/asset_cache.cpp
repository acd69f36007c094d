/*
 * Stores asset bytes as files named by their checksum, keeps a record for each id in memory and
 * decodes the files into pictures on request. An added asset gets its record at once, while its
 * bytes go through a single-threaded file queue; when the write ends, the record is marked
 * complete and the requests waiting for the id go to the decode pool. A record's write number is 0
 * once its bytes are on disk and otherwise names the queued write. mutex_ guards the records, the
 * byte counts and the waiting requests, and it is released while files are written or pictures
 * decoded. Helpers that take no lock themselves, such as completeWrite and setHeld, expect the
 * caller to hold it.
 */
#include "display/assets/asset_cache.hpp"

#include "board/files/application_data_paths.hpp"
#include "board/files/file_helpers.hpp"
#include "display/assets/png_text_chunks.hpp"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QMetaObject>
#include <QString>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <future>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace vq::odr::renderer {
namespace {

using protocol::device_asset_id;

constexpr std::string_view temporary_extension = ".temp";

std::string errorText(const std::error_code& error)
{
    return fmt::format("{}:{}", error.category().name(), error.value());
}

bool resetRequested()
{
    const char* reset = std::getenv("TARN_RESET_ASSETS");
    // A variable that is set but empty counts as not set; any other value, even "0", asks for the
    // reset.
    return reset != nullptr && *reset != '\0';
}

// What a picture of this size takes decoded, at `depth` bits a pixel.
std::uint64_t decodedBytes(QSize size, int depth)
{
    if (!size.isValid()) {
        return 0;
    }
    // Widened before multiplying, so a large width cannot overflow int. The next step rounds each
    // row up to whole bytes: 3 pixels at 1 bit are (3 + 7) / 8 = 1 byte a row.
    const auto bits = static_cast<std::uint64_t>(size.width()) * static_cast<std::uint64_t>(depth);
    return (bits + 7) / 8 * static_cast<std::uint64_t>(size.height());
}

}  // namespace

AssetCache::AssetCache() : AssetCache(assetFolder()) {}

AssetCache::AssetCache(std::filesystem::path folder)
    : folder_(std::move(folder)), records_(&pool_), replaced_(&pool_), named_(&pool_), writes_(&pool_),
      waiting_(&pool_), decoded_(&pool_)
{
    // One thread makes the file jobs run in the order they were queued. Writes, removals and
    // resets of the same file rely on that order.
    fileJobs_.setMaxThreadCount(1);
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) {
        spdlog::error("AssetCache: cannot create {} ({})", folder_.string(), errorText(error));
    }
    if (resetRequested()) {
        // Done in the constructor's own thread before the scan is queued, so the scan finds the
        // folder already emptied.
        resetAssetFolder(true);
    }
    // The scan runs in the file thread, ahead of any write, because it is the first job queued.
    // The promise is fulfilled even when the folder cannot be read, as populateFromCache then just
    // returns.
    queueFileJob([this] {
        populateFromCache();
        scanned_.set_value();
    });
}

// Queued jobs use this object, so both pools must be finished first. The file jobs come first
// because a finished write can still start a decode job; the other way round, such a job could
// start after the wait.
AssetCache::~AssetCache()
{
    fileJobs_.waitForDone();
    decodeJobs_.waitForDone();
}

template <class Job>
void AssetCache::queueFileJob(Job job)
{
    fileJobs_.start(std::move(job));
}

// Queues a marker job and waits until it runs, by which time every job queued before it has ended.
// Calling this with mutex_ held or from the file thread would block for good, since the marker
// could then not be reached.
void AssetCache::awaitFileJobs()
{
    std::promise<void> reached;
    queueFileJob([&reached] { reached.set_value(); });
    reached.get_future().wait();
}

std::filesystem::path AssetCache::assetFolder()
{
    return std::filesystem::path(stm32mp1::shared_cache_path() + "/tarn_assets");
}

// The name depends on the bytes' checksum alone, so several ids with the same bytes share one
// file.
std::filesystem::path AssetCache::assetFilePath(const checksum_type& checksum) const
{
    return folder_ / stm32mp1::to_hex_string(checksum);
}

void AssetCache::setSpace(std::uint64_t bytes)
{
    const std::lock_guard lock(mutex_);
    // Only the limit changes: assets already held stay even if they exceed it, and later additions
    // are then measured against it.
    space_ = bytes;
}

void AssetCache::populateFromCache()
{
    const std::lock_guard lock(mutex_);
    std::error_code error;
    std::filesystem::directory_iterator entries(folder_, error);
    if (error) {
        spdlog::error("AssetCache: cannot read {} ({})", folder_.string(), errorText(error));
        return;
    }
    std::uint64_t counter = 0;
    for (const auto& entry : entries) {
        const auto path = entry.path();
        const auto status = entry.status(error);
        if (error) {
            spdlog::error("cannot obtain file status for {} ({})", path.string(), errorText(error));
            continue;
        }
        if (!std::filesystem::is_regular_file(status)) {
            continue;
        }
        // What an interrupted write left behind is no asset.
        if (path.extension() == temporary_extension) {
            spdlog::warn("AssetCache::populateFromCache: removing unfinished {}", path.string());
            std::filesystem::remove(path, error);
            continue;
        }
        const auto digest = stm32mp1::from_hex_string(path.stem().string());
        if (!digest) {
            spdlog::warn("AssetCache::populateFromCache: file name not a sha256 checksum");
            // The file stays where it is, without a record and without counting against the space.
            continue;
        }
        const auto size = entry.file_size(error);
        if (error) {
            spdlog::error("cannot obtain file size for {} ({})", path.string(), errorText(error));
            continue;
        }
        held found{.asset = {.size = size, .checksum = {}}, .write = 0};
        std::memcpy(found.asset.checksum.data(), digest->data(), digest->size());
        // An asset added before the scan got here keeps its id; the scan does not overwrite the
        // newer record.
        if (!records_.contains(device_asset_id(counter))) {
            setHeld(records_, device_asset_id(counter), found);
            heldBytes_ += charge(size);
        }
        ++counter;
    }
}

void AssetCache::addAsset(device_asset_id id, std::span<const std::byte, 32> checksum,
                          std::span<const std::byte> data)
{
    checksum_type sum{};
    std::copy(checksum.begin(), checksum.end(), sum.begin());
    std::uint64_t write = 0;
    {
        // What the queued writes hold counts against the space as well, so
        // that what the agent sends faster than the files are written is
        // refused before it is copied.
        const std::lock_guard lock(mutex_);
        // Leaves out what this id already has on disk, since the new bytes will replace it.
        const std::uint64_t inUse = spaceInUse(id);
        // The min keeps the subtraction from wrapping when the space was lowered below what is in
        // use: with 100 of space and 120 in use the room is 0, not a huge number. The first test
        // turns away data that is larger than the whole space on its own.
        if (data.size() > space_ || charge(data.size()) > space_ - std::min(inUse, space_)) {
            // Nothing about the id has changed yet, so a refused asset leaves its earlier record
            // in place.
            refuse(id, data.size(), inUse);
            return;
        }
        refusing_ = false;
        // A write is about to be queued behind any earlier reset, so the next reset needs a job of
        // its own again.
        resetQueuedLast_ = false;
        // Each write gets its own number, so a job can later tell whether the record still means
        // its bytes or newer ones.
        write = ++lastWrite_;
        writes_.emplace(write, id);
        queuedBytes_ += charge(data.size());
        if (const auto found = records_.find(id); found != records_.end()) {
            // One record to fall back on: the one just before.
            if (const auto older = replaced_.find(id); older != replaced_.end()) {
                // Bytes on disk are released here. Those still queued are counted in queuedBytes_,
                // and completeWrite takes them off when their job ends.
                if (older->second.write == 0) {
                    heldBytes_ -= charge(older->second.asset.size);
                }
                eraseHeld(replaced_, older);
            }
            // If A is on disk and B then C are added before B is written, A is dropped here, B
            // becomes the record to fall back on and C the current one.
            setHeld(replaced_, id, found->second);
        }
        setHeld(records_, id, held{.asset = {.size = data.size(), .checksum = sum}, .write = write});
        // Pictures decoded from the bytes this id named before are no longer it.
        decoded_.forget(id);
    }
    // The job takes its own copy of the bytes, as the span is only a view of the caller's memory
    // and the write happens later.
    queueFileJob([this, write, sum, bytes = std::vector<std::byte>(data.begin(), data.end())] {
        writeAssetToDisk(write, sum, bytes);
    });
}

// Counts the bytes on disk and in the queue, less those on disk for the given id. With 60 held for
// the id and 30 queued for another, a replacement sees 60 + 30 - 60 = 30 in use. One of the two
// lookups is enough: a record whose bytes are on disk has no older one to fall back on any more.
std::uint64_t AssetCache::spaceInUse(device_asset_id except) const
{
    // A record whose write is queued takes its room through the write.
    std::uint64_t own = 0;
    if (const auto found = records_.find(except); found != records_.end() && found->second.write == 0) {
        own = charge(found->second.asset.size);
    } else if (const auto replaced = replaced_.find(except);
               replaced != replaced_.end() && replaced->second.write == 0) {
        own = charge(replaced->second.asset.size);
    }
    return heldBytes_ + queuedBytes_ - own;
}

void AssetCache::refuse(device_asset_id id, std::uint64_t size, std::uint64_t inUse)
{
    if (!refusing_) {
        spdlog::error("AssetCache::addAsset: no room for asset {} of {} bytes ({} of {} bytes in use); the assets "
                      "that follow are refused without a line until one fits",
                      id, size, inUse, space_);
        refusing_ = true;
    }
    // The bytes these requests wait for were turned away, so they end now instead of waiting on.
    cancelWaiting(id);
}

// A write still matters if its id names it either as the record or as the one to fall back on. The
// second case counts because the newer write may yet fail.
bool AssetCache::isCurrent(std::uint64_t write) const
{
    const auto ticket = writes_.find(write);
    if (ticket == writes_.end()) {
        return false;
    }
    const auto found = records_.find(ticket->second);
    const auto replaced = replaced_.find(ticket->second);
    return (found != records_.end() && found->second.write == write) ||
           (replaced != replaced_.end() && replaced->second.write == write);
}

void AssetCache::writeAssetToDisk(std::uint64_t write, const checksum_type& checksum,
                                  const std::vector<std::byte>& bytes)
{
    {
        // Bytes that a removal, a reset or newer bytes of their id replaced
        // are not written: the queue drains fast after a reset.
        const std::lock_guard lock(mutex_);
        if (!isCurrent(write)) {
            // Neither map names this write, so the call changes no record; it only takes the bytes
            // off the queue count and removes the ticket.
            completeWrite(write, bytes.size(), false);
            return;
        }
    }
    const auto path = assetFilePath(checksum);
    bool written = false;
    try {
        // Runs without the mutex, so records can be read and assets added during a slow write. A
        // removal that comes in meanwhile queues its file job behind this one and so finds the
        // finished file.
        written = stm32mp1::safe_write_file(path.c_str(), bytes.data(), bytes.size());
    } catch (const std::length_error&) {
        written = false;
    }
    if (!written) {
        spdlog::error("AssetCache::writeAssetToDisk: failure writing to disk ({})", path.string());
    }
    const std::lock_guard lock(mutex_);
    completeWrite(write, bytes.size(), written);
}

// Settles a write under the mutex: the id's record becomes complete, falls back to the older bytes
// or disappears. It must run exactly once for each number handed out in addAsset, since it takes
// the ticket and the queued bytes away.
void AssetCache::completeWrite(std::uint64_t write, std::uint64_t size, bool written)
{
    // Queued until recorded, so that the bytes count while they are written.
    queuedBytes_ -= charge(size);
    const auto ticket = writes_.find(write);
    // The id comes from the ticket and not from the job, because listAssets may have given the
    // asset another id while the write was queued.
    const device_asset_id id = ticket->second;
    writes_.erase(ticket);
    const auto found = records_.find(id);
    // The asset was removed or the cache reset in the meantime; there is no record to complete.
    if (found == records_.end()) {
        return;
    }
    const auto replaced = replaced_.find(id);
    if (found->second.write != write) {
        // The record to fall back on has its bytes now, or is none.
        if (replaced != replaced_.end() && replaced->second.write == write) {
            if (written) {
                replaced->second.write = 0;
                heldBytes_ += charge(size);
            } else {
                eraseHeld(replaced_, replaced);
            }
        }
        return;
    }
    // The writes of the id run in turn: the record to fall back on has its
    // bytes by now, or is none.
    const bool hasFallback = replaced != replaced_.end() && replaced->second.write == 0;
    if (written) {
        found->second.write = 0;
        heldBytes_ += charge(size);
        // The older bytes were counted until now, so the new ones could fail without losing them;
        // only here do they give up their room.
        if (hasFallback) {
            heldBytes_ -= charge(replaced->second.asset.size);
        }
    } else if (hasFallback) {
        // The older record returns as the current one. heldBytes_ stays as it is, because those
        // bytes were never taken off.
        setHeld(records_, id, replaced->second);
    } else {
        eraseHeld(records_, found);
    }
    if (replaced != replaced_.end()) {
        eraseHeld(replaced_, replaced);
    }
    if (written) {
        serveWaiting(id);
    } else {
        // A failed write cancels the waiting requests even when an older record has come back.
        cancelWaiting(id);
    }
}

// Hands the requests waiting for this id to the decode pool. It is called with mutex_ held, and
// loadQImage takes that mutex itself, so decoding cannot happen here; it would also hold up the
// file thread.
void AssetCache::serveWaiting(device_asset_id id)
{
    const auto [first, last] = waiting_.equal_range(id);
    if (first == last) {
        return;
    }
    std::vector<std::shared_ptr<QImageFuture>> requests;
    for (auto request = first; request != last; ++request) {
        requests.push_back(std::move(request->second));
    }
    // From here on forgetRequest can no longer find these requests; the job's shared pointers keep
    // them alive until they have finished.
    waiting_.erase(first, last);
    // In their order of arrival.
    decodeJobs_.start([this, id, requests = std::move(requests)] {
        for (const auto& request : requests) {
            request->image = loadQImage(id, request->requestedSize);
            emit request->finished();
        }
    });
}

void AssetCache::cancelWaiting(device_asset_id id)
{
    const auto [first, last] = waiting_.equal_range(id);
    for (auto request = first; request != last; ++request) {
        // The callers hold mutex_, so a slot connected directly runs inside the lock.
        emit request->second->cancelled();
    }
    waiting_.erase(first, last);
}

// Puts a record into one of the two maps and keeps named_ in step, which counts how many records
// in both maps name a checksum. Single entries must change through this and eraseHeld, or
// removeAsset would delete a file still in use or keep one that no record names.
void AssetCache::setHeld(held_map& map, device_asset_id id, const held& kept)
{
    const auto [at, inserted] = map.try_emplace(id, kept);
    if (!inserted) {
        unname(at->second.asset.checksum);
        at->second = kept;
    }
    ++named_[kept.asset.checksum];
}

void AssetCache::eraseHeld(held_map& map, held_map::iterator position)
{
    // Must come before the erase, which destroys the checksum it reads.
    unname(position->second.asset.checksum);
    map.erase(position);
}

void AssetCache::unname(const checksum_type& checksum)
{
    const auto found = named_.find(checksum);
    // The checksum must be counted already. An entry is dropped at zero, so contains() on named_
    // answers whether any record still uses the file.
    if (--found->second == 0) {
        named_.erase(found);
    }
}

// Forgets the asset at once and leaves deleting its file to the file queue. An unknown id does
// nothing.
void AssetCache::removeAsset(device_asset_id id)
{
    std::filesystem::path path;
    {
        const std::lock_guard lock(mutex_);
        const auto found = records_.find(id);
        if (found == records_.end()) {
            return;
        }
        // Copied because eraseHeld destroys the record before the file name is built from it.
        const checksum_type checksum = found->second.asset.checksum;
        if (found->second.write == 0) {
            heldBytes_ -= charge(found->second.asset.size);
        }
        if (const auto replaced = replaced_.find(id); replaced != replaced_.end()) {
            if (replaced->second.write == 0) {
                heldBytes_ -= charge(replaced->second.asset.size);
            }
            eraseHeld(replaced_, replaced);
        }
        eraseHeld(records_, found);
        decoded_.forget(id);
        // Another record still names the same bytes, so their file must stay.
        if (named_.contains(checksum)) {
            return;
        }
        path = assetFilePath(checksum);
        resetQueuedLast_ = false;
    }
    // Queued rather than done here, so the order holds when the same bytes are added, removed and
    // added again: the first write ends, the file goes, and the second write puts it back.
    queueFileJob([this, path = std::move(path)] { removeFile(path); });
}

void AssetCache::removeFile(const std::filesystem::path& path)
{
    spdlog::trace("removing file: {}", path.string());
    std::error_code error;
    // A file that is already gone is not an error to remove(), which matters when the write was
    // skipped because the removal came before it.
    std::filesystem::remove(path, error);
    if (error) {
        spdlog::error("filesystem::remove({}) failed: {}", path.string(), errorText(error));
    }
}

// Leaves writes_ and queuedBytes_ alone: the queued jobs still run, and completeWrite needs each
// ticket and takes off its bytes.
void AssetCache::forgetAll()
{
    records_.clear();
    replaced_.clear();
    named_.clear();
    decoded_.clear();
    heldBytes_ = 0;
}

// Empties the records at once; the files go either in the calling thread or through the file
// queue. The synchronous form does not wait for queued file jobs, which is why the constructor
// calls it before queueing any.
void AssetCache::resetAssetFolder(bool synchronous)
{
    {
        const std::lock_guard lock(mutex_);
        forgetAll();
        if (!synchronous) {
            // The last job queued is already a reset, with no write or removal after it, so
            // another one would find nothing more to delete. The records were still cleared above.
            if (resetQueuedLast_) {
                return;
            }
            resetQueuedLast_ = true;
        }
    }
    if (synchronous) {
        removeFolderEntries();
    } else {
        queueFileJob([this] { removeFolderEntries(); });
    }
}

void AssetCache::removeFolderEntries()
{
    std::error_code error;
    // The paths are collected before anything is deleted, so the iterator does not walk a folder
    // that is changing under it.
    std::vector<std::filesystem::path> paths;
    for (std::filesystem::directory_iterator entries(folder_, error), end; !error && entries != end;
         entries.increment(error)) {
        paths.push_back(entries->path());
    }
    // Entries read before the error are still removed below, and a failure on one of them does not
    // stop the rest.
    if (error) {
        spdlog::error("AssetCache: cannot read {} ({})", folder_.string(), errorText(error));
    }
    for (const auto& path : paths) {
        spdlog::trace("removing file: {}", path.string());
        std::filesystem::remove_all(path, error);
        if (error) {
            spdlog::error("filesystem::remove_all({}) failed: {}", path.string(), errorText(error));
        }
    }
}

// Waits for the queued writes first, so the list shows how they ended, and leaves the ids as they
// are.
std::vector<AssetCache::record> AssetCache::assets()
{
    awaitFileJobs();
    return listAssets(false);
}

// Waits only for the folder scan, so assets whose writes are still queued are listed too. It
// renumbers the records, so that an asset's place in the returned list is its id.
std::vector<AssetCache::record> AssetCache::assetsForHandshake()
{
    scanDone_.wait();
    return listAssets(true);
}

// Lists the records in the order of their ids. With renumber, ids 2, 5 and 9 become 0, 1 and 2,
// and the records to fall back on, the tickets and the records move together. named_ needs no
// change, since the same records remain under other ids.
std::vector<AssetCache::record> AssetCache::listAssets(bool renumber)
{
    const std::lock_guard lock(mutex_);
    std::vector<record> listed;
    listed.reserve(records_.size());
    std::pmr::map<device_asset_id, held> renumbered(&pool_);
    std::pmr::map<device_asset_id, held> replaced(&pool_);
    // Requests waiting for an id of the old numbering go on waiting: the host
    // sends its pictures under the new one. Queued writes store their bytes
    // under the new one.
    for (const auto& [id, kept] : records_) {
        const device_asset_id now(listed.size());
        listed.push_back(kept.asset);
        if (!renumber) {
            continue;
        }
        renumbered.emplace(now, kept);
        if (kept.write != 0) {
            // Without this, completeWrite would look under the old id, which may by now belong to
            // another asset or to none.
            writes_.at(kept.write) = now;
        }
        if (const auto old = replaced_.find(id); old != replaced_.end()) {
            if (old->second.write != 0) {
                writes_.at(old->second.write) = now;
            }
            replaced.emplace(now, old->second);
        }
    }
    if (renumber) {
        records_ = std::move(renumbered);
        replaced_ = std::move(replaced);
        // The decoded pictures are kept by id, so after the renumbering they could be returned for
        // the wrong asset.
        decoded_.clear();
    }
    return listed;
}
// Returns the picture for an id, scaled when both sides of the requested size are 0 or more. The
// result is a null image when the asset is unknown, still queued, too large to decode or
// unreadable, so callers must check for that.
QImage AssetCache::loadQImage(device_asset_id id, QSize requestedSize)
{
    spdlog::trace("AssetCache: loading asset: {}", id);
    checksum_type checksum{};
    {
        const std::lock_guard lock(mutex_);
        const auto found = records_.find(id);
        if (found == records_.end()) {
            return {};
        }
        if (auto kept = decoded_.find(id, requestedSize)) {
            spdlog::trace("AssetCache: asset loaded from QImage cache: {}", id);
            return *std::move(kept);
        }
        // Bytes still queued show no picture yet.
        if (found->second.write != 0) {
            return {};
        }
        checksum = found->second.asset.checksum;
    }
    // Without the mutex: a file is complete before its record names it, and
    // a removal while it is read leaves the reader its open file or none.
    const auto path = assetFilePath(checksum);
    spdlog::info("loading asset: {}", path.string());
    // A PNG's text is neither inflated nor kept: the reader reads a copy
    // without it.
    const std::optional<QByteArray> withoutText = pngWithoutText(path);
    // Declared before the reader, so that it is destroyed after it; the reader may use this buffer
    // as its device until then.
    QBuffer copy;
    QImageReader reader;
    if (withoutText) {
        copy.setData(*withoutText);
        copy.open(QIODevice::ReadOnly);
        reader.setDevice(&copy);
    } else {
        reader.setFileName(QString::fromStdString(path.string()));
    }
    // The files carry no extension, so the format can only come from their content.
    reader.setDecideFormatFromContent(true);
    // Asks for the size before decoding, so that an oversized picture can be turned away without
    // taking its memory.
    const QSize announced = reader.size();
    const bool scaled = requestedSize.width() >= 0 && requestedSize.height() >= 0;
    // Counted at 32 bits a pixel at least, whatever the reader's own depth:
    // the scaled copy and the screen's texture have 32.
    const QImage::Format format = reader.imageFormat();
    // An unknown format counts as 32 bits and a smaller one is raised to that: 1000 x 1000 pixels
    // at 8 bits count as 4,000,000 bytes, at 64 bits as 8,000,000.
    const int depth =
        std::max(format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel(), 32);
    // This is 0 when the reader does not know the size, so such a picture passes the limit below;
    // the share taken before reading allows for it with the full max_decode_bytes.
    const std::uint64_t ownBytes = decodedBytes(announced, depth);
    const std::uint64_t scaledBytes = scaled ? decodedBytes(requestedSize, depth) : 0;
    if (ownBytes > max_decode_bytes || scaledBytes > max_decode_bytes) {
        spdlog::warn("AssetCache::loadQImage: asset {} is {}x{}, asked for {}x{}; a picture of more than {} bytes "
                     "decoded is not decoded",
                     id, announced.width(), announced.height(), requestedSize.width(), requestedSize.height(),
                     max_decode_bytes);
        return {};
    }
    if (scaled) {
        reader.setScaledSize(requestedSize);
    }
    // A picture that does not tell its size takes the largest share; a copy
    // without text counts with it.
    const DecodeShare share(decodeBudget_, (announced.isValid() ? ownBytes : max_decode_bytes) + scaledBytes +
                                               static_cast<std::uint64_t>(copy.size()));
    QImage picture = reader.read();
    if (picture.isNull()) {
        spdlog::warn("AssetCache::loadQImage: cannot read image {} {}", id, stm32mp1::to_hex_string(checksum));
        spdlog::warn("AssetCache::loadQImage: QImageReader gives: {}", reader.errorString().toStdString());
        return picture;
    }
    // The mutex was free during the decoding, so the record has to be looked up again; the asset
    // may have been removed, replaced or renumbered since.
    const std::lock_guard lock(mutex_);
    // Kept only while the record still names these bytes.
    if (const auto found = records_.find(id);
        found != records_.end() && found->second.write == 0 && found->second.asset.checksum == checksum) {
        decoded_.offer(id, requestedSize, picture);
    }
    return picture;
}

// Decodes in the calling thread and emits finished() before returning when the bytes are on disk.
// Otherwise the request is parked until completeWrite serves or cancels it.
void AssetCache::loadQImageAsync(std::shared_ptr<QImageFuture> request, device_asset_id id, QSize requestedSize)
{
    {
        const std::lock_guard lock(mutex_);
        // A recorded asset that cannot be decoded ends the request as well.
        const auto found = records_.find(id);
        // The check and the parking share one lock with completeWrite, so a write cannot end
        // between them and leave the request waiting for a signal already given.
        if (found == records_.end() || found->second.write != 0) {
            // Kept in the request because serveWaiting has only the id and reads the size from
            // here.
            request->requestedSize = requestedSize;
            waiting_.emplace(id, std::move(request));
            spdlog::info("AssetCache::loadQImageAsync: waiting for {}", id);
            return;
        }
    }
    request->image = loadQImage(id, requestedSize);
    spdlog::info("loaded: {}", id);
    // Sent for a null image as well, so a receiver must look at the image before using it.
    emit request->finished();
}

// Takes one waiting request out, found by its address, since several may wait for the same id. One
// already handed to the decode pool is not found here and still gets its finished() signal.
void AssetCache::forgetRequest(device_asset_id id, const QImageFuture* request)
{
    const std::lock_guard lock(mutex_);
    const auto [first, last] = waiting_.equal_range(id);
    const auto found =
        std::find_if(first, last, [request](const auto& waiting) { return waiting.second.get() == request; });
    if (found != last) {
        waiting_.erase(found);
    }
}

}  // namespace vq::odr::renderer
