#include "container_fixture.hpp"

#include "gp/storage/file_container.hpp"
#include "gp/storage/file_container_item_storage.hpp"
#include "gp/storage/file_container_records.hpp"
#include "gp/storage/file_container_storage.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace VQ::GP {
namespace {

using namespace FileContainer;

// A text block and a parts block (512 bytes), then two tables:
//   table 1 at 512, no id map: data area at 512 + 4 * 160 = 1152
//   table 2 at 1159 with an id map: data area at 1159 + 4 * 160 + 16 = 1815
constexpr const char* kSongs = R"({
  "metadata": [{"type": 1, "text": "Factory set"}, {"type": 2, "partsValue": 7}],
  "tables": [
    {"items": [{"name": "song", "id": 17, "version": 3, "a": 11, "b": 12, "data": "AAA"},
               {"name": "other", "id": 9, "data": "BBBB"}]},
    {"idMap": true,
     "items": [{"name": "song", "id": 17, "version": 5, "data": "CCCCC"},
               {"name": "zeta", "id": 4, "data": "DD"}]}
  ]
})";

constexpr uint64_t kWholeStream = std::numeric_limits<int64_t>::max();

std::string scanError(const char* what, uint64_t offset, uint64_t length)
{
    return "Error: getAvailableTocsFromRange failed (" + std::string(what) + "), range offset = " +
           std::to_string(offset) + ", length = " + std::to_string(length);
}

class FileContainerTest : public testing::ContainerFixture {
protected:
    // Opens container `name` for reading.
    void openContainer(const std::string& name, const std::string& description)
    {
        ASSERT_TRUE(m_storage.open(writeContainer(name, description), "", IStorage::eModeRead, 0))
            << m_storage.lastError();
    }

    std::string readItem(const ContentInfo& info)
    {
        std::string data(info.size, '\0');
        m_storage.seek64(static_cast<int64_t>(info.dataStart), IStorage::eOriginBegin);
        data.resize(m_storage.read(data.data(), data.size()));
        return data;
    }

    FileContainerStorage m_storage;
};

TEST_F(FileContainerTest, CheckFileRecognisesMetadataAndStartRecords)
{
    struct Case {
        const char* what;
        const char* description;
        bool container;
    };
    const Case cases[] = {
        {"metadata blocks only", R"({"metadata": [{"type": 1, "text": "x"}, {"type": 9, "payload": "abc"}]})", true},
        {"start record of version 0", R"({"tables": [{}]})", true},
        {"version 0 needs 160 bytes", R"({"tables": [{}], "truncate": 160})", true},
        {"start record of version 1", R"({"tables": [{"version": 1}]})", true},
        {"version 1 needs 640 bytes", R"({"tables": [{"version": 1}], "truncate": 639})", false},
        {"reserved word set", R"({"tables": [{"reserved": 1}]})", false},
        {"fill pattern differs", R"({"tables": [{"fill": 0}]})", false},
        {"wrong marker", R"({"tables": [{"marker": "/\\ VQ FC TOX  /\\"}]})", false},
        {"plain file", R"({"tail": "just some text"})", false},
        {"empty file", R"({})", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkFile(writeContainer("case.cnt", c.description)), c.container) << c.what;
    EXPECT_FALSE(checkFile(path("missing.cnt")));
}

TEST_F(FileContainerTest, CheckFileCollectsAllLeadingMetadataBlocks)
{
    const std::string file = writeContainer("meta.cnt", R"({"metadata": [
        {"type": 1, "text": "Factory"}, {"type": 9, "payload": "abc"}, {"type": 2, "partsValue": 5}],
        "tables": [{}]})");
    std::vector<MetadataBlock> blocks;
    ASSERT_TRUE(checkFile(file, &blocks));
    ASSERT_EQ(blocks.size(), 3U);
    EXPECT_EQ(blocks[0].type(), eMetadataText);
    EXPECT_EQ(blocks[0].text(), "Factory");
    EXPECT_EQ(blocks[1].offset, 256U);
    EXPECT_EQ(blocks[1].payloadSize(), 3U);
    EXPECT_EQ(blocks[2].offset, 515U);
    EXPECT_EQ(blocks[2].partsValue(), 5U);
    EXPECT_EQ(blocks[2].partCount(), 1U);
}

