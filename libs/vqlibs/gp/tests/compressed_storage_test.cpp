/*
 * Checks CompressedStorage and the ZLibStorage codec over memory storages. The format tests
 * compare written bytes with a layout built by hand, and read hand-made files in older forms; the
 * others cover seeking, damaged or unknown data, and the state left behind. Most of them make
 * their input with compress(), then read it back through a second CompressedStorage over the same
 * bytes. Positions and lengths in reads and seeks count uncompressed bytes.
 */
#include "gp/storage/compressed_storage.hpp"
#include "gp/storage/memory_storage.hpp"
#include "gp/storage/zlib_storage.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

namespace VQ::GP {
namespace {

using Bytes = std::vector<uint8_t>;

// Values count up from `first` and wrap after 255: sequence(5, 5) gives 5 to 9, and element 256 of
// a longer run started at 0 is 0 again.
Bytes sequence(std::size_t count, uint8_t first = 0)
{
    Bytes result(count);
    std::iota(result.begin(), result.end(), first);
    return result;
}

// Bytes compressible enough to show zlib at work, varied enough to notice shifts.
Bytes text(std::size_t count)
{
    Bytes result(count);
    // The added 0, 1 or 2 changes every 997 bytes. Bytes 0 and 1000 fall on the same letter of the
    // phrase, yet the first is 't' and the second 'u', so a read from the wrong place shows.
    for (std::size_t i = 0; i < count; ++i)
        result[i] = static_cast<uint8_t>("the quick brown fox "[i % 20] + (i / 997) % 3);
    return result;
}

void put32(Bytes& out, uint32_t value, bool bigEndian = false)
{
    // The value 1 becomes 01 00 00 00, or 00 00 00 01 when bigEndian is set.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (bigEndian ? 24 - 8 * i : 8 * i)));
}

void append(Bytes& out, const std::string& bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void append(Bytes& out, const Bytes& bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

Bytes contents(const MemoryStorage& storage)
{
    return Bytes(storage.data(), storage.data() + storage.size());
}

// Writes the pieces as consecutive writes (each finalised chunk holds what
// was written since the last seek) and returns the compressed bytes.
Bytes compress(const std::vector<Bytes>& chunks, const CompressedStorage::Options& options)
{
    // Declared before the compressed storage, which keeps a pointer to it, so that it is destroyed
    // after it.
    MemoryStorage target(0, 1);
    CompressedStorage compressed(&target, false, options);
    for (const Bytes& chunk : chunks) {
        EXPECT_EQ(compressed.write(chunk.data(), chunk.size()), chunk.size());
        compressed.seek64(0, IStorage::eOriginCurrent);  // finalises the chunk
    }
    EXPECT_TRUE(compressed.close());
    return contents(target);
}

Bytes readAll(CompressedStorage& storage, std::size_t length)
{
    Bytes out(length);
    // A short read shrinks the result, so comparing it with the expected bytes also checks the
    // count.
    out.resize(storage.read(out.data(), out.size()));
    return out;
}

CompressedStorage::Options withCodec(uint32_t codec, uint32_t readAhead = 0)
{
    CompressedStorage::Options options;
    options.codec = codec;
    options.readAheadSize = readAhead;
    return options;
}

// Fixes the layout byte by byte: an info chunk of 60 bytes (tag, version, 48 opaque bytes, value),
// a data header of 24 and the payload of 10, 94 in all. The tags appear reversed, "-qv-" for
// "-vq-", because they are stored as little-endian words.
TEST(CompressedStorageFormat, TenBytesWithoutCompressionGiveInfoHeaderAndPayload)
{
    CompressedStorage::Options options = withCodec(CompressedStorage::kCodecNone);
    options.info.opaque.fill(0xA5);
    options.info.value = 0x01020304;
    const Bytes payload = sequence(10, 0x30);
    const Bytes file = compress({payload}, options);

    Bytes expected;
    append(expected, "-qv-");
    put32(expected, 1);
    expected.insert(expected.end(), 48, 0xA5);
    put32(expected, 0x01020304);
    append(expected, "atad");
    put32(expected, 2);
    append(expected, "crng");
    append(expected, "enon");
    put32(expected, 10);  // payload
    put32(expected, 10);  // uncompressed
    append(expected, payload);
    EXPECT_EQ(file, expected);
}

TEST(CompressedStorageFormat, ZlibPayloadIsOneZlibStreamOfTheBytes)
{
    const Bytes data = text(5000);
    const Bytes file = compress({data}, withCodec(CompressedStorage::kCodecZlib));
    // 84 is the info chunk's 60 bytes plus the data header's 24.
    ASSERT_GE(file.size(), 84U);
    const uint8_t* header = file.data() + CompressedStorage::kInfoSize;
    // Within the data header the codec tag is at offset 12, the payload size at 16, the
    // uncompressed size at 20, and the payload starts at 24.
    EXPECT_EQ(std::string(header + 12, header + 16), "bilz");
    uint32_t payloadSize = 0;
    uint32_t uncompressed = 0;
    std::memcpy(&payloadSize, header + 16, 4);
    std::memcpy(&uncompressed, header + 20, 4);
    EXPECT_EQ(uncompressed, 5000U);
    // With a single chunk, the payload has to reach exactly to the end of the file.
    EXPECT_EQ(payloadSize, file.size() - 84);
    EXPECT_LT(payloadSize, 5000U);

    Bytes inflated(data.size());
    uLongf inflatedSize = static_cast<uLongf>(inflated.size());
    // uncompress gives Z_OK only for a complete stream with a matching checksum, so a payload
    // lacking its end would not pass.
    ASSERT_EQ(uncompress(inflated.data(), &inflatedSize, header + 24, payloadSize), Z_OK);
    EXPECT_EQ(inflatedSize, data.size());
    EXPECT_EQ(inflated, data);
}

TEST(CompressedStorageFormat, BigEndianWriterReadsBackIdentically)
{
    CompressedStorage::Options options = withCodec(CompressedStorage::kCodecZlib);
    options.byteOrder = 2;
    options.info.value = 0x11223344;
    const Bytes data = text(3000);
    const Bytes file = compress({data, sequence(200)}, options);
    // In this byte order the tags read forwards, which is how the order can be told from the file.
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "-vq-");
    EXPECT_EQ(std::string(file.begin() + 60, file.begin() + 64), "data");
    EXPECT_EQ(std::string(file.begin() + 68, file.begin() + 76), "gnrczlib");

    MemoryStorage source(const_cast<uint8_t*>(file.data()), static_cast<uint32_t>(file.size()), IStorage::eModeRead);
    // The reader gets default options, so the byte order, codec and info value checked below must
    // come from the file.
    CompressedStorage reader(&source, false);
    Bytes expected = data;
    append(expected, sequence(200));
    EXPECT_EQ(readAll(reader, expected.size()), expected);
    EXPECT_EQ(reader.byteOrder(), 2);
    EXPECT_EQ(reader.info().version, 1U);
    EXPECT_EQ(reader.info().value, 0x11223344U);
}

// A file as another writer would produce it: big-endian words, version-1 and
// "-VQ-" headers, no info chunk.
TEST(CompressedStorageFormat, OlderHeaderFormsRead)
{
    // The first header takes 20 bytes, since one codec byte and three ignored ones stand where the
    // newer form has two four-letter tags. The second takes the full 24 bytes. One read of five
    // bytes has to cross from one form to the other.
    Bytes file;
    append(file, "data");
    put32(file, 1, true);
    file.insert(file.end(), {0, 0xEE, 0xEE, 0xEE});  // codec none, ignored bytes
    put32(file, 3, true);
    put32(file, 3, true);
    append(file, "abc");
    append(file, "-VQ-");
    file.insert(file.end(), {2, 0xEE, 0xEE, 0xEE});  // one-byte version
    append(file, "gnrc");
    append(file, "none");
    put32(file, 2, true);
    put32(file, 2, true);
    append(file, "de");

    MemoryStorage source(file.data(), static_cast<uint32_t>(file.size()), IStorage::eModeRead);
    CompressedStorage reader(&source, false);
    EXPECT_EQ(readAll(reader, 5), (Bytes{'a', 'b', 'c', 'd', 'e'}));
    // Exactly five bytes were asked for; the end of the data was reached but not passed, so the
    // state stays good.
    EXPECT_EQ(reader.state(), IStorage::eStateGood);
}

// The parameter serves both the writer and the reader of each run.
class CompressedStorageRoundTrip : public ::testing::TestWithParam<CompressedStorage::Options> {};

TEST_P(CompressedStorageRoundTrip, ReadsAndSeeksAcrossChunks)
{
    const Bytes first = text(70000);  // beyond one zlib buffer
    // In the joined bytes the chunks cover 0 to 69999, 70000 to 70099 and 70100 to 71099. The seek
    // targets below depend on these lengths.
    const Bytes second = sequence(100, 7);
    const Bytes third = text(1000);
    Bytes all = first;
    append(all, second);
    append(all, third);
    Bytes file = compress({first, second, third}, GetParam());

    MemoryStorage source(file.data(), static_cast<uint32_t>(file.size()), IStorage::eModeRead);
    CompressedStorage reader(&source, false, GetParam());
    Bytes piece(300);
    ASSERT_EQ(reader.read(piece.data(), 300), 300U);
    EXPECT_TRUE(std::equal(piece.begin(), piece.end(), all.begin()));

    // Forward inside the open chunk, into a later chunk, backwards, and
    // exactly to a chunk boundary.
    for (const int64_t target : {1000, 69990, 70050, 500, 70100, 0}) {
        // The 20 bytes read at 69990 run on to 70009 and so cross into the second chunk, while
        // 70100 is the first byte of the third.
        reader.seek64(target, IStorage::eOriginBegin);
        ASSERT_EQ(reader.state(), IStorage::eStateGood) << target;
        EXPECT_EQ(reader.tell64(), target);
        ASSERT_EQ(reader.read(piece.data(), 20), 20U) << target;
        EXPECT_TRUE(std::equal(piece.begin(), piece.begin() + 20, all.begin() + target)) << target;
    }
    // The loop's last round read 20 bytes from 0, so ten back from 20 is 10.
    reader.seek64(-10, IStorage::eOriginCurrent);
    EXPECT_EQ(reader.tell64(), 10);

    reader.seek64(0, IStorage::eOriginBegin);
    EXPECT_EQ(readAll(reader, all.size()), all);
    EXPECT_EQ(reader.state(), IStorage::eStateGood);
    // Past the last chunk: nothing more, and the storage says so.
    EXPECT_EQ(reader.read(piece.data(), 1), 0U);
    // Reading everything up to the last byte left the state good; only asking for one more byte
    // fails.
    EXPECT_EQ(reader.state(), IStorage::eStateFailed);
    // A successful seek has to clear the failed state. From 70000, the next 100 bytes are exactly
    // the second chunk.
    reader.seek64(70000, IStorage::eOriginBegin);
    EXPECT_EQ(reader.state(), IStorage::eStateGood);
    EXPECT_EQ(readAll(reader, 100), second);
}

// A read-ahead of 64 with no codec is smaller than even the 100-byte chunk, so no stored chunk
// fits in it whole.
INSTANTIATE_TEST_SUITE_P(Codecs, CompressedStorageRoundTrip,
                         ::testing::Values(withCodec(CompressedStorage::kCodecNone),
                                           withCodec(CompressedStorage::kCodecZlib),
                                           withCodec(CompressedStorage::kCodecZlib, 4096),
                                           withCodec(CompressedStorage::kCodecNone, 64)));

TEST(CompressedStorageSeek, FromTheEndMovesNothingAndReportsNoError)
{
    Bytes file = compress({sequence(50)}, withCodec(CompressedStorage::kCodecZlib));
    MemoryStorage source(file.data(), static_cast<uint32_t>(file.size()), IStorage::eModeRead);
    CompressedStorage reader(&source, false);
    Bytes piece(5);
    reader.read(piece.data(), 5);
    // Three back from the end would be 47; the position must stay at 5 instead.
    reader.seek64(-3, IStorage::eOriginEnd);
    EXPECT_EQ(reader.tell64(), 5);
    EXPECT_EQ(reader.state(), IStorage::eStateGood);
    reader.read(piece.data(), 5);
    // Bytes 5 to 9 follow, which shows that the reading itself was not disturbed, beyond what
    // tell64 says.
    EXPECT_EQ(piece, sequence(5, 5));
}

TEST(CompressedStorageSeek, UnknownCodecEndsAReadQuietlyAndFailsASeekPastIt)
{
    Bytes file = compress({sequence(4)}, withCodec(CompressedStorage::kCodecNone));
    // A version-1 chunk added by hand after the valid one, with its tag reversed and its words
    // little-endian like the rest of the file.
    append(file, "atad");
    put32(file, 1);
    file.insert(file.end(), {2, 0, 0, 0});  // codec byte 2: unknown
    put32(file, 3);
    put32(file, 3);
    append(file, "xyz");

    MemoryStorage source(file.data(), static_cast<uint32_t>(file.size()), IStorage::eModeRead);
    CompressedStorage reader(&source, false);
    Bytes out(10);
    // The first chunk's four bytes are delivered, and the chunk that cannot be decoded then counts
    // as the end of the data.
    EXPECT_EQ(reader.read(out.data(), out.size()), 4U);
    EXPECT_EQ(reader.state(), IStorage::eStateGood);
    // Position 6 belongs to the second chunk, which would hold 4 to 6, so the seek cannot get
    // there without its codec.
    reader.seek64(6, IStorage::eOriginBegin);
    EXPECT_EQ(reader.state(), IStorage::eStateFailed);
}

TEST(CompressedStorageRead, TruncatedZlibPayloadFails)
{
    Bytes file = compress({text(4000)}, withCodec(CompressedStorage::kCodecZlib));
    // Keep the header's sizes but lose the payload's second half.
    file.resize(84 + (file.size() - 84) / 2);
    MemoryStorage source(file.data(), static_cast<uint32_t>(file.size()), IStorage::eModeRead);
    CompressedStorage reader(&source, false);
    Bytes out(4000);
    // How much comes out before the input ends is left to zlib, so only the shortfall and the
    // failed state are checked.
    EXPECT_LT(reader.read(out.data(), out.size()), 4000U);
    EXPECT_EQ(reader.state(), IStorage::eStateFailed);
}

TEST(CompressedStorageWrite, ReadAfterWriteFinalisesTheChunk)
{
    MemoryStorage target(0, 1);
    CompressedStorage storage(&target, false, withCodec(CompressedStorage::kCodecZlib));
    const Bytes data = text(100);
    ASSERT_EQ(storage.write(data.data(), data.size()), 100U);
    // The position counts the bytes handed in, whatever size they have once compressed.
    EXPECT_EQ(storage.tell64(), 100);
    // Leaving the write position finishes the chunk, which makes it readable through the same
    // storage; 40 plus the 60 bytes read ends exactly at its end.
    storage.seek64(40, IStorage::eOriginBegin);
    EXPECT_EQ(readAll(storage, 60), Bytes(data.begin() + 40, data.end()));
}

TEST(ZLibStorage, FinishingTheStreamRefusesFurtherInput)
{
    MemoryStorage writeOnly(0, 1);
    ZLibStorage zlib;
    // The second argument is 0 for writing here; the reading test below passes the uncompressed
    // length.
    ASSERT_TRUE(zlib.init(&writeOnly, 0));
    const Bytes data = text(500);
    EXPECT_EQ(zlib.write(data.data(), data.size()), 500U);
    // A null write of no bytes is the signal to finish the zlib stream. Its return of 0 is no
    // failure, as the good state shows, and without the finished stream uncompress below would not
    // give Z_OK.
    EXPECT_EQ(zlib.write(nullptr, 0), 0U);
    EXPECT_EQ(zlib.state(), IStorage::eStateGood);
    const Bytes written = contents(writeOnly);
    Bytes inflated(500);
    uLongf inflatedSize = 500;
    ASSERT_EQ(uncompress(inflated.data(), &inflatedSize, written.data(), static_cast<uLong>(written.size())), Z_OK);
    EXPECT_EQ(inflated, data);

    // Once the stream is finished, the same 0 does mean a refusal, and the state tells the two
    // apart.
    EXPECT_EQ(zlib.write(data.data(), 10), 0U);
    EXPECT_EQ(zlib.state(), IStorage::eStateFailed);
}

TEST(ZLibStorage, SeeksForwardAndBackByInflating)
{
    const Bytes data = text(200000);
    // compressBound gives the worst-case size; compress2 then lowers deflatedSize to the length
    // actually used, which is all that gets copied.
    Bytes deflated(compressBound(static_cast<uLong>(data.size())));
    uLongf deflatedSize = static_cast<uLongf>(deflated.size());
    ASSERT_EQ(compress2(deflated.data(), &deflatedSize, data.data(), static_cast<uLong>(data.size()), 6), Z_OK);
    Bytes file(5 + deflatedSize, 0xEE);  // the stream starts at the storage's position
    std::copy_n(deflated.begin(), deflatedSize, file.begin() + 5);
    MemoryStorage source(file.data(), static_cast<uint32_t>(file.size()), IStorage::eModeRead);
    source.seek64(5, IStorage::eOriginBegin);

    ZLibStorage zlib;
    ASSERT_TRUE(zlib.init(&source, static_cast<uint32_t>(data.size())));
    Bytes piece(16);
    // The second target lies behind the 150016 reached by then, and deflated data cannot be
    // entered midway, so it takes inflating again from the stream's start at offset 5. The last
    // target plus the 16 bytes read is 200000, the very end.
    for (const int64_t target : {150000, 20, 199984}) {
        zlib.seek64(target, IStorage::eOriginBegin);
        ASSERT_EQ(zlib.tell64(), target);
        ASSERT_EQ(zlib.read(piece.data(), piece.size()), piece.size());
        EXPECT_TRUE(std::equal(piece.begin(), piece.end(), data.begin() + target)) << target;
    }
    // Unlike CompressedStorage, which ignores a seek from the end and stays good, this storage
    // reports it as failed.
    zlib.seek64(0, IStorage::eOriginEnd);
    EXPECT_EQ(zlib.state(), IStorage::eStateFailed);
}

}  // namespace
}  // namespace VQ::GP
