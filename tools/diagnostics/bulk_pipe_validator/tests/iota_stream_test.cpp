/*
 * Checks the parts of the test stream without any pipe: the drawn lengths against the standard
 * library, and the blocks by their bytes or the numbers decoded from them. A block is valid only
 * until its source is asked again, so each one is examined before the next is fetched. The end of
 * the stream is reached by starting a source just below the top of the 32-bit range.
 */
#include "diagnostics/bulk_pipe_validator/iota_stream.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace vq::diagnostics {
namespace {

using ::testing::ElementsAre;

// Decodes four bytes at a time and drops up to three left over, so 6 bytes would give one value.
std::vector<std::uint32_t> values_of(std::span<const std::byte> block)
{
    std::vector<std::uint32_t> values;
    for (std::size_t offset = 0; offset + 4 <= block.size(); offset += 4) {
        values.push_back(load_little_endian(block.data() + offset));
    }
    return values;
}

TEST(TransferLengthGenerator, DefaultLengthsAreTheStandardDistributionOverADefaultSeededTwister)
{
    transfer_length_generator lengths(1, 128);
    std::vector<std::uint32_t> first_ten;
    for (int i = 0; i < 10; ++i) {
        first_ten.push_back(lengths.next());
    }
    // Literal numbers pin the default sequence itself: a writer with default limits starts with
    // 105 values, or 420 bytes.
    EXPECT_THAT(first_ten, ElementsAre(105, 18, 116, 107, 17, 125, 117, 29, 81, 40));

    // The same draws as the standard library's distribution, rejections
    // included, for narrow, wide and whole ranges.
    constexpr auto all = std::numeric_limits<std::uint32_t>::max();
    // {4, 4} leaves a single length. {0, all} has 2^32 lengths, a count that wraps to 0 in 32
    // bits. {0x7FFFFFFF, all} has 2^31 + 1, which makes nearly half of the engine's draws fall to
    // rejection.
    for (const auto& [minimum, maximum] : {std::pair<std::uint32_t, std::uint32_t>{1, 128}, {0, 1}, {4, 4},
                                           {3, 0x1FFFFFFF}, {0x7FFFFFFF, all}, {0, all}}) {
        transfer_length_generator generator(minimum, maximum);
        // Both sides start from the default seed. A rejection uses up one more engine output, so a
        // single one too many or too few shifts the later draws and shows up in the comparison.
        std::mt19937 engine;
        std::uniform_int_distribution<std::uint32_t> expected(minimum, maximum);
        for (int i = 0; i < 2000; ++i) {
            ASSERT_EQ(generator.next(), expected(engine)) << minimum << ".." << maximum << " draw " << i;
        }
    }
}

TEST(IotaBlockSource, BlocksCarryConsecutiveValuesLittleEndian)
{
    iota_block_source source(4, 4);
    const auto first = source.next_block();
    ASSERT_TRUE(first);
    const std::array<std::uint8_t, 16> expected{0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};
    ASSERT_EQ(first->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(std::to_integer<std::uint8_t>((*first)[i]), expected[i]) << i;
    }
    EXPECT_THAT(values_of(*source.next_block()), ElementsAre(4, 5, 6, 7));

    // Four different bytes in one value show the place of each, which small values with three zero
    // bytes cannot.
    iota_block_source bytes(1, 1, 0x01020304);
    const auto one = bytes.next_block();
    EXPECT_THAT(*one, ElementsAre(std::byte{4}, std::byte{3}, std::byte{2}, std::byte{1}));
}

TEST(IotaBlockSource, AMinimumOfZeroGivesEmptyBlocksBetweenTheOthers)
{
    iota_block_source source(0, 1);
    // Runs on across empty blocks, since an empty block must not use up a value.
    std::uint32_t next = 0;
    int empty = 0;
    for (int i = 0; i < 100; ++i) {
        const auto block = source.next_block();
        ASSERT_TRUE(block);
        for (const auto value : values_of(*block)) {
            EXPECT_EQ(value, next++);
        }
        empty += block->empty() ? 1 : 0;
    }
    // The seed is fixed, so the mix of empty and filled blocks is the same in every run and these
    // checks cannot fail by chance.
    EXPECT_GT(empty, 0);
    EXPECT_GT(next, 0U);
}

TEST(IotaBlockSource, TheValuesRunOutBelowTheTopLessTheMaximum)
{
    constexpr std::uint32_t top = std::numeric_limits<std::uint32_t>::max();
    iota_block_source source(4, 4, top - 12);
    EXPECT_THAT(values_of(*source.next_block()), ElementsAre(top - 12, top - 11, top - 10, top - 9));
    // top - 8 is still below top - 4; top - 4 is not.
    EXPECT_THAT(values_of(*source.next_block()), ElementsAre(top - 8, top - 7, top - 6, top - 5));
    // Asked twice, because a source that has run out must stay so.
    EXPECT_FALSE(source.next_block());
    EXPECT_FALSE(source.next_block());
}

}  // namespace
}  // namespace vq::diagnostics
