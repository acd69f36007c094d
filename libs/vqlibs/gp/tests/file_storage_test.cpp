#include "gp/storage/file_storage.hpp"

#include <gtest/gtest.h>

#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace VQ::GP {
namespace {

class FileStorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vq-gp-storage-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string path(const char* name) const { return (m_dir / name).string(); }
    std::string writeFile(const char* name, const std::string& contents) const
    {
        std::ofstream(path(name), std::ios::binary) << contents;
        return path(name);
    }
    static std::string readFile(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path m_dir;
};

TEST_F(FileStorageTest, OpeningAMissingFileForReadingFails)
{
    FileStorage storage;
    EXPECT_FALSE(storage.open(path("missing"), IStorage::eModeRead, FileStorage::eLockNone));
    EXPECT_EQ(storage.state(), IStorage::eStateFailed);
    EXPECT_EQ(storage.read(nullptr, 0), 0U);
}

TEST_F(FileStorageTest, ReadWriteModeCreatesAMissingFileAndKeepsAnExistingOne)
{
    FileStorage created;
    ASSERT_TRUE(created.open(path("new"), IStorage::eModeReadWrite, FileStorage::eLockNone));
    EXPECT_EQ(created.write("abc", 3), 3U);
    created.close();
    EXPECT_EQ(readFile(path("new")), "abc");

    FileStorage existing;
    ASSERT_TRUE(existing.open(path("new"), IStorage::eModeReadWrite, FileStorage::eLockNone));
    EXPECT_EQ(existing.getSize(), 3U);
    char c = 0;
    EXPECT_EQ(existing.read(&c, 1), 1U);
    EXPECT_EQ(c, 'a');
}

TEST_F(FileStorageTest, ADirectoryOrAModeOfZeroCannotBeOpened)
{
    FileStorage storage;
    EXPECT_FALSE(storage.open(m_dir.string(), IStorage::eModeRead, FileStorage::eLockNone));
    EXPECT_EQ(storage.state(), IStorage::eStateClosed);
    EXPECT_FALSE(storage.isOpen());
    EXPECT_FALSE(storage.open(writeFile("f", "x"), IStorage::eModeNone, FileStorage::eLockNone));
    EXPECT_EQ(storage.state(), IStorage::eStateClosed);
}

TEST_F(FileStorageTest, ExactReadShortReadAndSeekBack)
{
    FileStorage storage;
    ASSERT_TRUE(storage.open(writeFile("data", "0123456789"), IStorage::eModeRead, FileStorage::eLockNone));
    EXPECT_EQ(storage.getSize(), 10U);

    char buffer[16] = {};
    EXPECT_EQ(storage.read(buffer, 10), 10U);
    EXPECT_EQ(storage.state(), IStorage::eStateGood);  // the end-of-file flag is not set yet
    EXPECT_EQ(storage.read(buffer, 4), 0U);
    EXPECT_EQ(storage.state(), IStorage::eStateFailed);
    EXPECT_EQ(storage.read(buffer, 4), 0U);

    storage.seek64(2, IStorage::eOriginCurrent);  // needs a usable storage
    EXPECT_EQ(storage.state(), IStorage::eStateFailed);
    storage.seek64(0, IStorage::eOriginBegin);
    EXPECT_EQ(storage.state(), IStorage::eStateGood);
    EXPECT_EQ(storage.tell64(), 0);

    storage.seek64(-3, IStorage::eOriginEnd);
    EXPECT_EQ(storage.read(buffer, 5), 3U);
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(storage.state(), IStorage::eStateFailed);
}

TEST_F(FileStorageTest, ClosedStoragesHaveNoPosition)
{
    FileStorage storage;
    EXPECT_EQ(storage.tell64(), -1);
    ASSERT_TRUE(storage.open(writeFile("data", "xy"), IStorage::eModeRead, FileStorage::eLockNone));
    EXPECT_EQ(storage.close(), 0);
    EXPECT_EQ(storage.tell64(), -1);
    EXPECT_EQ(storage.mode(), IStorage::eModeNone);
    EXPECT_TRUE(storage.path().empty());
}

TEST_F(FileStorageTest, TheSizeOfAReadOnlyStorageIsTheOneSeenAtOpen)
{
    const std::string file = writeFile("data", "12345");
    FileStorage storage;
    ASSERT_TRUE(storage.open(file, IStorage::eModeRead, FileStorage::eLockNone));
    std::ofstream(file, std::ios::app) << "678";
    EXPECT_EQ(storage.getSize(), 5U);

    FileStorage writer;
    ASSERT_TRUE(writer.open(path("out"), IStorage::eModeWrite, FileStorage::eLockNone));
    writer.write("abcd", 4);
    writer.flush();
    EXPECT_EQ(writer.getSize(), 4U);
}

TEST_F(FileStorageTest, FilesWithoutASizeOpenWithSizeZeroInsteadOfThrowing)
{
    FileStorage storage;
    ASSERT_TRUE(storage.open("/dev/null", IStorage::eModeReadWrite, FileStorage::eLockNone));
    EXPECT_EQ(storage.getSize(), 0U);
    storage.flush();
    EXPECT_EQ(storage.write("x", 1), 1U);
}

TEST_F(FileStorageTest, AnAdoptedFileIsClosedWithTheStorage)
{
    FILE* file = std::fopen(writeFile("data", "hello").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    const int fd = fileno(file);
    {
        FileStorage storage(file, IStorage::eModeRead, false);
        char buffer[5];
        EXPECT_EQ(storage.read(buffer, 5), 5U);
    }
    EXPECT_EQ(fcntl(fd, F_GETFD), -1);

    FileStorage empty(nullptr, IStorage::eModeRead, false);
    EXPECT_EQ(empty.state(), IStorage::eStateGood);
    char c;
    EXPECT_EQ(empty.read(&c, 1), 0U);
    EXPECT_EQ(empty.state(), IStorage::eStateFailed);
}

TEST_F(FileStorageTest, AnExclusiveLockHeldElsewhereFailsTheOpen)
{
    const std::string file = writeFile("locked", "x");
    const int holder = ::open(file.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);

    FileStorage storage;
    EXPECT_FALSE(storage.open(file, IStorage::eModeRead, FileStorage::eLockExclusiveNoWait));
    EXPECT_EQ(storage.state(), IStorage::eStateFailed);
    FileStorage adopted(std::fopen(file.c_str(), "rb"), IStorage::eModeRead, true);
    EXPECT_EQ(adopted.state(), IStorage::eStateFailed);

    ::close(holder);
    EXPECT_TRUE(storage.open(file, IStorage::eModeRead, FileStorage::eLockExclusiveNoWait));
    const int other = ::open(file.c_str(), O_RDONLY);
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
    storage.close();
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
}

class MappedFileStorage : public FileStorageTest {};

TEST_F(MappedFileStorage, SeeksMustLandBelowTheSize)
{
    FileStorage storage;
    ASSERT_TRUE(storage.openMapped(writeFile("data", "0123456789"), IStorage::eModeRead));
    EXPECT_EQ(storage.getSize(), 10U);

    storage.seek64(10, IStorage::eOriginBegin);
    EXPECT_EQ(storage.state(), IStorage::eStateFailed);
    storage.seek64(0, IStorage::eOriginEnd);
    EXPECT_EQ(storage.state(), IStorage::eStateFailed);
    storage.seek64(1, IStorage::eOriginEnd);
    EXPECT_EQ(storage.state(), IStorage::eStateGood);  // a failed seek is not final
    EXPECT_EQ(storage.tell64(), 9);
    char c = 0;
    EXPECT_EQ(storage.read(&c, 1), 1U);
    EXPECT_EQ(c, '9');
    EXPECT_EQ(storage.state(), IStorage::eStateAtEnd);
    EXPECT_EQ(storage.read(&c, 1), 0U);
    EXPECT_EQ(storage.state(), IStorage::eStateFailed);
}

TEST_F(MappedFileStorage, WritesStopAtTheEndOfTheMapping)
{
    const std::string file = writeFile("data", "abcdef");
    {
        FileStorage storage;
        ASSERT_TRUE(storage.openMapped(file, IStorage::eModeReadWrite));
        storage.seek64(4, IStorage::eOriginBegin);
        EXPECT_EQ(storage.write("XY", 2), 2U);
        EXPECT_EQ(storage.write("", 0), 0U);
        EXPECT_EQ(storage.state(), IStorage::eStateGood);
        storage.seek64(5, IStorage::eOriginBegin);
        EXPECT_EQ(storage.write("12", 2), 0U);
        EXPECT_EQ(storage.state(), IStorage::eStateFailed);
    }
    EXPECT_EQ(readFile(file), "abcdX1");

    FileStorage readOnly;
    ASSERT_TRUE(readOnly.openMapped(file, IStorage::eModeRead));
    EXPECT_EQ(readOnly.write("z", 1), 0U);
    EXPECT_EQ(readOnly.state(), IStorage::eStateFailed);
}

}  // namespace
}  // namespace VQ::GP
