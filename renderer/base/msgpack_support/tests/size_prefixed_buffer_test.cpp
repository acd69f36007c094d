/*
 * Checks the frame layout and growth of the pack buffer, then the wrapper that reuses one buffer
 * for many messages. The growth tests write plain filler bytes and compare the recorded capacity
 * with exact steps. The wrapper tests pass one callable that packs and one that sends, and look at
 * the buffer afterwards: it must be empty, released and of the expected size, also after a nested
 * send or an exception.
 */
#include "base/msgpack_support/msgpack_reusable_pack_buffer.hpp"
#include "base/msgpack_support/size_prefixed_buffer.hpp"

#include <gtest/gtest.h>
#include <msgpack.hpp>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace vq::msgpack_support;

void write_bytes(size_prefixed_buffer& buffer, std::size_t count, char value = 'x')
{
    const std::string bytes(count, value);
    buffer.write(bytes.data(), bytes.size());
}

std::vector<unsigned char> frame_of(const size_prefixed_buffer& buffer)
{
    const auto* data = reinterpret_cast<const unsigned char*>(buffer.frame_data());
    return {data, data + buffer.frame_size()};
}

TEST(SizePrefixedBuffer, HoldsALittleEndianLengthWordBeforeThePayload)
{
    size_prefixed_buffer buffer(16);
    msgpack::packer<size_prefixed_buffer> packer(buffer);
    packer.pack_array(2);
    packer.pack(300);
    packer.pack(std::string("ab"));

    // The payload is 92 (array of two), CD 01 2C (300) and A2 61 62 ("ab"): 1 + 3 + 3 = 7 bytes,
    // which is the length word 07 00 00 00.
    EXPECT_EQ(frame_of(buffer), (std::vector<unsigned char>{0x07, 0x00, 0x00, 0x00, 0x92, 0xCD,
                                                            0x01, 0x2C, 0xA2, 0x61, 0x62}));
    EXPECT_EQ(buffer.payload().size, 7u);
    EXPECT_EQ(buffer.payload().data, buffer.frame_data() + 4);
}

TEST(SizePrefixedBuffer, EmptyOrStoragelessBuffersHaveAnEmptyPayload)
{
    size_prefixed_buffer none(0);
    EXPECT_FALSE(none.has_storage());
    EXPECT_EQ(none.payload().data, nullptr);
    EXPECT_EQ(none.frame_size(), 0u);

    size_prefixed_buffer empty(64);
    // There is storage here, yet an empty payload still has a null pointer; the frame is just the
    // zero length word.
    EXPECT_EQ(empty.payload().data, nullptr);
    EXPECT_EQ(frame_of(empty), (std::vector<unsigned char>{0, 0, 0, 0}));

    empty.write(nullptr, 10);
    EXPECT_EQ(empty.payload_size(), 0u);
}

TEST(SizePrefixedBuffer, GrowsFourFoldBelowOneMebibyteAndTwoFoldAbove)
{
    size_prefixed_buffer buffer(8192);
    // The length word counts against the capacity: 8188 + 4 = 8192 just fits, and the next byte
    // forces the block to grow.
    write_bytes(buffer, 8188);
    EXPECT_EQ(buffer.capacity(), 8192u);
    write_bytes(buffer, 1, 'y');
    EXPECT_EQ(buffer.capacity(), 32768u);
    EXPECT_EQ(buffer.payload_size(), 8189u);
    // The bytes on both sides of the growth show that the old content moved along and the new byte
    // follows it.
    EXPECT_EQ(std::to_integer<char>(buffer.payload().data[8187]), 'x');
    EXPECT_EQ(std::to_integer<char>(buffer.payload().data[8188]), 'y');

    // Brings the payload to exactly 1 MiB. With the length word that is 1048580 bytes, so a block
    // of 1 MiB would be 4 bytes short.
    write_bytes(buffer, 0x100000 - 8189);
    EXPECT_EQ(buffer.capacity(), 2u * 0x100000);
    // 2 MiB of payload plus 4 bytes no longer fit into 2 MiB. From this size the block only
    // doubles; a fourfold step would give 8 MiB.
    write_bytes(buffer, 0x100000);
    EXPECT_EQ(buffer.capacity(), 4u * 0x100000);
}

