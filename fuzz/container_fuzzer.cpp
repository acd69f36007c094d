// Feeds arbitrary bytes as a container file, optionally split into a part
// file, through the container storage: the file check, opening with a
// subpath, the table scan, lookups by name and id, reads and seeks across
// parts, an item window and, with a small part size, a writable open that
// rewrites the metadata and writes across parts. Bad files must fail
// cleanly; every sanitizer report is a finding.
//
// Input: one selector byte, a 16-bit little-endian split offset, then the
// container bytes (those from the split offset on go to Data.part1).

#include "gp/storage/file_container.hpp"
#include "gp/storage/file_container_item_storage.hpp"
#include "gp/storage/file_container_storage.hpp"

#include <stdlib.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

namespace {

using namespace VQ::GP;
using namespace VQ::GP::FileContainer;

// A folder for the files of one input, removed at exit.
class WorkDirectory {
public:
    WorkDirectory()
    {
        char pattern[] = "/tmp/vq-container-fuzz-XXXXXX";
        if (!mkdtemp(pattern))
            abort();
        m_path = pattern;
    }
    ~WorkDirectory()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    WorkDirectory(const WorkDirectory&) = delete;
    WorkDirectory& operator=(const WorkDirectory&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

const std::filesystem::path& workDirectory()
{
    static const WorkDirectory directory;
    return directory.path();
}

void writeFile(const std::filesystem::path& path, const uint8_t* data, std::size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        abort();
    if (size != 0 && std::fwrite(data, 1, size, file) != size)
        abort();
    std::fclose(file);
}

void readAll(IStorage& storage, std::size_t limit)
{
    std::array<uint8_t, 4096> buffer;
    std::size_t total = 0;
    while (total < limit) {
        const std::size_t n = storage.read(buffer.data(), buffer.size());
        total += n;
        if (n != buffer.size())
            break;
    }
}

void exploreReadOnly(const std::string& path, const std::string& subpath, uint8_t selectors)
{
    std::vector<MetadataBlock> blocks;
    checkFile(path, &blocks);

    FileContainerStorage storage;
    if (!storage.open(path, subpath, IStorage::eModeRead, 0))
        return;
    const uint64_t size = storage.totalSize();

    std::vector<TocInfo> tocs;
    storage.getAvailableTocsFromRange(tocs, selectors & 1 ? 0 : size / 2, std::numeric_limits<int64_t>::max());
    storage.checkIntegrity();
    storage.openContentFromSubpath(selectors & 2 ? "<song" : "<<17>", kAnyVersion);
    storage.openContentFromSubpath("", kAnyVersion);  // leaves nothing chained

    const uint32_t version = selectors & 4 ? 3 : kAnyVersion;
    ContentInfo info;
    ContentLocation location;
    for (const bool found : {storage.findContentByName("song", version, info),
                             storage.findContentById(17, version, info), storage.findContentById(4, version, info)}) {
        if (!found)
            continue;
        storage.describeLocation(info, location);
        storage.seek64(static_cast<int64_t>(info.dataStart), IStorage::eOriginBegin);
        std::vector<uint8_t> data(info.size);  // the lookup checked it against the file
        storage.read64(data.data(), data.size());
    }
    storage.selectContentByName("zeta", kAnyVersion, location);

    uint64_t partIndex = 0;
    uint64_t partStart = 0;
    for (const uint64_t offset : {uint64_t{0}, size / 3, size - size / 4, size})
        storage.locatePart(offset, partIndex, partStart);

    storage.seek64(0, IStorage::eOriginBegin);
    readAll(storage, size + 1);
    storage.seek64(static_cast<int64_t>(size / 2), IStorage::eOriginEnd);
    storage.seek64(-7, IStorage::eOriginCurrent);
    readAll(storage, size + 1);

    FileContainerItemStorage item;
    if (item.openItem(path, subpath.empty() ? "<song" : subpath))
        readAll(item, size + 1);
}

void exploreWritable(const std::string& path, uint16_t partSize)
{
    FileContainerStorage storage;
    if (!storage.open(path, "", IStorage::eModeReadWrite, 256 + partSize % 1024))
        return;
    storage.writeMetadata(FileContainerStorage::kCurrentPartsValue, "Fuzz");
    storage.seek64(0, IStorage::eOriginEnd);
    const std::array<uint8_t, 1500> bytes{};
    storage.write(bytes.data(), bytes.size());
    storage.write(bytes.data(), 0);
    storage.seek64(256, IStorage::eOriginBegin);
    readAll(storage, 1 << 20);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const uint8_t selectors = data[0];
    const uint16_t split = static_cast<uint16_t>(data[1] | data[2] << 8);
    data += 3;
    size -= 3;

    const std::filesystem::path& directory = workDirectory();
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        std::filesystem::remove(entry.path());
    const std::filesystem::path container = directory / "Data.cnt";
    if (split < size) {
        writeFile(container, data, split);
        writeFile(directory / "Data.part1", data + split, size - split);
    } else {
        writeFile(container, data, size);
    }

    static const char* const subpaths[] = {"", "<song", "<<17>", "<song<zeta", "<<4><x", "<<", "<<9"};
    exploreReadOnly(container.string(), subpaths[selectors % std::size(subpaths)], selectors >> 3);
    if (selectors & 0x80)
        exploreWritable(container.string(), split);
    return 0;
}