TEST_F(FileContainerTest, OpenScansTablesAndLoadsMetadata)
{
    openContainer("songs.cnt", kSongs);
    EXPECT_EQ(m_storage.description(), "Factory set");
    EXPECT_EQ(m_storage.partsValue(), 7U);
    EXPECT_EQ(m_storage.metadataFlags(), eMetadataFlagText | eMetadataFlagParts);
    EXPECT_EQ(m_storage.sizeAtOpen(), 1822U);
    EXPECT_EQ(m_storage.tell64(), 0);

    const std::vector<TocInfo>& tocs = m_storage.tocs();
    ASSERT_EQ(tocs.size(), 2U);
    EXPECT_EQ(tocs[0].tocOffset, 512U);
    EXPECT_EQ(tocs[0].itemCount, 2U);
    EXPECT_EQ(tocs[0].dataSize, 7U);
    EXPECT_FALSE(tocs[0].idMap);
    EXPECT_EQ(tocs[1].tocOffset, 1159U);
    ASSERT_TRUE(tocs[1].idMap);
    ASSERT_EQ(tocs[1].idMap->size(), 2U);
    EXPECT_EQ((*tocs[1].idMap)[0].contentId, 4U);
    EXPECT_EQ((*tocs[1].idMap)[0].entryIndex, 1U);
    EXPECT_EQ((*tocs[1].idMap)[1].contentId, 17U);
    EXPECT_EQ(tocs[1].dataOffset(), 1815U);
}

TEST_F(FileContainerTest, ScanFailuresKeepTheTablesFoundBefore)
{
    struct Case {
        const char* what;
        const char* description;
        const char* error;
        std::size_t tablesFound;
    };
    const Case cases[] = {
        {"second table without fill pattern", R"({"tables": [{"items": [{"name": "a", "data": "1"}]}, {"fill": 0}]})",
         "stream read marker error", 1},
        {"id map longer than the file", R"({"tables": [{"idMap": true, "itemCount": 536870912}]})",
         "stream read mapping error", 0},
        {"cut inside the next table", R"({"tables": [{}, {}], "truncate": 400})", "stream read data error", 1},
    };
    for (const Case& c : cases) {
        openContainer("broken.cnt", c.description);
        std::vector<TocInfo> tocs;
        EXPECT_FALSE(m_storage.getAvailableTocsFromRange(tocs, 0, kWholeStream)) << c.what;
        EXPECT_EQ(m_storage.lastError(), scanError(c.error, 0, kWholeStream)) << c.what;
        EXPECT_EQ(m_storage.state(), IStorage::eStateFailed) << c.what;
        EXPECT_EQ(tocs.size(), c.tablesFound) << c.what;
        m_storage.close();
    }
}

TEST_F(FileContainerTest, TablesReachingPastTheFileFailTheIntegrityCheck)
{
    const char* descriptions[] = {
        R"({"tables": [{"dataSize": 1000000}]})",
        R"({"tables": [{"itemCount": 100000000}]})",
        R"({"tables": [{"dataSize": 18446744073709551615}]})",
    };
    for (const char* description : descriptions) {
        const std::string file = writeContainer("huge.cnt", description);
        EXPECT_FALSE(m_storage.open(file, "", IStorage::eModeRead, 0)) << description;
        EXPECT_EQ(m_storage.lastError(), "Error: open failed - integrity check (existing file: " + file + ").");
        EXPECT_FALSE(m_storage.isOpen());
        EXPECT_EQ(m_storage.state(), IStorage::eStateClosed);
    }
}

TEST_F(FileContainerTest, AnEmptyStreamFailsTheScan)
{
    openContainer("songs.cnt", kSongs);
    const uint64_t end = m_storage.totalSize();
    std::vector<TocInfo> tocs;
    EXPECT_FALSE(m_storage.getAvailableTocsFromRange(tocs, end, 100));
    EXPECT_EQ(m_storage.lastError(), scanError("stream read error", end, 100));
    EXPECT_EQ(m_storage.state(), IStorage::eStateFailed);
    EXPECT_TRUE(tocs.empty());
}

TEST_F(FileContainerTest, MetadataWithoutTablesScansAsNoTables)
{
    openContainer("meta.cnt", R"({"metadata": [{"type": 1, "text": "x", "payload": "abc"}]})");
    EXPECT_TRUE(m_storage.tocs().empty());
    ContentInfo info;
    EXPECT_FALSE(m_storage.findContentByName("x", kAnyVersion, info));
}

TEST_F(FileContainerTest, FindsContentByNameAndVersion)
{
    openContainer("songs.cnt", kSongs);
    struct Case {
        const char* name;
        uint32_t version;
        const char* data;  // null: not found
        uint32_t foundVersion;
    };
    const Case cases[] = {
        {"song", kAnyVersion, "CCCCC", 5},  // the highest version of all tables
        {"song", 3, "AAA", 3},
        {"song", 5, "CCCCC", 5},
        {"song", 4, nullptr, 0},
        {"other", kAnyVersion, "BBBB", 0},
        {"zeta", 0, "DD", 0},
        {"Song", kAnyVersion, nullptr, 0},
    };
    for (const Case& c : cases) {
        ContentInfo info;
        ASSERT_EQ(m_storage.findContentByName(c.name, c.version, info), c.data != nullptr) << c.name << c.version;
        if (!c.data)
            continue;
        EXPECT_EQ(info.name, c.name);
        EXPECT_EQ(info.version(), c.foundVersion);
        EXPECT_EQ(readItem(info), c.data);
    }

    ContentInfo info;
    ASSERT_TRUE(m_storage.findContentByName("song", 3, info));
    EXPECT_EQ(info.key, 17U | uint64_t{3} << 32);
    EXPECT_EQ(info.attributeA, 11U);
    EXPECT_EQ(info.attributeB, 12U);
    EXPECT_EQ(info.dataStart, 1152U);
    EXPECT_EQ(info.size, 3U);
    EXPECT_EQ(info.tocOffset, 512U);
    EXPECT_EQ(info.partIndex, 0U);
}

