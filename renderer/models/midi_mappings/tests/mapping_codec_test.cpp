/*
 * Checks how controller mappings travel between msgpack and the typed variants, one assignment
 * paired with one behaviour, and how pedal configurations wrap such mappings. Decoding cases build
 * a literal, unpack it through `read` and compare the resulting value, the captured warnings or
 * the thrown type error. Encoding cases capture the packer's output and compare it byte for byte,
 * because key order is part of the format. The line drawn throughout is that an absent key falls
 * back to a default with a warning, while a key that is present but wrong throws.
 */
#include "models/midi_mappings/midi_template_codec.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "models/testing/written.hpp"

#include "base/testing/log_capture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vq::odr::midi_mappings;
using namespace vq::odr::midi_mappings::midi_template_codec;
using namespace vq::odr::models::testing;
using lines = std::vector<std::string>;

// Log lines are compared whole, so this prefix has to match the decoder's warning to the letter; a
// test appends the bare key name to it.
const std::string missing = "warning: match_dictionary_elements: expected key missing: ";

// Takes the decoder as a plain callable, so one helper serves the knob, button, switch, continuous
// and pedal decoders. The unpacked handle is held in a local because the object from get() refers
// to memory the handle owns, which must outlive the decoding call.
template <typename Reader>
auto read(Reader reader, const msgpack_literal& input)
{
    const auto unpacked = input.unpacked();
    return reader(unpacked.get());
}

// Puts the assignment before the behaviour. Decoding tests do not depend on that, but the tests
// that compare encoded bytes do.
msgpack_literal mapping(const msgpack_literal& assignment, const msgpack_literal& behaviour)
{
    return map({{"assignment", assignment}, {"behaviour", behaviour}});
}

class MappingCodec : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so capture starts afresh there. Within one
    // test the lines pile up, hence the clear() between cases that compare the whole log.
    vq::testing::log_capture log;
};

TEST_F(MappingCodec, FieldsMissingFromAnAlternativeKeepTheirDefaults)
{
    // The channel is given as 3 and the controller number is left out, so the number stays 0 and
    // one warning follows. The relative behaviour is complete and adds nothing to the log.
    EXPECT_EQ(read(decode_knob_mapping, mapping(map({{"cc", map({{"midi_channel", 3}})}}),
                                                map({{"relative", map({{"step", -1}})}}))),
              (knob_mapping{cc{3, 0}, relative{-1}}));
    EXPECT_EQ(log.lines(), lines{missing + "midi_cc_number"});
    log.clear();

    // An empty map is still a valid alternative: naming it selects the type, and its fields take
    // their defaults. The four warnings come in reading order, the assignment's fields first and
    // the behaviour's after them.
    EXPECT_EQ(read(decode_button_mapping, mapping(map({{"note_on", map({})}}), map({{"trigger", map({})}}))),
              (button_mapping{note_on{0, 60, 90}, trigger{127}}));
    EXPECT_EQ(log.lines(),
              (lines{missing + "midi_channel", missing + "pitch", missing + "velocity", missing + "value"}));
    log.clear();

    // With the whole assignment missing, the default alternative cc{0, 0} stays in place. One
    // warning names the outer key, and none follow for the fields inside it.
    EXPECT_EQ(read(decode_continuous_mapping,
                   map({{"behaviour", map({{"range", map({{"min", -8192}, {"max", 8191}})}})}})),
              (continuous_mapping{cc{0, 0}, range{-8192, 8191}}));
    EXPECT_EQ(log.lines(), lines{missing + "assignment"});
}

