/*
 * Tests the links that wrap a note generator and alter its sequence: octaves, repeats, inversions
 * and transposition. The two chain structs connect each link to what lies inside it through a
 * delegate, so a link can be driven like a plain generator. Keys are pressed through the outermost
 * link under test, which passes the change inwards, and the steps are read back from the same
 * link.
 */
#include "engines/arpeggiator/note_adaptors.hpp"
#include "engines/arpeggiator/tests/generator_driver.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <type_traits>
#include <vector>

namespace vq::odr::renderer::arpeggiator_generators {
namespace {

using namespace arpeggiator_testing;

// A chain over one generator as the engine builds it: the links reach the
// generator through delegates.
struct Chain {
    GeneratorDriver driver;
    std::unique_ptr<abstract_arpeggiator_note_generator> generator;
    // The lambdas hold the address of this Chain, so they work only while it stays where it was
    // built. A generator must be set through use() before any link is called, because the pointer
    // starts out null.
    arpeggiator_note_generator_octave_adaptor<functor_delegate_arpeggiator_note_generator> octave{
        make_delegate_arpeggiator_note_generator([this]() -> abstract_arpeggiator_note_generator& { return *generator; })};
    // Wraps the octave link, so a repeated note is already transposed. A test that leaves the
    // octave count alone gets the plain sequence.
    arpeggiator_note_generator_repeat_adaptor<functor_delegate_arpeggiator_note_generator> repeat{
        make_delegate_arpeggiator_note_generator([this]() -> abstract_arpeggiator_note_generator& { return octave; })};

    template <typename G>
    void use()
    {
        // Only the generator is replaced. The driver, its held keys and the links with their
        // counts stay as they are.
        generator = std::make_unique<G>(driver.held, std::pmr::get_default_resource());
    }
};

TEST(ArpeggiatorAdaptors, OctavesRepeatTheSequenceInFurtherOctaves)
{
    Chain up;
    up.use<arpeggiator_note_generator_up>();
    up.octave.set_count(3);
    up.driver.press({C4, E4}, up.octave);
    // Two notes in three octaves make six steps, so the seventh is C4 again.
    EXPECT_EQ(GeneratorDriver::run(up.octave, 7), (notes{C4, E4, C4 + 12, E4 + 12, C4 + 24, E4 + 24, C4}));
    EXPECT_EQ(up.octave.length(0), 6U);

    Chain down;
    down.use<arpeggiator_note_generator_down>();
    down.octave.set_count(3);
    // The further octaves now lie below: E4 is 64, then 52, then 40.
    down.octave.set_upwards(false);
    down.driver.press({E4, C4}, down.octave);
    EXPECT_EQ(GeneratorDriver::run(down.octave, 7), (notes{E4, C4, E4 - 12, C4 - 12, E4 - 24, C4 - 24, E4}));

    // A completed octave cycle shows its pass start; the higher octaves do not.
    Chain passes;
    passes.use<arpeggiator_note_generator_up>();
    passes.octave.set_count(2);
    // With one key the inner generator starts a pass on every step, so the octave link has to hide
    // every second one.
    passes.driver.press({C4}, passes.octave);
    std::vector<bool> started;
    for (int i = 0; i < 4; ++i) {
        passes.octave.next_note(0);
        started.push_back(passes.octave.current_step(0).pass_started);
    }
    EXPECT_EQ(started, (std::vector<bool>{true, false, true, false}));
}

TEST(ArpeggiatorAdaptors, OctaveStepsDropNotesLeavingTheMidiRange)
{
    Chain chain;
    chain.use<arpeggiator_note_generator_up>();
    chain.octave.set_count(3);
    chain.driver.press({100, 120}, chain.octave);
    // 120 + 12 and 120 + 24 are above 127 and give empty steps, shown as -1. The steps still take
    // their turn, so the rhythm of the sequence is kept.
    EXPECT_EQ(GeneratorDriver::run(chain.octave, 7), (notes{100, 120, 112, -1, 124, -1, 100}));
}

TEST(ArpeggiatorAdaptors, OctaveRestartBeginsAtTheOwnPitch)
{
    Chain chain;
    chain.use<arpeggiator_note_generator_up>();
    chain.octave.set_count(2);
    chain.driver.press({C4, E4}, chain.octave);
    EXPECT_EQ(GeneratorDriver::run(chain.octave, 3), (notes{C4, E4, C4 + 12}));
    EXPECT_EQ(chain.octave.octave_counter(0), 2);
    // Without the restart the next step would be E4 + 12.
    chain.octave.restart(0);
    EXPECT_EQ(chain.octave.octave_counter(0), 0);
    EXPECT_EQ(GeneratorDriver::run(chain.octave, 3), (notes{C4, E4, C4 + 12}));
}

TEST(ArpeggiatorAdaptors, RepeatPlaysEachStepCountTimes)
{
    Chain chain;
    chain.use<arpeggiator_note_generator_up>();
    chain.repeat.set_count(3);
    chain.repeat.restart(0);
    chain.driver.press({C4, E4}, chain.repeat);
    EXPECT_EQ(GeneratorDriver::run(chain.repeat, 7), (notes{C4, C4, C4, E4, E4, E4, C4}));
    // Two notes, three times each.
    EXPECT_EQ(chain.repeat.length(0), 6U);

    // The repeats outside the octaves: each note of each octave repeated.
    Chain both;
    both.use<arpeggiator_note_generator_up>();
    both.repeat.set_count(2);
    both.octave.set_count(2);
    both.repeat.restart(0);
    both.driver.press({C4, E4}, both.repeat);
    // Two notes in two octaves, twice each, make eight steps; the ninth begins the cycle again.
    EXPECT_EQ(GeneratorDriver::run(both.repeat, 9),
              (notes{C4, C4, E4, E4, C4 + 12, C4 + 12, E4 + 12, E4 + 12, C4}));
}

TEST(ArpeggiatorAdaptors, TheDelegateFollowsAGeneratorReplacedUnderneath)
{
    Chain chain;
    chain.use<arpeggiator_note_generator_up>();
    chain.driver.press({C4, E4, G4}, chain.octave);
    EXPECT_EQ(GeneratorDriver::run(chain.octave, 1), (notes{C4}));
    chain.use<arpeggiator_note_generator_down>();
    // No key has moved, so the new generator must be told to read the notes already held in the
    // table.
    chain.octave.notes_changed(0);
    EXPECT_EQ(GeneratorDriver::run(chain.octave, 2), (notes{G4, E4}));
}

// A generator inside an inversion link. The driver is declared first because the generator is
// built from its held tables. A constructor's template argument cannot be named explicitly, so the
// generator type is deduced from the type_identity argument.
struct InversionChain {
    GeneratorDriver driver;
    std::unique_ptr<abstract_arpeggiator_note_generator> generator;
    arpeggiator_note_generator_inversion_adaptor<functor_delegate_arpeggiator_note_generator> inversion{
        make_delegate_arpeggiator_note_generator([this]() -> abstract_arpeggiator_note_generator& { return *generator; })};

