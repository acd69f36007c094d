/*
 * Pins down the complete default template and its round trip through the codec. Two tests compare
 * its parts with literal values. The third encodes it, checks the size, decodes the bytes into a
 * blank template and expects an equal one.
 */
#include "models/midi_mappings/default_midi_template.hpp"
#include "models/midi_mappings/midi_template_codec.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "models/testing/written.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace vq::odr::midi_mappings;
using namespace vq::odr::models::testing;
using vq::symbol;

TEST(DefaultMidiTemplate, HasTwoPagesOfCcKnobsAndWhiteToggleButtons)
{
    const midi_template made = make_default_midi_template();
    EXPECT_EQ(made.template_name, "Default MIDI Template");
    // Must stop the test on failure, since the loop indexes both pages.
    ASSERT_EQ(made.pages.size(), 2u);
    for (std::size_t p = 0; p < 2; ++p) {
        ASSERT_TRUE(made.pages[p].buttons);
        for (std::size_t k = 0; k < controls_per_page; ++k) {
            // Knobs count on across the pages, 14 to 21 and then 22 to 29, while the buttons below
            // restart at 112 on each page. The slots are compared as optionals, so an empty one
            // fails the comparison without being dereferenced.
            const auto knob_cc = static_cast<std::uint8_t>(14 + 8 * p + k);
            EXPECT_EQ(made.pages[p].knobs[k], (midi_template_knob{knob_mapping{cc{0, knob_cc}, absolute{0, 127}},
                                                                  "CC " + std::to_string(knob_cc), false,
                                                                  knob_display_mode::unipolar_int}));
            const auto button_cc = static_cast<std::uint8_t>(112 + k);
            EXPECT_EQ((*made.pages[p].buttons)[k],
                      (midi_template_button{button_mapping{cc{0, button_cc}, toggle{0, 127}}, symbol("White"),
                                            "CC " + std::to_string(button_cc), false}));
        }
    }
    EXPECT_EQ(made.pages[1].knobs[0]->label, "CC 22");
    EXPECT_EQ(made.pages[1].knobs[7]->label, "CC 29");
}

TEST(DefaultMidiTemplate, AssignsTheWheelsTheStripThePedalsAndOneZone)
{
    const midi_template made = make_default_midi_template();

    // Comparing whole maps also catches a control too many or too few. The pitch bend range ends
    // at 16383, the largest 14-bit value, the controller ranges at 127, the largest 7-bit one.
    EXPECT_EQ(made.wheel_assignments,
              (std::map<symbol, std::optional<continuous_mapping>>{
                  {symbol("Pitchbend"), continuous_mapping{pitch_bend{0}, range{0, 16383}}},
                  {symbol("Modulation"), continuous_mapping{cc{0, 1}, range{0, 127}}}}));
    EXPECT_EQ(made.touchstrip_assignments,
              (std::map<symbol, std::optional<continuous_mapping>>{
                  {symbol("TouchStrip"), continuous_mapping{cc{0, 11}, range{0, 127}}}}));

    const pedal_switch_configuration sustain{pedal_switch_options{false}, switch_mapping{cc{0, 64}, gate{0, 127}},
                                             switch_mapping{cc{0, 65}, gate{0, 127}}};
    const pedal_continuous_configuration expression{pedal_continuous_options{false, false},
                                                    continuous_mapping{cc{0, 11}, range{0, 127}}};
    // The two assignable pedals must be present with an empty value; leaving them out would make
    // the maps unequal.
    EXPECT_EQ(made.pedal_assignments, (std::map<symbol, std::optional<pedal_assignment>>{
                                          {symbol("PedalSustain"), sustain},
                                          {symbol("PedalExpression"), expression},
                                          {symbol("PedalAssign1"), std::nullopt},
                                          {symbol("PedalAssign2"), std::nullopt}}));

    ASSERT_EQ(made.keyboard_assignments.size(), 1u);
    // One zone whose upper key is 127 reaches the last MIDI note.
    EXPECT_EQ(made.keyboard_assignments[0], (midi_template_keyzone{127, 0, symbol(), 0, std::nullopt, false,
                                                                   keyzone_priority::plugin}));
    EXPECT_EQ(made.color, symbol());
    EXPECT_EQ(made.image_data, "");
    EXPECT_FALSE(made.hide_template_name);
    EXPECT_EQ(made.midi_output_preference, std::nullopt);
}

TEST(DefaultMidiTemplate, IsWrittenIn5197BytesAndReadBackEqual)
{
    const midi_template made = make_default_midi_template();
    const bytes encoded = written([&](auto& packer) { midi_template_codec::encode_midi_template(packer, made); });

    // The maps' order depends on the run; their size does not.
    EXPECT_EQ(encoded.size(), 5197u);
    // Owns the decoded objects, so it has to outlive the pedals reference taken from it below.
    const auto unpacked = msgpack_literal::raw(encoded).unpacked();
    // Starts from a blank template and not from a copy of the default one, so a field lost on the
    // way shows up wherever the two differ.
    midi_template read;
    midi_template_codec::decode_midi_template(unpacked.get(), read);
    EXPECT_EQ(read, made);

    // The unassigned pedals are listed with nil.
    const msgpack::object& pedals = unpacked.get().via.map.ptr[5].val;
    std::size_t nils = 0;
    // Counts the nils instead of looking at fixed positions, because the order of the pedals
    // inside the map is not fixed.
    for (std::uint32_t i = 0; i < pedals.via.map.size; ++i) {
        nils += pedals.via.map.ptr[i].val.is_nil() ? 1 : 0;
    }
    EXPECT_EQ(nils, 2u);
}

}  // namespace
