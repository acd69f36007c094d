#include "gp/storage/caching_storage.hpp"
#include "gp/storage/emulated_seeking_storage.hpp"
#include "gp/storage/memory_storage.hpp"
#include "gp/storage/range_limiting_storage.hpp"
#include "gp/storage/resource_storage.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

namespace VQ::GP {
namespace {

using ::testing::ElementsAre;

std::vector<uint8_t> bytes(std::size_t count, uint8_t first = 0)
{
    std::vector<uint8_t> result(count);
    std::iota(result.begin(), result.end(), first);
    return result;
}

std::string contents(const MemoryStorage& storage, std::size_t length)
{
    return std::string(reinterpret_cast<const char*>(storage.data()), length);
}

TEST(MemoryStorageGrowth, ByStepTakesTheNextMultiple)
{
    MemoryStorage storage(0, 256);
    const auto data = bytes(300);
    EXPECT_EQ(storage.write(data.data(), data.size()), 300U);
    EXPECT_EQ(storage.size(), 512U);
    EXPECT_EQ(storage.state(), IStorage::eStateGood);
    storage.seek64(0, IStorage::eOriginEnd);
    EXPECT_EQ(storage.tell64(), 512);
    EXPECT_EQ(storage.state(), IStorage::eStateAtEnd);
}

TEST(MemoryStorageGrowth, ByFactorUntilTheDataFit)
{
    MemoryStorage storage(100, 0, 0.5f);
    const auto data = bytes(260);
    EXPECT_EQ(storage.write(data.data(), data.size()), 260U);
    EXPECT_EQ(storage.size(), 337U);  // 100 -> 150 -> 225 -> 337
    EXPECT_EQ(0, std::memcmp(storage.data(), data.data(), data.size()));
}

TEST(MemoryStorageGrowth, AFactorTooSmallToAddAByteStillReachesTheSize)
{
    MemoryStorage empty(0, 0, 2.0f);
    EXPECT_EQ(empty.write("abcde", 5), 5U);
    EXPECT_EQ(empty.size(), 5U);
    EXPECT_EQ(contents(empty, 5), "abcde");

    MemoryStorage small(3, 0, 0.1f);
    EXPECT_EQ(small.write("abcdefg", 7), 7U);
    EXPECT_GE(small.size(), 7U);
    EXPECT_EQ(contents(small, 7), "abcdefg");
}

TEST(MemoryStorageGrowth, BuffersThatCannotGrowCutTheWrite)
{
    char buffer[8] = {};
    MemoryStorage fixed(buffer, sizeof buffer, IStorage::eModeReadWrite);
    fixed.seek64(5, IStorage::eOriginBegin);
    EXPECT_EQ(fixed.write("WXYZ", 4), 3U);
    EXPECT_EQ(fixed.state(), IStorage::eStateFailed);
    EXPECT_EQ(std::string(buffer + 5, 3), "WXY");

    MemoryStorage noFactor(4, 0, 0.0f);
    EXPECT_EQ(noFactor.write("abcdef", 6), 4U);
    EXPECT_EQ(noFactor.state(), IStorage::eStateFailed);
}

TEST(MemoryStorageReading, AShortReadFailsTheStorage)
{
    const auto data = bytes(20);
    MemoryStorage storage(20);
    storage.write(data.data(), data.size());
    EXPECT_EQ(storage.state(), IStorage::eStateAtEnd);

    uint8_t out[10] = {};
    storage.seek64(16, IStorage::eOriginBegin);
    EXPECT_EQ(storage.read(out, 10), 4U);
    EXPECT_THAT(std::vector<uint8_t>(out, out + 4), ElementsAre(16, 17, 18, 19));
    EXPECT_EQ(storage.state(), IStorage::eStateFailed);

    storage.seek64(-4, IStorage::eOriginEnd);
    EXPECT_EQ(storage.read(out, 4), 4U);
    EXPECT_EQ(storage.state(), IStorage::eStateAtEnd);

    storage.seek64(21, IStorage::eOriginBegin);
    EXPECT_EQ(storage.state(), IStorage::eStateFailed);
    storage.seek64(-1, IStorage::eOriginBegin);
    EXPECT_EQ(storage.state(), IStorage::eStateFailed);
    EXPECT_EQ(storage.tell64(), 20);
}

TEST(ResourceStorageTest, ForwardsToItsMemoryAndCopiesTheState)
{
    ResourceStorage resource("resource", 8);
    char out[8] = {};
    EXPECT_EQ(resource.read(out, 3), 3U);
    EXPECT_EQ(std::string(out, 3), "res");
    EXPECT_EQ(resource.tell64(), 3);
    resource.seek64(2, IStorage::eOriginCurrent);
    EXPECT_EQ(resource.read(out, 10), 3U);
    EXPECT_EQ(std::string(out, 3), "rce");
    EXPECT_EQ(resource.state(), IStorage::eStateFailed);
    resource.seek64(0, IStorage::eOriginBegin);
    EXPECT_EQ(resource.state(), IStorage::eStateGood);
}

class Window : public ::testing::Test {
protected:
    Window() : m_inner(new MemoryStorage(200)), m_window(m_inner, true, 100, 50)
    {
        const auto data = bytes(200);
        m_inner->write(data.data(), data.size());
        m_inner->seek64(0, IStorage::eOriginBegin);
    }