TEST_F(MappingCodec, EachControlTakesOnlyItsOwnAlternatives)
{
    const auto cc_channel_1 = map({{"cc", map({{"midi_channel", 1}, {"midi_cc_number", 7}})}});
    const auto toggle_default = map({{"toggle", map({})}});

    // Pitch bend is accepted for a continuous control, and the empty range map falls back to 0 to
    // 127.
    EXPECT_EQ(read(decode_continuous_mapping, mapping(map({{"pitch_bend", map({{"midi_channel", 2}})}}),
                                                      map({{"range", map({})}}))),
              (continuous_mapping{pitch_bend{2}, range{0, 127}}));
    // The behaviour is valid for a knob in this case and the next, so the throw can come from the
    // assignment alone.
    EXPECT_THROW(read(decode_knob_mapping, mapping(map({{"pitch_bend", map({})}}), map({{"absolute", map({})}}))),
                 msgpack::type_error);
    EXPECT_THROW(read(decode_knob_mapping, mapping(map({{"note_on", map({})}}), map({{"absolute", map({})}}))),
                 msgpack::type_error);
    // note_on is refused for a switch although the button decoder accepts the same map.
    EXPECT_THROW(read(decode_switch_mapping, mapping(map({{"note_on", map({})}}), toggle_default)),
                 msgpack::type_error);
    // Here the assignment is good and the behaviour is the odd one out: toggle belongs to buttons
    // and switches, not to knobs.
    EXPECT_THROW(read(decode_knob_mapping, mapping(cc_channel_1, toggle_default)), msgpack::type_error);
    // Just the step is given, so min, max and wrap keep 0, 127 and false beside the -2.
    EXPECT_EQ(read(decode_switch_mapping, mapping(cc_channel_1, map({{"increment", map({{"step", -2}})}}))),
              (switch_mapping{cc{1, 7}, increment{0, 127, -2, false}}));
}

TEST_F(MappingCodec, RefusesMalformedVariantsAndValuesOutsideTheirWidth)
{
    const auto range_default = map({{"range", map({})}});
    const auto cc_default = map({{"cc", map({})}});
    // Every entry has one bad half and one good half, so a refusal cannot be put down to the other
    // part. In the width cases, 40000 is above 32767, the top of a signed 16-bit integer, 256 is
    // above the 255 of a byte, and -1 has no unsigned form.
    const msgpack_literal refused[] = {
        // A variant is a map of exactly one entry named exactly.
        mapping(map({{"cc", map({})}, {"program_change", map({})}}), range_default),
        mapping(map({}), range_default),
        mapping(map({{"CC", map({})}}), range_default),
        mapping(map({{1, map({})}}), range_default),
        mapping(cc_default, map({{"range", nullptr}})),
        mapping(nullptr, range_default),
        // Widths.
        mapping(cc_default, map({{"range", map({{"min", 40000}})}})),
        mapping(map({{"cc", map({{"midi_channel", -1}})}}), range_default),
        mapping(map({{"cc", map({{"midi_cc_number", 256}})}}), range_default),
    };
    for (const auto& input : refused) {
        EXPECT_THROW(read(decode_continuous_mapping, input), msgpack::type_error);
    }
    // 128 is one more than a signed 8-bit integer can hold, so the step is refused instead of
    // wrapping to -128.
    EXPECT_THROW(read(decode_knob_mapping, mapping(cc_default, map({{"relative", map({{"step", 128}})}}))),
                 msgpack::type_error);
    // wrap has to be a msgpack boolean; the integer 1 is not converted to true.
    EXPECT_THROW(read(decode_button_mapping, mapping(cc_default, map({{"increment", map({{"wrap", 1}})}}))),
                 msgpack::type_error);
}

// What the keyboard cannot send never reaches the MIDI tables of the engines
// and the coprocessor.
TEST_F(MappingCodec, RefusesChannelsAbove15AndDataValuesAbove127)
{
    const auto toggle_default = map({{"toggle", map({})}});
    const auto cc_default = map({{"cc", map({})}});
    // These numbers, from 16 to 255, all fit in an unsigned byte, so a width check would let them
    // through. The refusals show a second, narrower check on the MIDI limits, applied to
    // assignments and behaviours alike.
    const msgpack_literal refused[] = {
        mapping(map({{"cc", map({{"midi_channel", 16}})}}), toggle_default),
        mapping(map({{"cc", map({{"midi_cc_number", 128}})}}), toggle_default),
        mapping(map({{"program_change", map({{"midi_channel", 200}})}}), toggle_default),
        mapping(map({{"note_on", map({{"pitch", 128}})}}), toggle_default),
        mapping(map({{"note_on", map({{"velocity", 255}})}}), toggle_default),
        mapping(cc_default, map({{"toggle", map({{"on", 128}})}})),
        mapping(cc_default, map({{"gate", map({{"off", 128}})}})),
        mapping(cc_default, map({{"trigger", map({{"value", 128}})}})),
        mapping(cc_default, map({{"increment", map({{"max", 128}})}})),
    };
    for (const auto& input : refused) {
        EXPECT_THROW(read(decode_button_mapping, input), msgpack::type_error);
    }
    EXPECT_THROW(read(decode_knob_mapping, mapping(cc_default, map({{"absolute", map({{"max", 128}})}}))),
                 msgpack::type_error);
    // The channel limit holds for pitch_bend as well, which has to be tested through the
    // continuous decoder because buttons are not read here with that alternative.
    EXPECT_THROW(read(decode_continuous_mapping,
                      mapping(map({{"pitch_bend", map({{"midi_channel", 16}})}}), map({{"range", map({})}}))),
                 msgpack::type_error);

    // Channel 16 and value 127 are the last ones the keyboard plays.
    EXPECT_EQ(read(decode_button_mapping,
                   mapping(map({{"note_on", map({{"midi_channel", 15}, {"pitch", 127}, {"velocity", 127}})}}),
                           map({{"gate", map({{"on", 127}, {"off", 0}})}}))),
              (button_mapping{note_on{15, 127, 127}, gate{0, 127}}));
}