    template <typename G>
    InversionChain(std::type_identity<G>, std::uint8_t count, std::initializer_list<std::uint8_t> keys)
        : generator(std::make_unique<G>(driver.held, std::pmr::get_default_resource()))
    {
        inversion.set_count(count);
        driver.press(keys, inversion);
    }
};

TEST(ArpeggiatorAdaptors, InversionsMoveTheStartAndLiftTheNotesBeforeIt)
{
    constexpr int C5 = C4 + 12, E5 = E4 + 12, G5 = G4 + 12, C6 = C4 + 24;
    {
        InversionChain chain(std::type_identity<arpeggiator_note_generator_up>{}, 2, {C4, E4, G4});
        // Inversion 1 starts at E4 and lifts C4 by an octave; inversion 2 starts at G4 and lifts
        // C4 and E4. With the plain sequence that is three rounds of three notes, and the tenth
        // step is C4 again.
        EXPECT_EQ(GeneratorDriver::run(chain.inversion, 10), (notes{C4, E4, G4, E4, G4, C5, G4, C5, E5, C4}));
        EXPECT_EQ(chain.inversion.length(0), 9U);
    }
    {
        InversionChain chain(std::type_identity<arpeggiator_note_generator_up>{}, 4, {C4, E4, G4});
        const auto played = GeneratorDriver::run(chain.inversion, 16);
        // The first nine steps are as above. Inversion 3 has lifted all three notes once, and
        // inversion 4 lifts C4 a second time, to C6. Five rounds of three make 15 steps, so the
        // sixteenth is C4.
        EXPECT_EQ(notes(played.begin() + 9, played.end()), (notes{C5, E5, G5, E5, G5, C6, C4}));
    }
    {
        InversionChain chain(std::type_identity<arpeggiator_note_generator_up>{}, 0, {C4, E4, G4});
        EXPECT_EQ(GeneratorDriver::run(chain.inversion, 4), (notes{C4, E4, G4, C4})) << "count 0: unchanged";
    }
    {
        InversionChain chain(std::type_identity<arpeggiator_note_generator_up>{}, 2, {C4});
        EXPECT_EQ(GeneratorDriver::run(chain.inversion, 4), (notes{C4, C5, C6, C4})) << "a single note climbs";
    }
    {
        // A chord moves one inversion a step.
        InversionChain chain(std::type_identity<note_repeat_note_number_generator>{}, 2, {C4, E4, G4});
        // Multisets compare which notes sound together and leave their order within the step open.
        std::vector<std::multiset<int>> steps;
        for (int i = 0; i < 4; ++i) {
            const auto played = GeneratorDriver::step(chain.inversion);
            steps.emplace_back(played.begin(), played.end());
        }
        EXPECT_EQ(steps, (std::vector<std::multiset<int>>{{C4, E4, G4}, {E4, G4, C5}, {G4, C5, E5}, {C4, E4, G4}}));
    }
}

TEST(ArpeggiatorAdaptors, AnOuterLinkSeesAPassStartOncePerCycleOfInversions)
{
    InversionChain chain(std::type_identity<arpeggiator_note_generator_up>{}, 1, {C4, E4});
    std::vector<bool> started;
    for (int i = 0; i < 6; ++i) {
        chain.inversion.next_note(0);
        started.push_back(chain.inversion.current_step(0).pass_started);
    }
    // One inversion of two notes makes a cycle of four steps, so the second round, at step 3, must
    // not show a start, and step 5 must.
    EXPECT_EQ(started, (std::vector<bool>{true, false, false, false, true, false}));
}

TEST(ArpeggiatorAdaptors, TransposeDropsNotesOutsideTheRange)
{
    step_result step{std::pmr::get_default_resource()};
    step.notes = {{5, 1}, {60, 2}, {125, 3}};
    transpose_step(step, 12);
    // 125 + 12 is 137 and is dropped, while the others keep their velocities.
    EXPECT_EQ(std::vector<step_note>(step.notes.begin(), step.notes.end()),
              (std::vector<step_note>{{17, 1}, {72, 2}}));
    transpose_step(step, -24);
    // 17 - 24 is below 0 and goes too. The note dropped earlier does not come back, because
    // transposing removes it from the step.
    EXPECT_EQ(std::vector<step_note>(step.notes.begin(), step.notes.end()), (std::vector<step_note>{{48, 2}}));
}

}  // namespace
}  // namespace vq::odr::renderer::arpeggiator_generators
