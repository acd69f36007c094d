/*
 * Stores assets as files named by the hex SHA-256 of their contents and finds them through an
 * in-memory index from checksum to file name. The constructor fills the index from the directory,
 * add_asset extends it, and read_asset maps the file and lends its bytes to a callback.
 */
#include "protocol/host/asset_cache.hpp"

#include "board/files/file_helpers.hpp"

#include <spdlog/spdlog.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <system_error>
#include <utility>

namespace vq::odr::protocol {

namespace {

using host_models::asset_checksum;

// A file mapped read-only for as long as the object lives.
class mapped_file {
public:
    // The descriptor is closed at the end, since a mapping stays valid without it. A failed open,
    // stat or mapping, or a path that is not a regular file, leaves ok() false.
    explicit mapped_file(const std::filesystem::path& path)
    {
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) {
            return;
        }
        struct stat status {};
        if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
            size_ = static_cast<std::size_t>(status.st_size);
            // An empty file cannot be mapped, but its bytes are known.
            data_ = size_ == 0 ? nullptr : ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, descriptor, 0);
            // MAP_FAILED is not null, so the failure has to be recorded here; the destructor
            // relies on ok_ to avoid unmapping it.
            ok_ = size_ == 0 || data_ != MAP_FAILED;
        }
        ::close(descriptor);
    }
    ~mapped_file()
    {
        if (ok_ && data_ != nullptr) {
            ::munmap(data_, size_);
        }
    }
    // A copy would unmap the same pages a second time.
    mapped_file(const mapped_file&) = delete;
    mapped_file& operator=(const mapped_file&) = delete;

    bool ok() const noexcept { return ok_; }
    std::span<const std::byte> bytes() const noexcept
    {
        return {static_cast<const std::byte*>(data_), size_};
    }

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
    bool ok_ = false;
};

}  // namespace

asset_cache::asset_cache(std::filesystem::path directory) : directory_(std::move(directory))
{
    std::error_code error;
    // Given an error code, the iterator turns a missing directory into no entries, and so an empty
    // index, instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(directory_, error)) {
        // Names that do not parse as a digest are skipped; the contents are not hashed again here.
        const auto digest = stm32mp1::from_hex_string(entry.path().filename().string());
        if (digest && entry.is_regular_file(error)) {
            asset_checksum checksum{};
            std::memcpy(checksum.data(), digest->data(), checksum.size());
            index_.insert_or_assign(checksum, entry.path().filename());
        }
    }
}

void asset_cache::read_asset(const asset_checksum& checksum,
                             const std::function<void(std::span<const std::byte>)>& read)
{
    const auto found = index_.find(checksum);
    if (found == index_.end()) {
        spdlog::warn("asset_cache::read_asset: cannot make asset for {}", stm32mp1::to_hex_string(checksum));
        return;
    }
    const std::filesystem::path path = directory_ / found->second;
    const mapped_file file(path);
    if (!file.ok()) {
        spdlog::warn("asset_cache::read_asset: cannot read file from cache: {}", path.string());
        return;
    }
    // The span points into the mapping, which ends when this method returns, so read must not keep
    // it. An empty file gives an empty span.
    read(file.bytes());
}

std::optional<asset_checksum> asset_cache::add_asset(std::span<const std::byte> data)
{
    const stm32mp1::sha256_digest digest = stm32mp1::sha256(data.data(), data.size());
    asset_checksum checksum{};
    std::memcpy(checksum.data(), digest.data(), checksum.size());
    const std::string name = stm32mp1::to_hex_string(checksum);
    // Written before it is indexed, so a failed write leaves the index unchanged.
    if (!stm32mp1::safe_write_file((directory_ / name).c_str(), data.data(), data.size())) {
        return std::nullopt;
    }
    index_.insert_or_assign(checksum, name);
    return checksum;
}

}  // namespace vq::odr::protocol