TEST_F(MappingCodec, AContinuousRangeKeepsItsMinimumBelowItsMaximumWhileKnobRangesMayTurnRound)
{
    const auto cc_default = map({{"cc", map({})}});
    // Only min is sent. The missing max stays at 127, and 200 against 127 is refused, so the order
    // is checked on the values after defaults are filled in, not just on keys that were sent.
    EXPECT_THROW(read(decode_continuous_mapping, mapping(cc_default, map({{"range", map({{"min", 200}})}}))),
                 msgpack::type_error);
    // Equal ends are refused too: the minimum has to be strictly below the maximum.
    EXPECT_THROW(read(decode_continuous_mapping,
                      mapping(cc_default, map({{"range", map({{"min", 5}, {"max", 5}})}}))),
                 msgpack::type_error);

    // The editor lets the user set a knob's or an increment's ends either
    // way round, and a step of 0; the coprocessor copes with both.
    EXPECT_EQ(read(decode_knob_mapping, mapping(cc_default, map({{"absolute", map({{"min", 100}, {"max", 20}})}}))),
              (knob_mapping{cc{}, absolute{100, 20}}));
    EXPECT_EQ(read(decode_button_mapping,
                   mapping(cc_default, map({{"increment", map({{"min", 9}, {"max", 3}, {"step", 0}})}}))),
              (button_mapping{cc{}, increment{9, 3, 0, false}}));
}

TEST_F(MappingCodec, WritesOnBeforeOffAndReadsItBackEqual)
{
    // The struct takes off first and on second, so gate{10, 90} means off 10 and on 90. The
    // written map has the opposite order, which makes a swap easy to introduce.
    const button_mapping gated{note_on{1, 64, 100}, gate{10, 90}};
    const bytes encoded = written([&](auto& packer) { encode_mapping(packer, gated); });

    // Bytes are compared because a map read back by key would look the same whichever entry came
    // first.
    EXPECT_EQ(encoded, mapping(map({{"note_on", map({{"midi_channel", 1}, {"pitch", 64}, {"velocity", 100}})}}),
                               map({{"gate", map({{"on", 90}, {"off", 10}})}}))
                           .encoded());
    EXPECT_EQ(read(decode_button_mapping, msgpack_literal::raw(encoded)), gated);
}

