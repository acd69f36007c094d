#include "display/assets/asset_cache.hpp"

#include "board/files/application_data_paths.hpp"
#include "board/files/file_helpers.hpp"

#include <QImageReader>
#include <QMetaObject>
#include <QString>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <future>
#include <limits>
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
    return reset != nullptr && *reset != '\0';
}

bool isAbsurd(QSize size)
{
    return size.width() > AssetCache::max_picture_side || size.height() > AssetCache::max_picture_side;
}

}  // namespace

AssetCache::AssetCache() : AssetCache(assetFolder()) {}

AssetCache::AssetCache(std::filesystem::path folder)
    : folder_(std::move(folder)), records_(&pool_), waiting_(&pool_), decoded_(&pool_),
      queuedRemovals_(&pool_)
{
    fileJobs_.setMaxThreadCount(1);
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) {
        spdlog::error("AssetCache: cannot create {} ({})", folder_.string(), errorText(error));
    }
    if (resetRequested()) {
        resetAssetFolder(true);
    }
    queueFileJob([this] { populateFromCache(); });
}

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

std::filesystem::path AssetCache::assetFolder()
{
    return std::filesystem::path(stm32mp1::shared_cache_path() + "/tarn_assets");
}

std::filesystem::path AssetCache::assetFilePath(const checksum_type& checksum) const
{
    return folder_ / stm32mp1::to_hex_string(checksum);
}

void AssetCache::setSpace(std::uint64_t bytes)
{
    const std::lock_guard lock(mutex_);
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
            continue;
        }
        const auto size = entry.file_size(error);
        if (error) {
            spdlog::error("cannot obtain file size for {} ({})", path.string(), errorText(error));
            continue;
        }
        record found{.size = size, .checksum = {}};
        std::memcpy(found.checksum.data(), digest->data(), digest->size());
        records_.try_emplace(device_asset_id(counter), found);
        ++counter;
    }
}

void AssetCache::addAsset(device_asset_id id, std::span<const std::byte, 32> checksum,
                          std::span<const std::byte> data)
{
    checksum_type sum{};
    std::copy(checksum.begin(), checksum.end(), sum.begin());
    {
        // Bytes waiting in the queue count against the space as well, so that
        // what the agent sends faster than the files are written is refused
        // before it is copied.
        const std::lock_guard lock(mutex_);
        const std::uint64_t inUse = bytesInUseOnceQueued(id);
        if (!hasRoom(data.size(), inUse)) {
            refuse(id, data.size(), inUse);
            return;
        }
        queuedBytes_ += data.size();
    }
    queueFileJob([this, id, sum, bytes = std::vector<std::byte>(data.begin(), data.end())] {
        writeAssetToDisk(id, sum, bytes);
    });
}

std::uint64_t AssetCache::bytesInUseOnceQueued(device_asset_id except) const
{
    std::uint64_t total = queuedBytes_;
    if (queuedResets_ > 0) {
        return total;
    }
    for (const auto& [id, held] : records_) {
        if (id != except && !queuedRemovals_.contains(id)) {
            total += held.size;
        }
    }
    return total;
}

bool AssetCache::hasRoom(std::uint64_t size, std::uint64_t inUse) const
{
    return size <= space_ && inUse <= space_ - size;
}

void AssetCache::refuse(device_asset_id id, std::uint64_t size, std::uint64_t inUse)
{
    spdlog::error("AssetCache::addAsset: no room for asset {} of {} bytes ({} of {} bytes in use)", id, size, inUse,
                  space_);
    cancelWaiting(id);
}

std::uint64_t AssetCache::bytesInUse(device_asset_id except) const
{
    std::uint64_t total = 0;
    for (const auto& [id, held] : records_) {
        if (id != except) {
            total += held.size;
        }
    }
    return total;
}

void AssetCache::writeAssetToDisk(device_asset_id id, const checksum_type& checksum,
                                  const std::vector<std::byte>& bytes)
{
    const auto path = assetFilePath(checksum);
    {
        // The space may have shrunk, or a record grown, since the bytes came.
        const std::lock_guard lock(mutex_);
        const std::uint64_t inUse = bytesInUse(id);
        if (!hasRoom(bytes.size(), inUse)) {
            queuedBytes_ -= bytes.size();
            refuse(id, bytes.size(), inUse);
            return;
        }
    }
    bool written = false;
    try {
        written = stm32mp1::safe_write_file(path.c_str(), bytes.data(), bytes.size());
    } catch (const std::length_error&) {
        written = false;
    }
    const std::lock_guard lock(mutex_);
    // Queued until recorded, so that the bytes count while they are written.
    queuedBytes_ -= bytes.size();
    if (!written) {
        spdlog::error("AssetCache::writeAssetToDisk: failure writing to disk ({})", path.string());
        cancelWaiting(id);
        return;
    }
    records_.insert_or_assign(id, record{.size = bytes.size(), .checksum = checksum});
    // Pictures decoded from the bytes this id named before are no longer it.
    decoded_.forget(id);
    serveWaiting(id);
}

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
        emit request->second->cancelled();
    }
    waiting_.erase(first, last);
}