    MemoryStorage* m_inner;  // owned by the window
    RangeLimitingStorage m_window;
};

TEST_F(Window, SeeksFromTheEndCountBackFromTheWindowsEnd)
{
    m_window.seek64(10, IStorage::eOriginEnd);
    EXPECT_EQ(m_inner->tell64(), 140);
    EXPECT_EQ(m_window.tell64(), 40);
    EXPECT_EQ(m_window.state(), IStorage::eStateGood);

    m_window.seek64(60, IStorage::eOriginEnd);
    EXPECT_EQ(m_window.state(), IStorage::eStateFailed);
    m_window.seek64(0, IStorage::eOriginEnd);
    EXPECT_EQ(m_window.state(), IStorage::eStateAtEnd);
    m_window.seek64(-1, IStorage::eOriginBegin);
    EXPECT_EQ(m_window.state(), IStorage::eStateFailed);
}

TEST_F(Window, ReadsStopAtTheWindowsEnd)
{
    m_window.seek64(45, IStorage::eOriginBegin);
    uint8_t out[10] = {};
    EXPECT_EQ(m_window.read(out, 10), 5U);
    EXPECT_THAT(std::vector<uint8_t>(out, out + 5), ElementsAre(145, 146, 147, 148, 149));
    EXPECT_EQ(m_window.read(out, 10), 0U);

    m_inner->seek64(20, IStorage::eOriginBegin);  // before the window
    EXPECT_EQ(m_window.read(out, 1), 0U);
    EXPECT_EQ(m_window.tell64(), -1);
}

// A storage that records what reaches it and can be told to accept less.
class RecordingStorage : public IStorage {
public:
    RecordingStorage()
    {
        m_mode = eModeReadWrite;
        m_state = eStateGood;
    }
    std::size_t read(void* dst, std::size_t len) override
    {
        const std::size_t n = std::min(len, data.size() - position);
        std::memcpy(dst, data.data() + position, n);
        position += n;
        return n;
    }
    std::size_t write(const void* src, std::size_t len) override
    {
        writes.push_back(len);
        const std::size_t n = std::min(len, accept);
        accept -= n;
        const auto* bytes = static_cast<const char*>(src);
        data.replace(position, n, bytes, n);
        position += n;
        return n;
    }
    int64_t tell64() override { return static_cast<int64_t>(position); }
    void seek64(int64_t offset, int origin) override
    {
        position = static_cast<std::size_t>(origin == eOriginBegin ? offset : position + offset);
    }