TEST_F(FileContainerTest, FindsContentByIdThroughTheIdMap)
{
    openContainer("songs.cnt", kSongs);
    struct Case {
        uint32_t id;
        uint32_t version;
        const char* data;
        uint64_t dataStart;
    };
    const Case cases[] = {
        {17, kAnyVersion, "CCCCC", 1815},
        {17, 3, "AAA", 1152},
        {4, kAnyVersion, "DD", 1820},  // data positions include the 16 map bytes
        {9, kAnyVersion, "BBBB", 1155},
        {99, kAnyVersion, nullptr, 0},
        {4, 1, nullptr, 0},
    };
    for (const Case& c : cases) {
        ContentInfo info;
        ASSERT_EQ(m_storage.findContentById(c.id, c.version, info), c.data != nullptr) << c.id;
        if (!c.data)
            continue;
        EXPECT_EQ(info.contentId(), c.id);
        EXPECT_EQ(info.dataStart, c.dataStart);
        EXPECT_EQ(readItem(info), c.data);
    }
}

TEST_F(FileContainerTest, AnIdMapNamingTheWrongEntryFindsNothing)
{
    openContainer("map.cnt", R"({"tables": [{"idMap": true, "idMapEntries": [[0, 5], [1, 6]],
        "items": [{"name": "a", "id": 6, "data": "1"}, {"name": "b", "id": 5, "data": "2"}]}]})");
    ContentInfo info;
    EXPECT_FALSE(m_storage.findContentById(5, kAnyVersion, info));
    EXPECT_FALSE(m_storage.findContentById(6, kAnyVersion, info));
}

TEST_F(FileContainerTest, TheLastItemRunsToTheEndOfTheDataAreaWhenTheEndRecordIsZero)
{
    openContainer("end.cnt", R"({"tables": [{"endOffset": 0,
        "items": [{"name": "a", "data": "12"}, {"name": "b", "data": "345"}]}]})");
    ContentInfo info;
    ASSERT_TRUE(m_storage.findContentByName("b", kAnyVersion, info));
    EXPECT_EQ(info.size, 3U);
    EXPECT_EQ(readItem(info), "345");
}

TEST_F(FileContainerTest, EntriesOutsideTheDataAreaFailTheLookup)
{
    openContainer("corrupt.cnt", R"({"tables": [{"offsets": [0, 100],
        "items": [{"name": "a", "data": "12"}, {"name": "b", "data": "345"}]}]})");
    for (const char* name : {"a", "b"}) {
        ContentInfo info;
        EXPECT_FALSE(m_storage.findContentByName(name, kAnyVersion, info)) << name;
        EXPECT_EQ(m_storage.state(), IStorage::eStateFailed);
        EXPECT_EQ(info.name, "/\\/\\");
    }
}

TEST_F(FileContainerTest, SubpathsResolveOneSelectorLevel)
{
    const std::string file = writeContainer("songs.cnt", kSongs);
    ASSERT_TRUE(m_storage.open(file, "", IStorage::eModeRead, 0));
    struct Case {
        const char* subpath;
        const char* error;  // null: resolves
        const char* item;
    };
    const Case cases[] = {
        {"<other", nullptr, "other"},
        {"<<9>", nullptr, "other"},
        {"<<17>", nullptr, "song"},
        {"<<17", "malformed/no id sep", nullptr},
        {"<<abc>", "malformed/no id", nullptr},
        {"<<>", "malformed/no id", nullptr},
        {"<<99999999999>", "malformed/no id", nullptr},
        {"<<99>", "error/id not found", nullptr},
        {"<missing", "error/name not found", nullptr},
        {"<song<zeta", "error/name not found", nullptr},  // the second level
        {"<<17><zeta", "error/name not found", nullptr},
        {"<<17><<4>", "error/id not found", nullptr},
        {"other", "error/no valid subpath", nullptr},
        {"", "error/no valid subpath", nullptr},
    };
    for (const Case& c : cases) {
        const bool resolved = m_storage.openContentFromSubpath(c.subpath, kAnyVersion);
        ASSERT_EQ(resolved, c.error == nullptr) << c.subpath;
        if (c.error) {
            EXPECT_EQ(m_storage.lastError(),
                      "Error: openContentFromSubpath failed (" + std::string(c.subpath) + " - " + c.error + ").");
            EXPECT_EQ(m_storage.child(), nullptr);
            EXPECT_EQ(m_storage.subpath(), "");
            continue;
        }
        ASSERT_NE(m_storage.child(), nullptr);
        EXPECT_EQ(m_storage.child()->name(), c.item);
        EXPECT_EQ(m_storage.subpath(), "</\\/\\<" + std::string(c.item));
        // Only the root answers lookups, and only with nothing chained below it.
        ContentInfo info;
        EXPECT_FALSE(m_storage.child()->findContentByName("zeta", kAnyVersion, info));
        EXPECT_FALSE(m_storage.findContentByName("zeta", kAnyVersion, info));
    }
}

