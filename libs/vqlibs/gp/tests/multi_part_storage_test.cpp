#include "container_fixture.hpp"

#include "gp/storage/file_container.hpp"
#include "gp/storage/file_container_item_storage.hpp"
#include "gp/storage/file_container_storage.hpp"
#include "gp/storage/multi_part_storage.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace VQ::GP {
namespace {

using namespace FileContainer;

// Read-only part files given by path.
class PartFiles : public MultiPartStorage<FileStorage> {
public:
    explicit PartFiles(std::vector<std::string> paths) : m_paths(std::move(paths))
    {
        m_mode = eModeRead;
        m_state = eStateGood;
        m_parts.resize(m_paths.size());
        for (uint32_t index = 0; index < m_paths.size(); ++index)
            openPart(index);
    }

    bool openPart(uint32_t index) override
    {
        auto part = std::make_unique<FileStorage>();
        if (index >= m_paths.size() || !part->open(m_paths[index], eModeRead, FileStorage::eLockNone))
            return false;
        m_parts[index] = std::move(part);
        return true;
    }
    bool locatePart(uint64_t, uint64_t&, uint64_t&) override { return false; }

private:
    std::vector<std::string> m_paths;
};

std::string pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
    return bytes;
}

class MultiPartStorageTest : public testing::ContainerFixture {
protected:
    std::string read(IStorage& storage, std::size_t len)
    {
        std::string data(len, '\0');
        data.resize(storage.read(data.data(), len));
        return data;
    }

    // The part count in the parts block of part 0.
    uint32_t partCountInFile(const std::string& file)
    {
        std::vector<MetadataBlock> blocks;
        EXPECT_TRUE(checkFile(file, &blocks));
        const auto parts = std::find_if(blocks.begin(), blocks.end(),
                                        [](const MetadataBlock& block) { return block.type() == eMetadataParts; });
        return parts == blocks.end() ? 0 : parts->partCount();
    }

    bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }
};

class TwoPartFilesTest : public MultiPartStorageTest {
protected:
    void SetUp() override
    {
        MultiPartStorageTest::SetUp();
        m_data = pattern(150);
        m_storage = std::make_unique<PartFiles>(
            std::vector<std::string>{writeFile("p0", m_data.substr(0, 100)), writeFile("p1", m_data.substr(100))});
    }

    std::string m_data;
    std::unique_ptr<PartFiles> m_storage;
};

TEST_F(TwoPartFilesTest, ReadsRunAcrossParts)
{
    EXPECT_EQ(m_storage->totalSize(), 150U);
    EXPECT_EQ(read(*m_storage, 100), m_data.substr(0, 100));
    EXPECT_EQ(read(*m_storage, 10), m_data.substr(100, 10));  // from part 1
    EXPECT_EQ(m_storage->currentPart(), 1U);

    m_storage->seek64(90, IStorage::eOriginBegin);
    EXPECT_EQ(read(*m_storage, 60), m_data.substr(90));
    EXPECT_EQ(m_storage->state(), IStorage::eStateAtEnd);
    EXPECT_EQ(read(*m_storage, 10), "");  // at the end of the last part
    EXPECT_EQ(m_storage->state(), IStorage::eStateAtEnd);

    m_storage->seek64(90, IStorage::eOriginBegin);
    EXPECT_EQ(read(*m_storage, 200), m_data.substr(90));  // no third part to go on with
    EXPECT_EQ(m_storage->state(), IStorage::eStateFailed);
    EXPECT_EQ(m_storage->currentPart(), PartFiles::kNoPart);
    EXPECT_EQ(read(*m_storage, 1), "");  // failed until an absolute seek
}