    std::string data;
    std::size_t position = 0;
    std::size_t accept = SIZE_MAX;
    std::vector<std::size_t> writes;
};

TEST(CachingStorageTest, WritesThroughWhatDoesNotFitTheCache)
{
    RecordingStorage target;
    {
        CachingStorage cache(&target, false, 8);
        const std::string text = "abcdefghijklmnopqrst";
        EXPECT_EQ(cache.write(text.data(), 20), 20U);
        EXPECT_THAT(target.writes, ElementsAre(12));
        EXPECT_EQ(target.data, "abcdefghijkl");
        EXPECT_EQ(cache.cachedBytes(), 8U);
        EXPECT_EQ(cache.tell64(), 20);
    }
    EXPECT_EQ(target.data, "abcdefghijklmnopqrst");
}

TEST(CachingStorageTest, SmallWritesCollectAndLeaveOldestFirst)
{
    RecordingStorage target;
    CachingStorage cache(&target, false, 8);
    for (char c = 'a'; c < 'a' + 20; c += 2)
        EXPECT_EQ(cache.write(std::string{c, static_cast<char>(c + 1)}.data(), 2), 2U);
    EXPECT_EQ(target.data, "abcdefghijkl");
    cache.seek64(0, IStorage::eOriginCurrent);
    EXPECT_EQ(target.data, "abcdefghijklmnopqrst");
    // The ring wrapped: the flushes took contiguous pieces.
    for (const std::size_t piece : target.writes)
        EXPECT_LE(piece, 8U);
}

TEST(CachingStorageTest, AReadComesAfterTheCachedWrites)
{
    RecordingStorage target;
    target.data = "0123456789";
    CachingStorage cache(&target, false, 16);
    EXPECT_EQ(cache.write("AB", 2), 2U);
    char out[3] = {};
    EXPECT_EQ(cache.read(out, 3), 3U);
    EXPECT_EQ(std::string(out, 3), "234");
    EXPECT_EQ(target.data, "AB23456789");
}

TEST(CachingStorageTest, AFailedFlushFailsTheWriteAndTheSeek)
{
    RecordingStorage target;
    CachingStorage cache(&target, false, 4);
    EXPECT_EQ(cache.write("abcd", 4), 4U);
    target.accept = 2;
    EXPECT_EQ(cache.write("efgh", 4), 0U);
    cache.seek64(0, IStorage::eOriginBegin);
    EXPECT_EQ(cache.state(), IStorage::eStateFailed);
    target.accept = SIZE_MAX;
}

// A forward-only source of the bytes 0, 1, 2, ... (mod 256).
class CountingSource : public EmulatedSeekingStorage {
public:
    explicit CountingSource(uint64_t size) : m_size(size)
    {
        m_mode = eModeRead;
        m_state = eStateGood;
    }
    std::size_t read(void* dst, std::size_t len) override
    {
        const auto n = static_cast<std::size_t>(std::min<uint64_t>(len, m_size - m_position));
        auto* out = static_cast<uint8_t*>(dst);
        for (std::size_t i = 0; i < n; ++i)
            out[i] = static_cast<uint8_t>(m_position + i);
        m_position += n;
        reads.push_back(n);
        return n;
    }
    std::size_t write(const void*, std::size_t) override { return 0; }
    int64_t tell64() override { return static_cast<int64_t>(m_position); }
    void rewind() override
    {
        m_position = 0;
        ++rewinds;
    }

    std::vector<std::size_t> reads;
    int rewinds = 0;

private:
    uint64_t m_size;
    uint64_t m_position = 0;
};

TEST(EmulatedSeeking, ForwardSeeksReadInBlocks)
{
    CountingSource source(1000000);
    source.seek64(250000, IStorage::eOriginBegin);
    EXPECT_THAT(source.reads, ElementsAre(102400, 102400, 45200));
    EXPECT_EQ(source.tell64(), 250000);
    EXPECT_EQ(source.rewinds, 0);
}

TEST(EmulatedSeeking, BackwardSeeksRewindAndReadAgain)
{
    CountingSource source(1000);
    source.seek64(500, IStorage::eOriginBegin);
    source.reads.clear();
    source.seek64(-200, IStorage::eOriginCurrent);
    EXPECT_EQ(source.rewinds, 1);
    EXPECT_THAT(source.reads, ElementsAre(300));
    uint8_t next = 0;
    source.read(&next, 1);
    EXPECT_EQ(next, static_cast<uint8_t>(300));
}

TEST(EmulatedSeeking, SeeksFromTheEndBeforeTheStartOrPastTheDataFail)
{
    CountingSource fromEnd(100);
    fromEnd.seek64(0, IStorage::eOriginEnd);
    EXPECT_EQ(fromEnd.state(), IStorage::eStateFailed);

    CountingSource beforeStart(100);
    beforeStart.seek64(-1, IStorage::eOriginBegin);
    EXPECT_EQ(beforeStart.state(), IStorage::eStateFailed);

    CountingSource pastEnd(100);
    pastEnd.seek64(150, IStorage::eOriginBegin);
    EXPECT_EQ(pastEnd.state(), IStorage::eStateFailed);
}

}  // namespace
}  // namespace VQ::GP
