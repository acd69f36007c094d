// Reads arbitrary bytes as a chunked compressed sequence: chunk headers in
// either byte order, stored and zlib payloads, with and without read-ahead,
// and seeks that walk the chunks. Malformed input must end reads or fail the
// storage; anything else a sanitizer reports is a finding.

#include "gp/storage/compressed_storage.hpp"
#include "gp/storage/memory_storage.hpp"

#include <cstddef>
#include <cstdint>

namespace {

using VQ::GP::CompressedStorage;
using VQ::GP::IStorage;

constexpr std::size_t kMaxOutput = 1 << 20;

void readThrough(CompressedStorage& storage)
{
    static uint8_t buffer[4096];
    std::size_t total = 0;
    while (total < kMaxOutput && storage.isUsable()) {
        const std::size_t got = storage.read(buffer, sizeof buffer);
        if (got == 0)
            break;
        total += got;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 2 || size > 1 << 20)
        return -1;
    // The first byte picks the read-ahead size and a seek target.
    const uint8_t control = data[0];
    VQ::GP::MemoryStorage memory(const_cast<uint8_t*>(data + 1), static_cast<uint32_t>(size - 1), IStorage::eModeRead);
    CompressedStorage::Options options;
    options.readAheadSize = (control & 3) * 512;
    CompressedStorage storage(&memory, false, options);

    readThrough(storage);
    storage.seek64((control >> 2) * 97, IStorage::eOriginBegin);
    readThrough(storage);
    storage.seek64(3, IStorage::eOriginBegin);
    storage.seek64(5, IStorage::eOriginCurrent);
    readThrough(storage);
    return 0;
}