TEST_F(TwoPartFilesTest, SeeksFindTheirPart)
{
    m_storage->seek64(120, IStorage::eOriginBegin);
    EXPECT_EQ(m_storage->currentPart(), 1U);
    EXPECT_EQ(m_storage->tell64(), 120);
    EXPECT_EQ(read(*m_storage, 1), m_data.substr(120, 1));

    // The end of a part belongs to that part; reading goes on in the next.
    m_storage->seek64(100, IStorage::eOriginBegin);
    EXPECT_EQ(m_storage->currentPart(), 0U);
    EXPECT_EQ(read(*m_storage, 5), m_data.substr(100, 5));

    m_storage->seek64(10, IStorage::eOriginEnd);
    EXPECT_EQ(m_storage->tell64(), 140);
    m_storage->seek64(-20, IStorage::eOriginCurrent);
    EXPECT_EQ(m_storage->tell64(), 120);
    EXPECT_TRUE(m_storage->isUsable());

    m_storage->seek64(151, IStorage::eOriginBegin);
    EXPECT_EQ(m_storage->state(), IStorage::eStateFailed);
    m_storage->seek64(-1, IStorage::eOriginBegin);
    EXPECT_EQ(m_storage->state(), IStorage::eStateFailed);
    m_storage->seek64(0, IStorage::eOriginBegin);
    EXPECT_EQ(m_storage->state(), IStorage::eStateGood);
}

TEST_F(MultiPartStorageTest, WritesCreatePartFilesAndRewriteThePartCount)
{
    const std::string file = path("Data.cnt");
    FileContainerStorage storage;
    ASSERT_TRUE(storage.open(file, "", IStorage::eModeWrite, 1024)) << storage.lastError();
    EXPECT_EQ(storage.mode(), IStorage::eModeReadWrite);
    EXPECT_EQ(std::filesystem::file_size(file), 256U);
    EXPECT_EQ(partCountInFile(file), 1U);
    EXPECT_EQ(storage.tell64(), 0);

    const std::string data = pattern(2000);
    storage.seek64(256, IStorage::eOriginBegin);
    ASSERT_EQ(storage.write(data.data(), 1000), 1000U);
    EXPECT_TRUE(exists("Data.part1"));
    EXPECT_EQ(partCountInFile(file), 2U);
    EXPECT_FALSE(exists("Data.part2"));
    ASSERT_EQ(storage.write(data.data() + 1000, 1000), 1000U);
    EXPECT_TRUE(exists("Data.part2"));
    EXPECT_EQ(partCountInFile(file), 3U);
    EXPECT_EQ(storage.state(), IStorage::eStateGood);
    EXPECT_EQ(storage.tell64(), 2256);

    uint64_t part = 0;
    uint64_t start = 0;
    EXPECT_TRUE(storage.locatePart(1024, part, start));
    EXPECT_EQ(part, 1U);
    EXPECT_EQ(start, 1024U);
    EXPECT_TRUE(storage.locatePart(2100, part, start));
    EXPECT_EQ(part, 2U);
    EXPECT_EQ(start, 2048U);
    EXPECT_TRUE(storage.locatePart(3072, part, start));  // the part a write would create next
    EXPECT_EQ(part, 3U);
    EXPECT_FALSE(storage.locatePart(3073, part, start));
    EXPECT_EQ(storage.partFileName(2), "Data.part2");

    storage.seek64(256, IStorage::eOriginBegin);
    EXPECT_EQ(read(storage, 2000), data);
    storage.close();
    EXPECT_EQ(std::filesystem::file_size(file), 1024U);
    EXPECT_EQ(std::filesystem::file_size(path("Data.part1")), 1024U);
    EXPECT_EQ(std::filesystem::file_size(path("Data.part2")), 208U);

    ASSERT_TRUE(storage.open(file, "", IStorage::eModeRead, 0)) << storage.lastError();
    EXPECT_EQ(storage.partCount(), 3U);
    EXPECT_EQ(storage.totalSize(), 2256U);
    EXPECT_TRUE(storage.locatePart(2048, part, start));
    EXPECT_EQ(part, 2U);
    EXPECT_FALSE(storage.locatePart(2256, part, start));
    storage.seek64(256, IStorage::eOriginBegin);
    EXPECT_EQ(read(storage, 2000), data);
}

