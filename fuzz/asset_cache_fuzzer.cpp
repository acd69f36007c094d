// Feeds the asset cache what an agent may send it: pictures of any bytes and
// size under a few ids, removals, resets of the folder, and requests for the
// pictures at any size, into a space of a few kilobytes that the input
// chooses. Whatever the cache holds must fit that space, the files still
// queued included (they count once written): a picture that would exceed it
// is refused before it is queued. Every sanitizer report, and any exception
// that escapes, is a finding.
//
// An input: two bytes of space (in 16-byte units), then steps of an opcode
// byte and its operands.

#include "display/assets/asset_cache.hpp"
#include "fuzz_logging.hpp"

#include <QSize>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include <unistd.h>

namespace {

struct input {
    const std::uint8_t* data;
    std::size_t left;

    std::uint8_t take()
    {
        if (left == 0) {
            return 0;
        }
        --left;
        return *data++;
    }
    std::uint16_t take16() { return static_cast<std::uint16_t>(take() | take() << 8); }
    std::span<const std::byte> take_bytes(std::size_t size)
    {
        size = std::min(size, left);
        const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
        data += size;
        left -= size;
        return bytes;
    }
};

std::filesystem::path folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vq::fuzz::format_logs_into_nothing();
    // Every input starts from an empty folder.
    ::setenv("TARN_RESET_ASSETS", "1", 1);
    std::error_code ignored;
    const std::filesystem::path memory("/dev/shm");
    folder = (std::filesystem::is_directory(memory, ignored) ? memory : std::filesystem::current_path()) /
             ("asset_cache_fuzzer." + std::to_string(::getpid()));
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using vq::odr::renderer::AssetCache;
    using vq::odr::protocol::device_asset_id;
    input in{data, size};
    const std::uint64_t space = 16u * in.take16();
    AssetCache cache(folder);
    cache.setSpace(space);
    const auto check_fits = [&] {
        std::uint64_t held = 0;
        for (const auto& record : cache.assets()) {
            held += record.size;
        }
        if (held > space) {
            __builtin_trap();
        }
    };
    while (in.left > 0) {
        const std::uint8_t step = in.take();
        const device_asset_id id(step >> 3 & 7u);
        switch (step & 7u) {
        case 0:
        case 1: {
            std::array<std::byte, 32> checksum{};
            checksum[0] = static_cast<std::byte>(in.take());
            // Up to 8 KiB: past the space whenever the input chooses less.
            cache.addAsset(id, checksum, in.take_bytes(in.take16() % 8192u));
            break;
        }
        case 2:
            cache.removeAsset(id);
            break;
        case 3:
            cache.resetAssetFolder(in.take() % 2 == 0);
            break;
        case 4:
            (void)cache.loadQImage(id, QSize(in.take() - 1, in.take() - 1));
            break;
        case 5:
            (void)cache.assetsForHandshake();
            break;
        default:
            check_fits();
        }
    }
    check_fits();
    return 0;
}