TEST_F(FileContainerTest, OpeningWithASubpathThatFailsClosesTheStorage)
{
    const std::string file = writeContainer("songs.cnt", kSongs);
    EXPECT_FALSE(m_storage.open(file, "<missing", IStorage::eModeRead, 0));
    EXPECT_EQ(m_storage.lastError(),
              "Error: open failed - open subpath (existing file: " + file + ", subpath: <missing).");
    EXPECT_FALSE(m_storage.isOpen());

    ASSERT_TRUE(m_storage.open(file, "<zeta", IStorage::eModeRead, 0));
    EXPECT_EQ(m_storage.subpath(), "</\\/\\<zeta");
}

TEST_F(FileContainerTest, SelectingContentDescribesItsLocation)
{
    openContainer("songs.cnt", kSongs);
    ContentLocation location;
    ASSERT_TRUE(m_storage.selectContentByName("zeta", kAnyVersion, location));
    EXPECT_EQ(m_storage.name(), "zeta");  // the root takes the item's description
    EXPECT_EQ(location.partIndex, 0U);
    EXPECT_EQ(location.dataStart, 1820U);
    EXPECT_EQ(location.firstPartOffset, 1820U);
    EXPECT_EQ(location.firstPartLength, 2U);
    EXPECT_EQ(location.secondPartIndex, ContentLocation::kNoPart);
    ASSERT_TRUE(m_storage.selectContentById(9, kAnyVersion, location));
    EXPECT_EQ(location.size, 4U);
}

TEST_F(FileContainerTest, AnItemStorageIsAWindowOnTheItem)
{
    const std::string file = writeContainer("songs.cnt", kSongs);
    FileContainerItemStorage item;
    ASSERT_TRUE(item.openItem(file, "<other"));
    char buffer[16] = {};
    EXPECT_EQ(item.read(buffer, sizeof buffer), 4U);
    EXPECT_EQ(std::string(buffer, 4), "BBBB");
    EXPECT_EQ(item.tell64(), 4);
    item.seek64(1, IStorage::eOriginEnd);
    EXPECT_EQ(item.read(buffer, 1), 1U);
    EXPECT_EQ(buffer[0], 'B');

    FileContainerItemStorage missing;
    EXPECT_FALSE(missing.openItem(file, "<nothing"));
    EXPECT_EQ(missing.container(), nullptr);
}

TEST_F(FileContainerTest, NamesConvertFromUtf16)
{
    struct Case {
        std::u16string units;
        std::string utf8;
    };
    const Case cases[] = {
        {u"Gr\u00fcn", "Gr\xc3\xbcn"},
        {{0xD83D, 0xDE00}, "\xf0\x9f\x98\x80"},
        {{u'A', 0xDC00, u'B'}, "AB"},          // a lone low surrogate produces nothing
        {{u'A', 0xD83D}, "A"},                 // so does a high surrogate at the end
        {{u'A', 0xD83D, u'B', u'C'}, "AC"},    // and takes a following non-surrogate along
        {{u'A', 0, u'B'}, "A"},                // the first zero unit ends the text
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        for (char16_t unit : c.units) {
            bytes.push_back(static_cast<uint8_t>(unit));
            bytes.push_back(static_cast<uint8_t>(unit >> 8));
        }
        EXPECT_EQ(DETAIL::utf16ToUtf8(bytes.data(), bytes.size()), c.utf8);
    }
}

TEST_F(FileContainerTest, ANameWithSurrogatePairsIsFound)
{
    openContainer("names.cnt", R"({"tables": [{"items": [{"name": "Gr\u00fcn \ud83d\ude00", "data": "x"}]}]})");
    ContentInfo info;
    EXPECT_TRUE(m_storage.findContentByName("Gr\xc3\xbcn \xf0\x9f\x98\x80", kAnyVersion, info));
}

}  // namespace
}  // namespace VQ::GP