TEST_F(MultiPartStorageTest, AZeroByteWriteIsHarmless)
{
    FileContainerStorage storage;
    ASSERT_TRUE(storage.open(path("Data.cnt"), "", IStorage::eModeWrite, 1024));
    storage.seek64(256, IStorage::eOriginBegin);
    EXPECT_EQ(storage.write("", 0), 0U);
    EXPECT_EQ(storage.state(), IStorage::eStateGood);
    EXPECT_EQ(storage.write("abc", 3), 3U);
    EXPECT_EQ(storage.totalSize(), 259U);
}

TEST_F(MultiPartStorageTest, ReadsAndSeeksNeverCreateParts)
{
    FileContainerStorage storage;
    ASSERT_TRUE(storage.open(path("Data.cnt"), "", IStorage::eModeWrite, 1024));
    EXPECT_EQ(read(storage, 1000).size(), 256U);
    EXPECT_EQ(storage.state(), IStorage::eStateFailed);
    storage.seek64(5000, IStorage::eOriginBegin);
    EXPECT_EQ(storage.state(), IStorage::eStateFailed);
    EXPECT_FALSE(exists("Data.part1"));
    EXPECT_EQ(storage.partCount(), 1U);
    EXPECT_EQ(partCountInFile(path("Data.cnt")), 1U);
}

TEST_F(MultiPartStorageTest, OpenModes)
{
    FileContainerStorage storage;
    EXPECT_FALSE(storage.open(path("missing.cnt"), "", IStorage::eModeRead, 0));
    EXPECT_EQ(storage.lastError(), "Error: open failed (new file: " + path("missing.cnt") + ", subpath: ).");
    EXPECT_FALSE(storage.isOpen());
    EXPECT_EQ(storage.state(), IStorage::eStateClosed);
    EXPECT_EQ(storage.partFileName(0), "");

    // A part must hold at least the parts block.
    EXPECT_FALSE(storage.open(path("small.cnt"), "", IStorage::eModeWrite, 255));
    EXPECT_FALSE(storage.open(path("nomode.cnt"), "", IStorage::eModeNone, 1024));
    EXPECT_FALSE(exists("small.cnt"));

    // A plain file opens for reading as a single part.
    const std::string plain = writeFile("notes.txt", "plain text");
    ASSERT_TRUE(storage.open(plain, "", IStorage::eModeRead, 0));
    EXPECT_EQ(storage.partCount(), 1U);
    EXPECT_EQ(read(storage, 100), "plain text");
    EXPECT_EQ(storage.partFileName(0), "notes.txt");
    EXPECT_EQ(storage.partFileName(3), "notes.part3");
    storage.close();
    EXPECT_FALSE(storage.isOpen());
}

TEST_F(MultiPartStorageTest, AWritableOpenOverwritesNoContents)
{
    const std::string plain = writeFile("notes.cnt", std::string(300, 'n'));
    const std::string tablesOnly =
        writeContainer("tables.cnt", R"({"tables": [{"items": [{"name": "a", "data": "1"}]}]})");
    const std::string tablesBefore = readFile(tablesOnly);

    FileContainerStorage storage;
    EXPECT_FALSE(storage.open(plain, "", IStorage::eModeReadWrite, 1024));
    EXPECT_EQ(readFile(plain), std::string(300, 'n'));
    EXPECT_FALSE(storage.open(tablesOnly, "", IStorage::eModeReadWrite, 1024));
    EXPECT_EQ(storage.lastError(), "Error: open failed - open part (existing file: " + tablesOnly + ").");
    EXPECT_EQ(readFile(tablesOnly), tablesBefore);

    // An empty file becomes a container.
    const std::string empty = writeFile("empty.cnt", "");
    ASSERT_TRUE(storage.open(empty, "", IStorage::eModeReadWrite, 1024));
    EXPECT_EQ(partCountInFile(empty), 1U);
}