TEST(SizePrefixedBuffer, BufferWithoutStorageStartsAt8192AndDoublesUntilTheWriteFits)
{
    size_prefixed_buffer small(0);
    write_bytes(small, 1);
    EXPECT_EQ(small.capacity(), 8192u);

    size_prefixed_buffer large(0);
    // 20004 bytes with the length word: 8192 and 16384 are too small, 32768 fits.
    write_bytes(large, 20000);
    EXPECT_EQ(large.capacity(), 32768u);
    EXPECT_EQ(large.payload_size(), 20000u);
}

TEST(SizePrefixedBuffer, AWriteBeyondTheLengthWordsRangeFailsAndKeepsTheContent)
{
    size_prefixed_buffer buffer(16);
    write_bytes(buffer, 3);
    static const char byte = 0;
    // The source is a single byte, so the size must be refused before any copying starts. 2^32 is
    // one more than the length word can hold.
    EXPECT_THROW(buffer.write(&byte, std::size_t{1} << 32), std::bad_alloc);
    EXPECT_EQ(buffer.payload_size(), 3u);
    EXPECT_EQ(buffer.capacity(), 16u);
}

using reusable = reusable_size_prefixed_buffer;

void pack_bytes(size_prefixed_buffer& buffer, std::size_t count)
{
    write_bytes(buffer, count);
}

TEST(ReusablePackBuffer, KeepsItsBlockBelowOneMebibyteAndReplacesItFromThere)
{
    reusable reusable_buffer;
    // One byte below the limit. The block has grown to 2 MiB and is still kept, so the payload
    // size decides and not the capacity.
    reusable_buffer.pack_and_send([](auto& b) { pack_bytes(b, 1048575); }, [](const auto&) {});
    EXPECT_EQ(reusable_buffer.buffer().capacity(), 2u * 0x100000);
    EXPECT_EQ(reusable_buffer.buffer().payload_size(), 0u);

    // At exactly 1 MiB the large block is given up for a new one of 8192 bytes.
    reusable_buffer.pack_and_send([](auto& b) { pack_bytes(b, 1048576); }, [](const auto&) {});
    EXPECT_EQ(reusable_buffer.buffer().capacity(), 8192u);
    EXPECT_EQ(reusable_buffer.buffer().payload_size(), 0u);
}

TEST(ReusablePackBuffer, AMessageSentFromInsideASendUsesATemporaryBuffer)
{
    reusable reusable_buffer;
    std::vector<std::pair<const size_prefixed_buffer*, std::uint32_t>> sent;
    const auto record = [&](const size_prefixed_buffer& b) { sent.emplace_back(&b, b.payload_size()); };

    reusable_buffer.pack_and_send([](auto& b) { pack_bytes(b, 10); },
                                  [&](const size_prefixed_buffer& outer) {
                                      // The outer message is still in the shared buffer at this
                                      // point, so packing into it again would destroy those 10
                                      // bytes.
                                      reusable_buffer.pack_and_send(
                                          [](auto& b) { pack_bytes(b, 3); }, record);
                                      record(outer);
                                  });

    // The inner message is recorded first. Its address is only compared, since the temporary
    // buffer no longer has to exist here.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[0].first, &reusable_buffer.buffer());
    EXPECT_EQ(sent[0].second, 3u);
    EXPECT_EQ(sent[1].first, &reusable_buffer.buffer());
    EXPECT_EQ(sent[1].second, 10u);
    EXPECT_FALSE(reusable_buffer.in_use());
}

TEST(ReusablePackBuffer, IsReleasedAndEmptiedWhenSendingThrows)
{
    reusable reusable_buffer;
    EXPECT_THROW(reusable_buffer.pack_and_send([](auto& b) { pack_bytes(b, 5); },
                                               [](const auto&) { throw std::runtime_error("down"); }),
                 std::runtime_error);
    // Without the release on the exception path, later messages would find the buffer still in
    // use.
    EXPECT_FALSE(reusable_buffer.in_use());
    EXPECT_EQ(reusable_buffer.buffer().payload_size(), 0u);
}

}  // namespace