TEST_F(MappingCodec, WritesEveryAlternativeWithItsFieldsInOrder)
{
    // The step of -33 lies just below -32, the lowest value msgpack stores in a single byte, so
    // this also covers the two-byte signed form.
    EXPECT_EQ(written([](auto& packer) {
                  encode_mapping(packer, button_mapping{program_change{2}, increment{1, 100, -33, true}});
              }),
              mapping(map({{"program_change", map({{"midi_channel", 2}})}}),
                      map({{"increment", map({{"min", 1}, {"max", 100}, {"step", -33}, {"wrap", true}})}}))
                  .encoded());
    EXPECT_EQ(written([](auto& packer) { encode_mapping(packer, knob_mapping{cc{0, 7}, relative_offset{-1}}); }),
              mapping(map({{"cc", map({{"midi_channel", 0}, {"midi_cc_number", 7}})}}),
                      map({{"relative_offset", map({{"step", -1}})}}))
                  .encoded());
    // Spelled out byte by byte, so the result does not lean on the literal helper that the other
    // expectations use. -200 is written as a signed 16-bit integer, 0xD1 0xFF 0x38, and 300 as an
    // unsigned one, 0xCD 0x01 0x2C.
    EXPECT_EQ(written([](auto& packer) {
                  encode_mapping(packer, continuous_mapping{pitch_bend{0}, range{-200, 300}});
              }),
              (bytes{0x82, 0xAA, 'a', 's', 's', 'i', 'g', 'n', 'm', 'e', 'n', 't', 0x81, 0xAA, 'p', 'i', 't', 'c', 'h',
                     '_', 'b', 'e', 'n', 'd', 0x81, 0xAC, 'm', 'i', 'd', 'i', '_', 'c', 'h', 'a', 'n', 'n', 'e', 'l',
                     0x00, 0xA9, 'b', 'e', 'h', 'a', 'v', 'i', 'o', 'u', 'r', 0x81, 0xA5, 'r', 'a', 'n', 'g', 'e', 0x82,
                     0xA3, 'm', 'i', 'n', 0xD1, 0xFF, 0x38, 0xA3, 'm', 'a', 'x', 0xCD, 0x01, 0x2C}));
}

TEST_F(MappingCodec, PedalConfigurationsWriteTheirKeysInTheDocumentedOrder)
{
    // The options struct takes invert first and swap_tip_ring second, while the map is written
    // with swap_tip_ring first. The values differ, true and false, so a mix-up would show.
    const pedal_assignment expression =
        pedal_continuous_configuration{pedal_continuous_options{true, false}, continuous_mapping{cc{0, 11}, range{}}};
    // The writer emits default values as well, so the range{} above has to appear here with both
    // ends in full.
    const auto range_0_127 = map({{"range", map({{"min", 0}, {"max", 127}})}});
    const auto cc_11 = map({{"cc", map({{"midi_channel", 0}, {"midi_cc_number", 11}})}});

    const bytes encoded = written([&](auto& packer) { encode_pedal_assignment(packer, expression); });
    EXPECT_EQ(encoded, map({{"pedal_continuous_configuration",
                             map({{"configuration", map({{"swap_tip_ring", false}, {"invert", true}})},
                                  {"mapping", mapping(cc_11, range_0_127)}})}})
                           .encoded());
    EXPECT_EQ(read(decode_pedal_assignment, msgpack_literal::raw(encoded)), expression);
}

TEST_F(MappingCodec, PedalsMissingPartsKeepTheirDefaults)
{
    // Both switch mappings are absent and stay at their defaults, reported tip before ring. Their
    // inner fields are not reported one by one.
    EXPECT_EQ(read(decode_pedal_assignment,
                   map({{"pedal_switch_configuration", map({{"configuration", map({{"invert", true}})}})}})),
              pedal_assignment(
                  pedal_switch_configuration{pedal_switch_options{true}, switch_mapping{}, switch_mapping{}}));
    EXPECT_EQ(log.lines(), (lines{missing + "mapping_tip", missing + "mapping_ring"}));
    log.clear();

    // The nested configuration is read before the outer map is finished, so its missing invert is
    // logged ahead of the missing mapping.
    EXPECT_EQ(read(decode_pedal_assignment,
                   map({{"pedal_continuous_configuration", map({{"configuration", map({{"swap_tip_ring", true}})}})}})),
              pedal_assignment(pedal_continuous_configuration{pedal_continuous_options{false, true}, {}}));
    EXPECT_EQ(log.lines(), (lines{missing + "invert", missing + "mapping"}));

    // A nil body is refused, not read as a configuration full of defaults; an empty or partial map
    // is the way to ask for those. A name outside the known alternatives is refused as well.
    EXPECT_THROW(read(decode_pedal_assignment, map({{"pedal_switch_configuration", nullptr}})), msgpack::type_error);
    EXPECT_THROW(read(decode_pedal_assignment, map({{"pedal_expression", map({})}})), msgpack::type_error);
}

}  // namespace