TEST_F(MultiPartStorageTest, ReopeningForWritingKeepsTheContainer)
{
    const std::string file = writeContainer("kept.cnt", R"({
        "metadata": [{"type": 1, "text": "Old"}, {"type": 2, "partsValue": 7}],
        "tables": [{"items": [{"name": "a", "data": "alpha"}]}]})");
    FileContainerStorage storage;
    ASSERT_TRUE(storage.open(file, "<a", IStorage::eModeReadWrite, 1024)) << storage.lastError();
    EXPECT_EQ(storage.description(), "Old");
    EXPECT_EQ(storage.partsValue(), 7U);
    EXPECT_EQ(storage.child()->item().dataStart, 512U + 3 * 160);

    ASSERT_TRUE(storage.writeMetadata(9, "New text"));
    EXPECT_EQ(storage.description(), "New text");
    storage.close();

    std::vector<MetadataBlock> blocks;
    ASSERT_TRUE(checkFile(file, &blocks));
    ASSERT_EQ(blocks.size(), 2U);
    EXPECT_EQ(blocks[0].text(), "New text");
    EXPECT_EQ(blocks[1].partsValue(), 9U);
    EXPECT_EQ(blocks[1].partCount(), 1U);
    ASSERT_TRUE(storage.open(file, "<a", IStorage::eModeRead, 0));
    FileContainerItemStorage item;
    ASSERT_TRUE(item.openItem(file, "<a"));
    EXPECT_EQ(read(item, 10), "alpha");
}

TEST_F(MultiPartStorageTest, ItemsRunAcrossPartFiles)
{
    // Parts block (256), start, entry and end records (480): the data begin
    // at 736 and cross into Data.part1 at 800.
    const std::string data = pattern(200);
    const std::string file = writeContainer("Data.cnt", R"({"metadata": [{"type": 2}], "parts": [800],
        "tables": [{"items": [{"name": "big", "id": 3, "data": ")" + data + R"("}]}]})");
    FileContainerStorage storage;
    ASSERT_TRUE(storage.open(file, "", IStorage::eModeRead, 0)) << storage.lastError();
    EXPECT_EQ(storage.partCount(), 2U);
    EXPECT_EQ(storage.totalSize(), 936U);

    ContentInfo info;
    ASSERT_TRUE(storage.findContentByName("big", kAnyVersion, info));
    EXPECT_EQ(info.partIndex, 0U);
    EXPECT_EQ(info.dataStart, 736U);
    ContentLocation location;
    ASSERT_TRUE(storage.describeLocation(info, location));
    EXPECT_EQ(location.firstPartOffset, 736U);
    EXPECT_EQ(location.firstPartLength, 64U);
    EXPECT_EQ(location.secondPartIndex, 1U);
    EXPECT_EQ(location.secondPartOffset, 0U);

    uint64_t part = 0;
    uint64_t start = 0;
    EXPECT_TRUE(storage.locatePart(800, part, start));
    EXPECT_EQ(part, 1U);
    EXPECT_EQ(start, 800U);

    FileContainerItemStorage item;
    ASSERT_TRUE(item.openItem(file, "<<3>"));
    EXPECT_EQ(read(item, 1000), data);
}

TEST_F(MultiPartStorageTest, APartCountIsTrustedOnlyAsFarAsThePartFilesExist)
{
    const std::string file = writeContainer("Data.cnt", R"({"metadata": [{"type": 2, "partCount": 4000000000}],
        "parts": [256], "tail": "0123456789"})");
    FileContainerStorage storage;
    ASSERT_TRUE(storage.open(file, "", IStorage::eModeRead, 0)) << storage.lastError();
    EXPECT_EQ(storage.partCount(), 2U);
    EXPECT_EQ(storage.totalSize(), 266U);
}

}  // namespace
}  // namespace VQ::GP
