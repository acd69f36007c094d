/*
 * Checks the streams by writing known values and comparing either the raw bytes or what a second
 * stream reads back. The memory tests fix the byte order and the states at and past the end. The
 * file tests depend on scopes: a writer is destroyed at the end of its block, so its data is
 * complete before a reader opens the same path. Others pin down the order of destruction, the
 * compressed chunks and the copy made by a resource stream.
 */
#include "gp/storage/memory_storage.hpp"
#include "gp/storage/range_limiting_storage.hpp"
#include "gp/stream/compressed_stream.hpp"
#include "gp/stream/file_stream.hpp"
#include "gp/stream/memory_stream.hpp"
#include "gp/stream/resource_stream.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace VQ::GP {
namespace {

using ::testing::ElementsAre;

// Holds a path and creates no file; the destructor removes whatever a test has put there. Declare
// it before the streams that use it, so that it is destroyed after them. Process id and test name
// keep the paths apart, but two objects in one test would share a path.
class TemporaryFile {
public:
    // Needs a running test: outside one, current_test_info() gives null.
    TemporaryFile()
        : m_path(std::filesystem::temp_directory_path()
                 / ("vq_gp_stream_" + std::to_string(::getpid()) + "_"
                    + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
    }
    ~TemporaryFile() { std::filesystem::remove(m_path); }
    std::string path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

// Returns a copy, so the result stays valid when the stream is written to again.
std::vector<uint8_t> bytesOf(MemoryStream& stream)
{
    const MemoryStorage& storage = stream.memoryStorage();
    return {storage.data(), storage.data() + storage.size()};
}

TEST(Stream, WritesInEitherByteOrder)
{
    // No byte order is set here, so this also fixes the default: lowest byte first. The value -2
    // is 0xFFFFFFFE and starts with 0xFE.
    MemoryStream little(GrowableBuffer{0, 1});
    little.writeUInt32(0x11223344);
    little.writeInt32(-2);
    little.writeUInt8(0xAB);
    EXPECT_THAT(bytesOf(little), ElementsAre(0x44, 0x33, 0x22, 0x11, 0xFE, 0xFF, 0xFF, 0xFF, 0xAB));

    MemoryStream big(GrowableBuffer{0, 1});
    // Order 2 puts the highest byte first; order 1, used further down, is the default one.
    big.setByteOrder(2);
    EXPECT_EQ(big.writeUInt32(0x11223344), 4U);
    big.writeInt32(-2);
    big.writeUInt8(0xAB);
    EXPECT_THAT(bytesOf(big), ElementsAre(0x11, 0x22, 0x33, 0x44, 0xFF, 0xFF, 0xFF, 0xFE, 0xAB));
}

TEST(Stream, ReadsInEitherByteOrder)
{
    // Twelve bytes, used up exactly by the reads below: 2 + 4 + 4 + 1 + 1.
    uint8_t data[] = {0x01, 0x02, 0x11, 0x22, 0x33, 0x44, 0xFF, 0xFF, 0xFF, 0xFE, 0x02, 0x80};
    for (const int order : {1, 2}) {
        MemoryStream stream(FixedBuffer{data, sizeof data, IStorage::eModeRead});
        stream.setByteOrder(order);
        const bool swapped = order != 1;
        EXPECT_EQ(stream.readUInt16(), swapped ? 0x0102 : 0x0201);
        EXPECT_EQ(stream.readUInt32(), swapped ? 0x11223344U : 0x44332211U);
        // The bytes FF FF FF FE give 0xFFFFFFFE, or -2, in one order and 0xFEFFFFFF, or -16777217,
        // in the other.
        EXPECT_EQ(stream.readInt32(), swapped ? -2 : -16777217);
        EXPECT_TRUE(stream.readBool());  // byte 2
        EXPECT_EQ(stream.readInt8(), -128);
        // Taking the last byte gives the at-end state; failure needs a read beyond it.
        EXPECT_EQ(stream.storage()->state(), IStorage::eStateAtEnd);
    }
}

TEST(Stream, ReadingPastTheEndGivesZeroAndFails)
{
    TemporaryFile file;
    {
        FileStream writer(file.path(), IStorage::eModeWrite, FileStorage::eLockNone);
        writer.writeUInt8(0x7F);
    }
    FileStream reader(std::fopen(file.path().c_str(), "rb"), IStorage::eModeRead, false);
    EXPECT_EQ(reader.readUInt8(), 0x7F);
    EXPECT_EQ(reader.readUInt16(), 0);
    EXPECT_EQ(reader.storage()->state(), IStorage::eStateFailed);

    uint8_t one = 0x42;
    MemoryStream memory(FixedBuffer{&one, 1, IStorage::eModeRead});
    // A short read keeps what it got: 42 and three zero bytes make 0x42 with the lowest byte
    // first.
    EXPECT_EQ(memory.readUInt32(), 0x42U);  // the missing bytes read as 0
    EXPECT_EQ(memory.storage()->state(), IStorage::eStateFailed);

    // A stream without a storage reads zeros and reports 0 bytes written.
    Stream detached;
    EXPECT_EQ(detached.readUInt32(), 0U);
    EXPECT_EQ(detached.writeUInt32(1), 0U);
}

TEST(FileStream, DestroyingItClosesTheAdoptedFile)
{
    TemporaryFile path;
    FILE* file = std::fopen(path.path().c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // Fetched now because the FILE must not be touched once the stream has closed it.
    const int descriptor = fileno(file);
    {
        FileStream stream(file, IStorage::eModeWrite, false);
        stream.writeUInt32(5);
    }
    // F_GETFD fails on a closed descriptor. The file size then shows that the buffered four bytes
    // were written out as well.
    EXPECT_EQ(::fcntl(descriptor, F_GETFD), -1);
    EXPECT_EQ(std::filesystem::file_size(path.path()), 4U);
}

// The item storage goes first: a storage that touches the file while it is
// deleted still finds it open.
TEST(FileStream, ReadsThroughAnItemStorageDeletedBeforeTheFile)
{
    // A window of three bytes from offset 2, which covers 3, 4 and 5 of the file written below.
    // Its destructor body runs before the base class goes away, so storage() can still be asked
    // there.
    class CheckingWindow : public RangeLimitingStorage {
    public:
        CheckingWindow(IStorage* file, bool* fileOpenAtDeletion) : RangeLimitingStorage(file, false, 2, 3), m_seen(fileOpenAtDeletion) {}
        ~CheckingWindow() override { *m_seen = storage()->isOpen(); }

    private:
        bool* m_seen;
    };

    TemporaryFile path;
    {
        FileStream writer(path.path(), IStorage::eModeWrite, FileStorage::eLockNone);
        for (uint8_t byte : {1, 2, 3, 4, 5, 6})
            writer.writeUInt8(byte);
    }
    // Lives outside the stream's block because the window writes to it while being destroyed.
    bool fileOpenAtDeletion = false;
    {
        FileStream stream(path.path(), IStorage::eModeRead, FileStorage::eLockNone);
        stream.attachItemStorage(std::make_unique<CheckingWindow>(&stream.fileStorage(), &fileOpenAtDeletion));
        // Position 0 is now the start of the window, so the first byte read is 3 and not 1.
        stream.storage()->seek64(0, IStorage::eOriginBegin);
        EXPECT_EQ(stream.readUInt8(), 3);
        EXPECT_EQ(stream.readUInt16(), 0x0504);
    }
    EXPECT_TRUE(fileOpenAtDeletion);
}

TEST(CompressedFileStream, DestructionFinalisesTheLastChunkBeforeClosingTheFile)
{
    TemporaryFile path;
    {
        // Leaving this block writes out the last chunk; without that the reader would miss the end
        // of the 4000 bytes.
        CompressedFileStream writer(path.path(), IStorage::eModeWrite, FileStorage::eLockNone);
        writer.setByteOrder(2);
        for (uint32_t i = 0; i < 1000; ++i)
            writer.writeUInt32(i);
    }
    CompressedFileStream reader(std::fopen(path.path().c_str(), "rb"), IStorage::eModeRead, false);
    reader.setByteOrder(2);
    for (uint32_t i = 0; i < 1000; ++i)
        ASSERT_EQ(reader.readUInt32(), i);
    // Unlike the memory stream above, the state is still good after the last value was read.
    EXPECT_EQ(reader.storage()->state(), IStorage::eStateGood);
}

TEST(CompressedFileStream, MissingFileLeavesItFailed)
{
    CompressedFileStream stream("/nonexistent/vq_gp_stream", IStorage::eModeRead, FileStorage::eLockNone);
    EXPECT_EQ(stream.storage()->state(), IStorage::eStateFailed);
    EXPECT_EQ(stream.readUInt32(), 0U);
}

TEST(CompressedMemoryStream, KeepsItsChunksInMemory)
{
    CompressedStorage::Options options;
    // Without compression the four bytes keep their size, which makes the total below predictable.
    options.codec = CompressedStorage::kCodecNone;
    CompressedMemoryStream stream(GrowableBuffer{0, 1}, options);
    stream.writeUInt32(0xCAFEF00D);
    stream.storage()->seek64(0, IStorage::eOriginBegin);
    EXPECT_EQ(stream.readUInt32(), 0xCAFEF00DU);
    EXPECT_EQ(stream.memoryStorage().size(), CompressedStorage::kInfoSize + CompressedStorage::kHeaderSize + 4);
}

TEST(ResourceStream, ReadsACopyOfTheBytes)
{
    std::vector<uint8_t> data = {0x34, 0x12};
    // The change that follows must not be seen: a stream sharing the caller's bytes would read
    // 0x1200.
    ResourceStream stream(data.data(), 2);
    data[0] = 0;
    EXPECT_EQ(stream.readUInt16(), 0x1234);
}

}  // namespace
}  // namespace VQ::GP
