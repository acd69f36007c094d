/*
 * Tests the generator that plays the held notes up and then down, over octaves and inversions, as
 * one cycle. The helper struct sets both counts before it presses the keys, and the tests then
 * compare the steps, the reported length and the pass starts.
 */
#include "engines/arpeggiator/up_and_down_generator.hpp"
#include "engines/arpeggiator/tests/generator_driver.hpp"

#include <gtest/gtest.h>

namespace vq::odr::renderer::arpeggiator_generators {
namespace {

using namespace arpeggiator_testing;

constexpr int C5 = C4 + 12, E5 = E4 + 12, G5 = G4 + 12;

struct UpAndDown {
    UpAndDown(std::uint8_t octaves, std::uint8_t inversions, std::initializer_list<std::uint8_t> keys)
    {
        generator.set_octaves(octaves);
        generator.set_inversions(inversions);
        driver.press(keys, generator);
    }

    // Declared before the generator, which is built from its held tables.
    GeneratorDriver driver;
    arpeggiator_note_generator_up_and_down generator{driver.held, std::pmr::get_default_resource()};
};

TEST(ArpeggiatorUpAndDown, UpThenDownWithoutRepeatedEnds)
{
    // With v steps on the way up, the cycle has 2v - 2, as the top and bottom notes sound once.
    // Three notes in two octaves give v = 6 and length 10. The longer expected lists run past the
    // cycle to show the turn at the bottom.
    const struct {
        const char* name;
        std::uint8_t octaves, inversions;
        std::initializer_list<std::uint8_t> keys;
        std::size_t length;
        notes expected;
    } rows[] = {
        {"three notes", 1, 0, {C4, E4, G4}, 4, {C4, E4, G4, E4, C4, E4, G4, E4, C4}},
        {"two notes", 1, 0, {C4, G4}, 2, {C4, G4, C4, G4}},
        {"one note", 1, 0, {C4}, 1, {C4, C4, C4}},
        {"two octaves", 2, 0, {C4, E4, G4}, 10, {C4, E4, G4, C5, E5, G5, E5, C5, G4, E4, C4, E4}},
        {"one inversion", 1, 1, {C4, E4, G4}, 10, {C4, E4, G4, E4, G4, C5, G4, E4, G4, E4, C4, E4}},
    };
    for (const auto& row : rows) {
        UpAndDown up_and_down(row.octaves, row.inversions, row.keys);
        EXPECT_EQ(up_and_down.generator.length(0), row.length) << row.name;
        EXPECT_EQ(GeneratorDriver::run(up_and_down.generator, static_cast<int>(row.expected.size())), row.expected)
            << row.name;
    }
}

TEST(ArpeggiatorUpAndDown, ThePassStartsOncePerCycle)
{
    UpAndDown up_and_down(1, 0, {C4, E4, G4});
    std::vector<bool> started;
    for (int i = 0; i < 6; ++i) {
        up_and_down.generator.next_note(0);
        started.push_back(up_and_down.generator.current_step(0).pass_started);
    }
    // Step 5 is the bottom C4, which ends the way down and opens the next cycle. The turn at the
    // top reports nothing.
    EXPECT_EQ(started, (std::vector<bool>{true, false, false, false, true, false}));
}

}  // namespace
}  // namespace vq::odr::renderer::arpeggiator_generators
