/*
 * Checks the generators that turn the keys held on a channel into steps: ascending, descending, in
 * the order played, and as a chord. Each test changes the held keys through the driver, which also
 * tells the generator, and compares the pitches of the steps that follow. Together they fix how an
 * offset moves the start, how playing goes on when keys change under it, and which steps report
 * the start of a pass, which the octave and up-and-down generators count on.
 */
#include "engines/arpeggiator/note_generators.hpp"
#include "engines/arpeggiator/tests/generator_driver.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vq::odr::renderer::arpeggiator_generators {
namespace {

using namespace arpeggiator_testing;

TEST(ArpeggiatorNoteGenerators, EachTypeWithItsOffsets)
{
    // The offset picks the start in the type's own order and wraps at both ends. With three notes,
    // +4 is the same as +1 and starts going up at E4. For the order C4, G4, E4, an offset of -2 is
    // index 1, which is G4.
    const struct {
        const char* name;
        generator_factory make;
        std::int8_t offset;
        notes expected;
    } rows[] = {
        {"up", factory<arpeggiator_note_generator_up>(), 0, {C4, E4, G4, C4, E4}},
        {"up +1", factory<arpeggiator_note_generator_up>(), 1, {E4, G4, C4, E4, G4, C4}},
        {"up -1", factory<arpeggiator_note_generator_up>(), -1, {G4, C4, E4, G4}},
        {"up +4 wraps", factory<arpeggiator_note_generator_up>(), 4, {E4, G4, C4}},
        {"down", factory<arpeggiator_note_generator_down>(), 0, {G4, E4, C4, G4}},
        {"down +1", factory<arpeggiator_note_generator_down>(), 1, {E4, C4, G4, E4}},
        {"down -1", factory<arpeggiator_note_generator_down>(), -1, {C4, G4, E4, C4}},
        {"order played", factory<arpeggiator_note_generator_note_order>(), 0, {C4, G4, E4, C4, G4}},
        {"order played +1", factory<arpeggiator_note_generator_note_order>(), 1, {G4, E4, C4, G4}},
        {"order played -2", factory<arpeggiator_note_generator_note_order>(), -2, {G4, E4, C4, G4}},
    };
    for (const auto& row : rows) {
        GeneratorDriver driver;
        auto generator = row.make(driver.held);
        // Offsets are given before the notes as well as after them; a later
        // offset takes effect from the next restart.
        generator->set_offset(row.offset);
        // These keys are in neither rising nor falling order, so the three types cannot be
        // mistaken for each other.
        driver.press({C4, G4, E4}, *generator);
        EXPECT_EQ(GeneratorDriver::run(*generator, static_cast<int>(row.expected.size())), row.expected) << row.name;

        GeneratorDriver later;
        auto other = row.make(later.held);
        later.press({C4, G4, E4}, *other);
        other->set_offset(row.offset);
        other->restart(0);
        EXPECT_EQ(GeneratorDriver::run(*other, static_cast<int>(row.expected.size())), row.expected) << row.name;
    }
}

TEST(ArpeggiatorNoteGenerators, AStepCarriesTheHeldVelocityAndPassesStartAtTheStart)
{
    GeneratorDriver driver;
    arpeggiator_note_generator_up up{driver.held, std::pmr::get_default_resource()};
    up.set_offset(1);
    driver.press({C4, E4, G4}, up);
    std::vector<bool> passes;
    for (int i = 0; i < 6; ++i) {
        up.next_note(0);
        passes.push_back(up.current_step(0).pass_started);
        // The driver stores each key with 100 times its number as velocity. The at() call throws
        // on an empty step, so a missing note fails the test as well.
        EXPECT_EQ(up.current_step(0).notes.at(0).velocity, up.current_step(0).notes.at(0).note * 100);
    }
    // With offset 1 the pass runs E4, G4, C4, so the start is reported at E4 and not at the lowest
    // note.
    EXPECT_EQ(passes, (std::vector<bool>{true, false, false, true, false, false}));

    // A single note starts a pass on every step.
    GeneratorDriver single;
    arpeggiator_note_generator_down down{single.held, std::pmr::get_default_resource()};
    single.press({A4}, down);
    for (int i = 0; i < 3; ++i) {
        down.next_note(0);
        EXPECT_TRUE(down.current_step(0).pass_started);
        EXPECT_TRUE(down.has_note(0));
    }
}

TEST(ArpeggiatorNoteGenerators, NotesReleasedOrPressedWhilePlaying)
{
    GeneratorDriver driver;
    arpeggiator_note_generator_up up{driver.held, std::pmr::get_default_resource()};
    driver.press({C4, E4, G4}, up);
    EXPECT_EQ(GeneratorDriver::run(up, 2), (notes{C4, E4}));
    // E4 is the note being played. Its release clears has_note at once, but the generator keeps
    // its place, so G4 comes next and not C4.
    driver.release({E4}, up);
    EXPECT_FALSE(up.has_note(0));
    EXPECT_EQ(GeneratorDriver::run(up, 3), (notes{G4, C4, G4})) << "the note after the released one follows";

    GeneratorDriver pressed;
    arpeggiator_note_generator_up up2{pressed.held, std::pmr::get_default_resource()};
    pressed.press({C4, E4, G4}, up2);
    EXPECT_EQ(GeneratorDriver::run(up2, 1), (notes{C4}));
    // F4 sorts in between E4 and G4. The step already played stays the reference, so E4 follows as
    // before and F4 takes its turn after it.
    pressed.press({F4}, up2);
    EXPECT_EQ(GeneratorDriver::run(up2, 4), (notes{E4, F4, G4, C4}));

    // The first note of the list released while it plays: the next step
    // starts the list again.
    GeneratorDriver first;
    arpeggiator_note_generator_up up3{first.held, std::pmr::get_default_resource()};
    first.press({C4, E4, G4}, up3);
    EXPECT_EQ(GeneratorDriver::run(up3, 1), (notes{C4}));
    first.release({C4}, up3);
    up3.next_note(0);
    EXPECT_EQ(up3.current_step(0).notes.at(0).note, E4);
    // E4 now heads the list, so it opens a new pass rather than continuing the old one.
    EXPECT_TRUE(up3.current_step(0).pass_started);

    // Order played appends a new key after the others.
    GeneratorDriver order;
    arpeggiator_note_generator_note_order ordered{order.held, std::pmr::get_default_resource()};
    order.press({C4, G4, E4}, ordered);
    EXPECT_EQ(GeneratorDriver::run(ordered, 2), (notes{C4, G4}));
    // A4 and F4 come in separate calls to fix their order. F4 is the lower of the two but arrived
    // later, so it plays after A4.
    order.press({A4}, ordered);
    order.press({F4}, ordered);
    EXPECT_EQ(GeneratorDriver::run(ordered, 5), (notes{E4, A4, F4, C4, G4}));

    // The last note released: an empty step.
    order.release({C4, G4, E4, A4, F4}, ordered);
    EXPECT_TRUE(GeneratorDriver::step(ordered).empty());
    // With no keys held the length drops to 0, so code that divides by it or counts up to it has
    // to allow for that.
    EXPECT_EQ(ordered.length(0), 0U);
}

TEST(ArpeggiatorNoteGenerators, ChannelsAreIndependent)
{
    GeneratorDriver driver;
    arpeggiator_note_generator_up up{driver.held, std::pmr::get_default_resource()};
    driver.press({C4, E4}, up, 0);
    driver.press({G4, A4}, up, 9);
    EXPECT_EQ(GeneratorDriver::run(up, 3, 0), (notes{C4, E4, C4}));
    // The three steps taken on channel 0 have not moved channel 9 from its start.
    EXPECT_EQ(GeneratorDriver::run(up, 1, 9), (notes{G4}));
}

TEST(ArpeggiatorNoteGenerators, RestartPlaysTheStartOfThePassAgain)
{
    GeneratorDriver driver;
    arpeggiator_note_generator_up up{driver.held, std::pmr::get_default_resource()};
    up.set_offset(2);
    driver.press({C4, E4, G4, A4}, up);
    EXPECT_EQ(GeneratorDriver::run(up, 3), (notes{G4, A4, C4}));
    // A restart empties the current step but plays nothing itself. The next call to next_note
    // gives G4, the start set by offset 2, not the lowest note.
    up.restart(0);
    EXPECT_FALSE(up.has_note(0));
    EXPECT_TRUE(up.current_step(0).notes.empty());
    up.next_note(0);
    EXPECT_EQ(up.current_step(0).notes.at(0).note, G4);
    EXPECT_TRUE(up.current_step(0).pass_started);
}

TEST(ArpeggiatorNoteGenerators, PositionAndMoveTo)
{
    GeneratorDriver driver;
    arpeggiator_note_generator_up up{driver.held, std::pmr::get_default_resource()};
    up.set_offset(1);
    driver.press({C4, E4, G4, A4}, up);
    // Positions count from the start the offset sets: E4 is 0, G4 is 1, A4 is 2 and C4 is 3.
    // Position 3 before the first step therefore means that the next one is 0.
    EXPECT_EQ(up.position(0), 3U) << "before the first step the position is the node before the start";
    EXPECT_EQ(GeneratorDriver::run(up, 2), (notes{E4, G4}));
    EXPECT_EQ(up.position(0), 1U);

    up.move_to(0, 1);
    EXPECT_EQ(up.current_step(0).notes.at(0).note, G4) << "already there: no step";
    // Moves on over A4 to C4, the last note of the pass.
    up.move_to(0, 3);
    EXPECT_EQ(up.position(0), 3U);
    EXPECT_EQ(up.current_step(0).notes.at(0).note, C4);
    // Going back to 0 counts as reaching the start, so the step reports a pass start like a played
    // one.
    up.move_to(0, 0);
    EXPECT_EQ(up.position(0), 0U);
    EXPECT_EQ(up.current_step(0).notes.at(0).note, E4);
    EXPECT_TRUE(up.current_step(0).pass_started);
    // Leaves the start first, so that E4 after the next call can only come from that call.
    up.move_to(0, 2);
    up.move_to(0, 9);
    EXPECT_EQ(up.current_step(0).notes.at(0).note, E4) << "past the end: the start";
}

TEST(ArpeggiatorNoteGenerators, ChordPlaysEveryHeldNoteRotatedByTheOffset)
{
    GeneratorDriver driver;
    note_repeat_note_number_generator chord{driver.held, std::pmr::get_default_resource()};
    driver.press({G4, C4, E4}, chord);
    // The keys were pressed as G4, C4, E4 but sound in rising order.
    EXPECT_EQ(GeneratorDriver::step(chord), (notes{C4, E4, G4}));
    // Unlike the offsets of the single-note types, this one applies to the very next step, with no
    // restart in between.
    chord.set_offset(1);
    EXPECT_EQ(GeneratorDriver::step(chord), (notes{E4, G4, C4}));
    EXPECT_TRUE(chord.current_step(0).pass_started);
    chord.set_offset(-1);
    EXPECT_EQ(GeneratorDriver::step(chord), (notes{G4, C4, E4}));
    // However many keys are held, the chord is one step long, so its position stays 0 and each
    // step is a full pass.
    EXPECT_EQ(chord.length(0), 1U);
    EXPECT_EQ(chord.position(0), 0U);

    // More notes than the inline room.
    driver.press({61, 62, 63, 65, 66, 68}, chord);
    // Six new keys join the three still held.
    EXPECT_EQ(GeneratorDriver::step(chord).size(), 9U);
}

}  // namespace
}  // namespace vq::odr::renderer::arpeggiator_generators