void AssetCache::removeAsset(device_asset_id id)
{
    {
        const std::lock_guard lock(mutex_);
        queuedRemovals_.insert(id);
    }
    queueFileJob([this, id] { removeAssetFile(id); });
}

void AssetCache::removeAssetFile(device_asset_id id)
{
    std::filesystem::path path;
    {
        const std::lock_guard lock(mutex_);
        queuedRemovals_.erase(queuedRemovals_.find(id));
        const auto found = records_.find(id);
        if (found == records_.end()) {
            return;
        }
        const checksum_type checksum = found->second.checksum;
        records_.erase(found);
        decoded_.forget(id);
        const bool stillNamed = std::any_of(records_.begin(), records_.end(),
                                            [&](const auto& held) { return held.second.checksum == checksum; });
        if (stillNamed) {
            return;
        }
        path = assetFilePath(checksum);
    }
    spdlog::trace("removing file: {}", path.string());
    std::error_code error;
    std::filesystem::remove(path, error);
    if (error) {
        spdlog::error("filesystem::remove({}) failed: {}", path.string(), errorText(error));
    }
}

void AssetCache::resetAssetFolder(bool synchronous)
{
    if (synchronous) {
        removeFolderEntries();
    } else {
        {
            const std::lock_guard lock(mutex_);
            ++queuedResets_;
        }
        queueFileJob([this] {
            removeFolderEntries();
            const std::lock_guard lock(mutex_);
            --queuedResets_;
        });
    }
}

void AssetCache::removeFolderEntries()
{
    const std::lock_guard lock(mutex_);
    records_.clear();
    decoded_.clear();
    std::error_code error;
    std::vector<std::filesystem::path> paths;
    for (std::filesystem::directory_iterator entries(folder_, error), end; !error && entries != end;
         entries.increment(error)) {
        paths.push_back(entries->path());
    }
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

std::vector<AssetCache::record> AssetCache::listAssets(bool renumber)
{
    std::promise<void> reached;
    queueFileJob([&reached] { reached.set_value(); });
    reached.get_future().wait();
    const std::lock_guard lock(mutex_);
    std::vector<record> listed;
    listed.reserve(records_.size());
    std::pmr::map<device_asset_id, record> renumbered(&pool_);
    // Requests waiting for an id of the old numbering go on waiting: the host
    // sends its pictures under the new one.
    for (const auto& [id, held] : records_) {
        renumbered.emplace(device_asset_id(listed.size()), held);
        listed.push_back(held);
    }
    if (renumber) {
        records_ = std::move(renumbered);
        decoded_.clear();
    }
    return listed;
}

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
        checksum = found->second.checksum;
    }
    // Without the mutex: a file is complete before its record names it, and
    // a removal while it is read leaves the reader its open file or none.
    const auto path = assetFilePath(checksum);
    spdlog::info("loading asset: {}", path.string());
    QImageReader reader(QString::fromStdString(path.string()));
    reader.setDecideFormatFromContent(true);
    const QSize announced = reader.size();
    const bool scaled = requestedSize.width() >= 0 && requestedSize.height() >= 0;
    if (isAbsurd(announced) || (scaled && isAbsurd(requestedSize))) {
        spdlog::warn("AssetCache::loadQImage: asset {} is {}x{}, asked for {}x{}; larger than {} a side is not decoded",
                     id, announced.width(), announced.height(), requestedSize.width(), requestedSize.height(),
                     max_picture_side);
        return {};
    }
    if (scaled) {
        reader.setScaledSize(requestedSize);
    }
    QImage picture = reader.read();
    if (picture.isNull()) {
        spdlog::warn("AssetCache::loadQImage: cannot read image {} {}", id, stm32mp1::to_hex_string(checksum));
        spdlog::warn("AssetCache::loadQImage: QImageReader gives: {}", reader.errorString().toStdString());
        return picture;
    }
    const std::lock_guard lock(mutex_);
    // Kept only while the record still names these bytes.
    if (const auto found = records_.find(id); found != records_.end() && found->second.checksum == checksum) {
        decoded_.offer(id, requestedSize, picture);
    }
    return picture;
}

void AssetCache::loadQImageAsync(std::shared_ptr<QImageFuture> request, device_asset_id id, QSize requestedSize)
{
    {
        const std::lock_guard lock(mutex_);
        // A recorded asset that cannot be decoded ends the request as well.
        if (!records_.contains(id)) {
            request->requestedSize = requestedSize;
            waiting_.emplace(id, std::move(request));
            spdlog::info("AssetCache::loadQImageAsync: waiting for {}", id);
            return;
        }
    }
    request->image = loadQImage(id, requestedSize);
    spdlog::info("loaded: {}", id);
    emit request->finished();
}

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
