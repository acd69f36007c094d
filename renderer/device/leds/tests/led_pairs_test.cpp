/*
 * Checks the fixed-capacity list of LED pairs, including its overflow, and then the ready-made
 * ring sets that are built on it.
 */
#include "device/leds/led_pairs.hpp"
#include "device/leds/ring_sets.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vq::odr::renderer {
namespace {

TEST(LedPairs, HoldsSeventySixPairsInOrderAndThrowsOnTheNext)
{
    led_pairs pairs;
    for (std::uint8_t i = 0; i < led_pairs::capacity; ++i) {
        pairs.append(i, static_cast<std::uint8_t>(i + 1));
    }
    EXPECT_EQ(pairs.size(), 76U);
    EXPECT_EQ(pairs.pairs()[75], (led_entry{75, 76}));
    // The append that fails must leave the list as it was, so the size is checked again
    // afterwards.
    EXPECT_THROW(pairs.append(76, 1), std::length_error);
    EXPECT_EQ(pairs.size(), 76U);
}

TEST(RingSets, SixteenSegmentsFromTheTopWithTheirBrightDirections)
{
    // Turns an LED id into a position, which holds because the sets run from 26 to 41 without
    // gaps: id 30 is position 4. Ids below 26 are not valid here.
    const auto value_of = [](const led_pairs& ring, std::uint8_t id) { return ring.pairs()[id - 26].value; };
    for (const led_pairs* ring : {&ring_sets::ring_available, &ring_sets::ring_off, &ring_sets::ring_up,
                                  &ring_sets::ring_right, &ring_sets::ring_down, &ring_sets::ring_left,
                                  &ring_sets::ring_directions}) {
        // Stops the test on a wrong size, before front and back read the set.
        ASSERT_EQ(ring->size(), 16U);
        EXPECT_EQ(ring->pairs().front().index, 26);
        EXPECT_EQ(ring->pairs().back().index, 41);
    }
    EXPECT_EQ(value_of(ring_sets::ring_available, 33), 124);
    EXPECT_EQ(value_of(ring_sets::ring_off, 26), 0);
    EXPECT_EQ(value_of(ring_sets::ring_up, 26), 126);
    EXPECT_EQ(value_of(ring_sets::ring_up, 30), 124);
    EXPECT_EQ(value_of(ring_sets::ring_right, 30), 126);
    EXPECT_EQ(value_of(ring_sets::ring_down, 34), 126);
    EXPECT_EQ(value_of(ring_sets::ring_left, 38), 126);
    EXPECT_EQ(value_of(ring_sets::ring_left, 26), 124);
    // The directions sit four segments apart, at 26, 30, 34 and 38; in this set their neighbour 35
    // stays dark.
    EXPECT_EQ(value_of(ring_sets::ring_directions, 34), 126);
    EXPECT_EQ(value_of(ring_sets::ring_directions, 35), 0);
}

}  // namespace
}  // namespace vq::odr::renderer
