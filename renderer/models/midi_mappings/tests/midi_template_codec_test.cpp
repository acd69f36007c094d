/*
 * Exercises the codec for whole MIDI templates: pages of knobs and buttons, control tables, key
 * zones, pedals and the list of templates a user keeps. Small helpers build literals in the
 * written key order and run them through the decoder, the encoder or both in turn. Shape is pinned
 * by comparing bytes, and loss of content by round trips that must give back an equal template.
 * The captured log separates a key that was missing from one that was sent as nil, which the
 * decoded value alone cannot show. Faults inside one template throw, and the list decoder is then
 * shown dropping such a template while keeping its neighbours.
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
using vq::symbol;
using vq::odr::pmx::settings::velocity_curve;
using lines = std::vector<std::string>;

const std::string missing = "warning: match_dictionary_elements: expected key missing: ";
const std::string unexpected = "warning: match_dictionary_elements: unexpected key found: ";

// The decoder fills a template passed by reference. It starts out default-constructed here, so
// whatever the input leaves out is seen as a default in the result. A decoding error passes
// through as the exception the refusal tests expect.
midi_template read_template(const msgpack_literal& input)
{
    const auto unpacked = input.unpacked();
    midi_template result;
    decode_midi_template(unpacked.get(), result);
    return result;
}

// Inside the body the parameter's name hides the type of the same name.
bytes template_bytes(const midi_template& midi_template)
{
    return written([&](auto& packer) { encode_midi_template(packer, midi_template); });
}

// Writes and then reads the raw bytes again. An equal result shows that nothing was lost, but it
// cannot show the order of the keys, which the byte comparison covers.
midi_template round_trip(const midi_template& midi_template)
{
    return read_template(msgpack_literal::raw(template_bytes(midi_template)));
}

// Holds all seven keys of a zone in the order they are written, so it can stand in an expected
// encoding. The key is an unsigned int and not a byte, which lets tests pass 256 and see it
// refused.
msgpack_literal zone_map(unsigned upper_key, const msgpack_literal& transpose = 0)
{
    return map({{"upper_key", upper_key},
                {"midi_channel", 0},
                {"color", ""},
                {"semitones_transpose", transpose},
                {"velocity_curve", nullptr},
                {"disable", false},
                {"priority", "plugin"}});
}

// The four keys follow the written order. Label, custom flag and display mode are fixed, so knobs
// expected through this helper must be built with the same three values.
msgpack_literal knob_map(const msgpack_literal& assignment, const msgpack_literal& behaviour)
{
    return map({{"mapping", map({{"assignment", assignment}, {"behaviour", behaviour}})},
                {"label", ""},
                {"custom_label", false},
                {"display_mode", "unipolar_int"}});
}

class MidiTemplateCodec : public ::testing::Test {
protected:
    vq::testing::log_capture log;
};

// The written form, down to the bytes of the smallest integer forms.
TEST_F(MidiTemplateCodec, WritesEveryPartInItsFixedShape)
{
    // 32 characters are one more than a one-byte string header can announce, so the name is
    // written with 0xD9 and a separate length byte.
    midi_template written_template;
    written_template.template_name = std::string(32, 'x');
    // Fills the first and last of the eight slots, so the six nils between them show that empty
    // slots are written in place. Its buttons are left unset and must come out as a single nil.
    midi_template_page knobs_only;
    knobs_only.knobs[0] = midi_template_knob{knob_mapping{cc{0, 7}, relative{-1}}, "", false,
                                             knob_display_mode::unipolar_int};
    // The encoder does not check ranges: channel 128 is written as given, although decoding a
    // mapping refuses channels above 15. That is why this template is compared as bytes and not
    // read back. The value is there for the first unsigned number that needs two bytes.
    knobs_only.knobs[7] = midi_template_knob{knob_mapping{program_change{128}, relative_offset{-33}}, "", false,
                                             knob_display_mode::unipolar_int};
    midi_template_page empty_buttons;
    // emplace() creates the array with eight empty slots. This is written as eight nils, unlike
    // the nil of the page above that has no buttons at all.
    empty_buttons.buttons.emplace();
    written_template.pages = {knobs_only, empty_buttons};
    written_template.wheel_assignments[symbol("Modulation")] = continuous_mapping{cc{0, 1}, range{-200, 300}};
    written_template.keyboard_assignments.push_back(midi_template_keyzone{127, 0, symbol(), -36, std::nullopt, false,
                                                                          keyzone_priority::plugin});

    // Used for the knobs and the buttons of the second page, as both have eight slots.
    const auto nil_knobs = array({nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
    const auto pages = array({
        map({{"knobs", array({knob_map(map({{"cc", map({{"midi_channel", 0}, {"midi_cc_number", 7}})}}),
                                        map({{"relative", map({{"step", -1}})}})),
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               knob_map(map({{"program_change", map({{"midi_channel", 128u}})}}),
                                        map({{"relative_offset", map({{"step", -33}})}}))})},
             {"buttons", nullptr}}),
        map({{"knobs", nil_knobs}, {"buttons", nil_knobs}}),
    });
    const std::string name(32, 'x');
    // No key is dropped for being empty: unused tables appear as empty maps, plain fields with
    // their default values and an unset preference as nil. The reader depends on this, since an
    // absent key would log a warning.
    const auto expected =
        map({{"template_name", std::string_view(name)},
             {"pages", pages},
             {"wheel_assignments",
              map({{"Modulation",
                    map({{"assignment", map({{"cc", map({{"midi_channel", 0}, {"midi_cc_number", 1}})}})},
                         {"behaviour", map({{"range", map({{"min", -200}, {"max", 300}})}})}})}})},
             {"touchstrip_assignments", map({})},
             {"keyboard_assignments", array({zone_map(127, -36)})},
             {"pedal_assignments", map({})},
             {"color", ""},
             {"image_data", ""},
             {"hide_template_name", false},
             {"midi_output_preference", nullptr}});
    const bytes encoded = template_bytes(written_template);
    EXPECT_EQ(encoded, expected.encoded());

    // The forms the literals above stand for.
    EXPECT_EQ((bytes{encoded.begin(), encoded.begin() + 16}),
              (bytes{0x8A, 0xAD, 't', 'e', 'm', 'p', 'l', 'a', 't', 'e', '_', 'n', 'a', 'm', 'e', 0xD9}));
    // The first sixteen bytes are the map header, the key with its own header, and 0xD9, so index
    // 16 holds the length: 0x20 is 32.
    EXPECT_EQ(encoded[16], 0x20);
    // -32 is the lowest integer with a one-byte form, so -33 needs the marker 0xD0 and a two's
    // complement byte: 256 - 33 = 223, or 0xDF.
    EXPECT_EQ(msgpack_literal(-33).encoded(), (bytes{0xD0, 0xDF}));
    EXPECT_EQ(msgpack_literal(-36).encoded(), (bytes{0xD0, 0xDC}));
    // One byte suffices up to 127; 128 is the first unsigned value that takes the 0xCC marker, and
    // the line below shows the last one without it.
    EXPECT_EQ(msgpack_literal(128u).encoded(), (bytes{0xCC, 0x80}));
    EXPECT_EQ(msgpack_literal(127u).encoded(), (bytes{0x7F}));
}

TEST_F(MidiTemplateCodec, AnEmptyMapGivesTheDefaultTemplateAndTenWarnings)
{
    EXPECT_EQ(read_template(map({})), midi_template{});
    // The warnings follow the order in which the keys are written, and stop at the top level: a
    // missing pages key says nothing about knobs or buttons.
    EXPECT_EQ(log.lines(),
              (lines{missing + "template_name", missing + "pages", missing + "wheel_assignments",
                     missing + "touchstrip_assignments", missing + "keyboard_assignments",
                     missing + "pedal_assignments", missing + "color", missing + "image_data",
                     missing + "hide_template_name", missing + "midi_output_preference"}));
}

TEST_F(MidiTemplateCodec, ReadsAtMost16PagesAndRefusesMoreBeforeReadingAny)
{
    const auto page = map({{"knobs", array({})}, {"buttons", nullptr}});
    const msgpack_literal sixteen =
        array({page, page, page, page, page, page, page, page, page, page, page, page, page, page, page, page});
    // Sixteen is the largest count accepted. The other top-level keys are absent and were logged,
    // so the log is cleared before the next case looks at it.
    EXPECT_EQ(read_template(map({{"pages", sixteen}})).pages.size(), 16u);
    log.clear();

    // Seventeen pages that would each log a missing key if they were read.
    const auto partial = map({{"knobs", array({})}});
    EXPECT_THROW(read_template(map({{"pages", array({partial, partial, partial, partial, partial, partial, partial,
                                                     partial, partial, partial, partial, partial, partial, partial,
                                                     partial, partial, partial})}})),
                 msgpack::type_error);
    // An empty log shows that the count was refused before a page was read, and also before the
    // other missing top-level keys were reported.
    EXPECT_EQ(log.lines(), lines{});
}

TEST_F(MidiTemplateCodec, KnobsAndButtonsFillTheirSlotsInOrder)
{
    const auto knob = map({{"label", "Cutoff"}});
    // Three knob entries for eight slots: nil leaves slot 0 empty, the next two fill slots 1 and
    // 2, and slots 3 to 7 are not mentioned. A nil therefore holds a place, where a short list
    // just ends early.
    const midi_template read = read_template(map({{"pages", array({map({{"knobs", array({nullptr, knob, knob})},
                                                                        {"buttons", array({map({})})}})})}}));
    ASSERT_EQ(read.pages.size(), 1u);
    const midi_template_page& page = read.pages[0];
    EXPECT_FALSE(page.knobs[0]);
    ASSERT_TRUE(page.knobs[1]);
    // The label was the one key sent, so the mapping, the custom flag and the display mode are
    // defaults.
    EXPECT_EQ(*page.knobs[1], (midi_template_knob{knob_mapping{cc{0, 0}, absolute{0, 127}}, "Cutoff", false,
                                                  knob_display_mode::unipolar_int}));
    for (std::size_t k = 3; k < controls_per_page; ++k) {
        EXPECT_FALSE(page.knobs[k]);
    }
    ASSERT_TRUE(page.buttons);
    ASSERT_TRUE((*page.buttons)[0]);
    // The button came from an empty map, so its colour and its cc and toggle mapping are what a
    // button has by default. An empty map gives a real button, whereas nil would give an empty
    // slot.
    EXPECT_EQ((*page.buttons)[0]->color, symbol("White"));
    EXPECT_EQ((*page.buttons)[0]->mapping, (button_mapping{cc{0, 0}, toggle{0, 127}}));

    // Several controls and the template itself log missing keys here, so the test looks for single
    // lines and does not pin the whole log.
    EXPECT_TRUE(log.contains(missing + "mapping"));
    EXPECT_TRUE(log.contains(missing + "custom_label"));
    EXPECT_TRUE(log.contains(missing + "display_mode"));
    EXPECT_TRUE(log.contains(missing + "color"));

    // Nil is a valid value for buttons but not for knobs: a page without knobs sends an empty
    // array.
    EXPECT_THROW(read_template(map({{"pages", array({map({{"knobs", nullptr}})})}})), msgpack::type_error);
    // Nine entries for eight slots are refused even though they are all nil and would fill
    // nothing.
    const auto nine_knobs = array({nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
    EXPECT_THROW(read_template(map({{"pages", array({map({{"knobs", nine_knobs}})})}})), msgpack::type_error);
}

TEST_F(MidiTemplateCodec, APageWithoutButtonsAndOneWithEmptyButtonSlotsStayDistinct)
{
    const midi_template read =
        read_template(map({{"pages", array({map({{"knobs", array({})}, {"buttons", nullptr}}),
                                            map({{"knobs", array({})}, {"buttons", array({})}})})}}));
    ASSERT_EQ(read.pages.size(), 2u);
    EXPECT_FALSE(read.pages[0].buttons);
    ASSERT_TRUE(read.pages[1].buttons);
    // The empty button array gives an array that exists with eight empty slots. Treating it as
    // absent would turn this page into the first one on the next save.
    EXPECT_EQ(*read.pages[1].buttons, (std::array<std::optional<midi_template_button>, controls_per_page>{}));
    EXPECT_EQ(round_trip(read), read);
}

TEST_F(MidiTemplateCodec, KeyZonesAreReadFieldByField)
{
    const auto zones = [](const msgpack_literal& zone) { return map({{"keyboard_assignments", array({zone})}}); };

    // The keys come in another order than the written one, and the colour comes as binary data
    // instead of a string; both are accepted. The missing disable key leaves false.
    const midi_template read =
        read_template(zones(map({{"upper_key", 60}, {"semitones_transpose", -12}, {"velocity_curve", "linear"},
                                 {"priority", "keyzone"}, {"color", bin("Red")}, {"midi_channel", 15}})));
    ASSERT_EQ(read.keyboard_assignments.size(), 1u);
    EXPECT_EQ(read.keyboard_assignments[0], (midi_template_keyzone{60, 15, symbol("Red"), -12, velocity_curve::linear,
                                                                   false, keyzone_priority::keyzone}));

    // The checks below ask whether a line is absent, so warnings from the read above must not
    // remain.
    log.clear();
    // A nil curve and a missing one both decode to no curve. The log tells them apart: nil is a
    // proper value and stays silent, a missing key is reported.
    EXPECT_FALSE(read_template(zones(map({{"velocity_curve", nullptr}}))).keyboard_assignments[0].velocity_curve);
    EXPECT_FALSE(log.contains(missing + "velocity_curve"));
    EXPECT_FALSE(read_template(zones(map({}))).keyboard_assignments[0].velocity_curve);
    EXPECT_TRUE(log.contains(missing + "velocity_curve"));

    // Covers one fault per entry: -129 is below the -128 of a signed byte, 256 above an unsigned
    // one, and -1 is negative where no sign is allowed. Names are matched with their case, a curve
    // has to be a name and not a number, and a zone may not be nil as a knob slot may.
    const msgpack_literal refused[] = {
        map({{"semitones_transpose", -129}}), map({{"upper_key", 256}}), map({{"midi_channel", -1}}),
        map({{"priority", "Keyzone"}}),       map({{"velocity_curve", 3}}), nullptr,
    };
    for (const auto& zone : refused) {
        EXPECT_THROW(read_template(zones(zone)), msgpack::type_error);
    }
}

// The file keeps what a user's template holds, also past the keybed's notes
// and channels and out of the zones' order.
TEST_F(MidiTemplateCodec, KeyZonesKeepEveryByteTheFileAllows)
{
    const auto zones = [](std::initializer_list<msgpack_literal> list) {
        return map({{"keyboard_assignments", array(list)}});
    };
    // The kept lists include keys above 127, two zones with the same key, a falling order, and
    // transpositions at both ends of a signed byte, -128 and 127. Comparing the second read with
    // the first shows that writing does not sort, merge or clamp them.
    for (const auto& kept : {zones({zone_map(40), zone_map(41), zone_map(127)}), zones({zone_map(255)}),
                             zones({zone_map(128)}), zones({zone_map(60), zone_map(60)}),
                             zones({zone_map(60), zone_map(30), zone_map(127)}),
                             zones({zone_map(0, -128), zone_map(1, 127)})}) {
        const midi_template read = read_template(kept);
        EXPECT_EQ(round_trip(read), read);
    }
    // The second zone still has the lower key, 30 after 60, so a reader of this list cannot assume
    // that keys rise.
    EXPECT_EQ(read_template(zones({zone_map(60), zone_map(30)})).keyboard_assignments[1].upper_key, 30);
    // A zone's channel may use the full byte, unlike the channel of a mapping, which stops at 15.
    // Sharing one check between the two would refuse templates that are accepted now.
    EXPECT_EQ(read_template(zones({map({{"midi_channel", 255}})})).keyboard_assignments[0].midi_channel, 255);
}

TEST_F(MidiTemplateCodec, TheOutputPreferenceIsNilOrAName)
{
    // Sends one key and hands back the decoded optional, so a refused value leaves the lambda as
    // an exception.
    const auto preference = [](const msgpack_literal& value) {
        return read_template(map({{"midi_output_preference", value}})).midi_output_preference;
    };
    EXPECT_EQ(preference(nullptr), std::nullopt);
    EXPECT_EQ(preference("dual"), midi_output_preference::dual);
    EXPECT_EQ(preference("din_priority"), midi_output_preference::din_priority);
    // The preference is read by name with its exact case; a number is not taken as an index into
    // the choices.
    EXPECT_THROW(preference(1), msgpack::type_error);
    EXPECT_THROW(preference("Dual"), msgpack::type_error);
}

TEST_F(MidiTemplateCodec, ControlTablesKeepEveryListedControlAndTheLaterOfTwoEntries)
{
    const auto strip = map({{"assignment", map({{"cc", map({{"midi_channel", 0}, {"midi_cc_number", 11}})}})},
                            {"behaviour", map({{"range", map({{"min", 0}, {"max", 127}})}})}});
    // The touch strip is listed twice, first as nil and then with a mapping, and the second entry
    // has to win. The pedal's name comes as binary data and is no familiar control, yet it is
    // kept.
    const midi_template read =
        read_template(map({{"wheel_assignments", map({{"Pitchbend", nullptr}})},
                           {"touchstrip_assignments", map({{"TouchStrip", nullptr}, {"TouchStrip", strip}})},
                           {"pedal_assignments", map({{bin("PedalSomewhere"), nullptr}})}}));

    // A nil entry stays in the table as a key without a mapping. Dropping it would lose the
    // difference between a control listed as empty and one not listed.
    EXPECT_EQ(read.wheel_assignments, (std::map<symbol, std::optional<continuous_mapping>>{{symbol("Pitchbend"), {}}}));
    EXPECT_EQ(read.touchstrip_assignments,
              (std::map<symbol, std::optional<continuous_mapping>>{
                  {symbol("TouchStrip"), continuous_mapping{cc{0, 11}, range{0, 127}}}}));
    EXPECT_EQ(read.pedal_assignments,
              (std::map<symbol, std::optional<pedal_assignment>>{{symbol("PedalSomewhere"), {}}}));

    // Control names must be strings or binary data. In the next case a pedal given as an empty map
    // is refused, because it names no alternative, although nil would be accepted.
    EXPECT_THROW(read_template(map({{"wheel_assignments", map({{1, nullptr}})}})), msgpack::type_error);
    EXPECT_THROW(read_template(map({{"pedal_assignments", map({{"PedalSustain", map({})}})}})), msgpack::type_error);
    EXPECT_THROW(read_template(map({{"wheel_assignments", array({})}})), msgpack::type_error);
}

TEST_F(MidiTemplateCodec, ATemplateWithAValueOutOfRangeIsLeftOutOfItsListAlone)
{
    const auto named = [](const char* name, unsigned upper_key) {
        return map({{"template_name", name}, {"keyboard_assignments", array({zone_map(upper_key)})}});
    };
    // The bad template stands between two good ones, so the test shows that reading goes on after
    // a refusal. 200 is above the MIDI note range but fits the byte, so the third one counts as
    // good.
    const auto unpacked = array({named("First", 60), named("Broken", 256), named("Third", 200)}).unpacked();
    log.clear();

    const auto templates = decode_midi_templates(unpacked.get());

    ASSERT_EQ(templates.size(), 2u);
    EXPECT_EQ(templates[0].template_name, "First");
    // The template that was third is now at index 1: the result has no gap for the refused one, so
    // positions in it no longer match positions in the input.
    EXPECT_EQ(templates[1].template_name, "Third");
    // The number in the warning is the position in the input, counted from zero.
    EXPECT_TRUE(log.contains("warning: decode_midi_templates: template 1 refused, the others are kept"));
    // Decoded by itself the same template throws. Leaving it out and carrying on is done by the
    // list decoder alone.
    EXPECT_THROW(read_template(named("Broken", 256)), msgpack::type_error);
}

TEST_F(MidiTemplateCodec, AListHoldsAtMostTheTemplatesAUserKeeps)
{
    // Builds an array header with a 16-bit count, high byte first, and then one byte 0x80, an
    // empty map, per template. A count of 2 gives 0xDC 0x00 0x02 0x80 0x80. The count must fit in
    // 16 bits, or the header would announce fewer elements than follow.
    const auto unpacked = [](std::size_t count) {
        bytes encoded{0xDC, static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count)};
        encoded.insert(encoded.end(), count, 0x80);
        return msgpack_literal::raw(encoded).unpacked();
    };
    EXPECT_EQ(decode_midi_templates(unpacked(2).get()).size(), 2u);
    log.clear();
    EXPECT_EQ(decode_midi_templates(unpacked(max_midi_templates).get()).size(), max_midi_templates);
    log.clear();
    EXPECT_THROW(decode_midi_templates(unpacked(max_midi_templates + 1).get()), msgpack::type_error);
    // Each empty map that was decoded would have logged its missing keys, so silence means the
    // count was refused before the first template.
    EXPECT_EQ(log.lines(), lines{});

    // A frame of nil bytes stops at the first template.
    bytes nils{0xDC, 0x00, 0xFF};
    nils.insert(nils.end(), 255, 0xC0);
    EXPECT_THROW(decode_midi_templates(msgpack_literal::raw(nils).unpacked().get()), msgpack::type_error);
}

TEST_F(MidiTemplateCodec, ReadsBackWhatItWrites)
{
    midi_template full;
    full.template_name = "Strings";
    midi_template_page page;
    // The ends 10 and 5 are the wrong way round on purpose of coverage: an absolute knob range may
    // be reversed and has to come back that way.
    page.knobs[2] = midi_template_knob{knob_mapping{program_change{3}, absolute{10, 5}}, "Prog", true,
                                       knob_display_mode::gm_volume_db};
    auto& buttons = page.buttons.emplace();
    buttons[5] = midi_template_button{button_mapping{note_on{2, 61, 99}, increment{3, 9, -2, true}}, symbol("Mint"),
                                      "Note", true};
    full.pages = {page, midi_template_page{}};
    full.wheel_assignments[symbol("Pitchbend")] = continuous_mapping{pitch_bend{1}, range{-8192, 8191}};
    // A listed control without a mapping, which must return as an entry and not vanish from the
    // table.
    full.touchstrip_assignments[symbol("TouchStrip")] = std::nullopt;
    // Tip and ring get different assignments and behaviours, so an exchange of the two would make
    // the comparison fail.
    full.pedal_assignments[symbol("PedalAssign1")] =
        pedal_switch_configuration{pedal_switch_options{true}, switch_mapping{cc{0, 64}, trigger{1}},
                                   switch_mapping{program_change{4}, gate{5, 6}}};
    full.keyboard_assignments = {midi_template_keyzone{59, 1, symbol("Red"), 12, velocity_curve::hard2, true,
                                                       keyzone_priority::keyzone},
                                 midi_template_keyzone{}};
    full.color = symbol("Blue");
    // The length is passed because the data contains a zero byte; built from the pointer alone,
    // the string would end after four of its six bytes.
    full.image_data = std::string("\x89PNG\0\x01", 6);
    full.hide_template_name = true;
    full.midi_output_preference = midi_output_preference::usb_priority;

    EXPECT_EQ(round_trip(full), full);
    EXPECT_EQ(round_trip(midi_template{}), midi_template{});
    // No warning in either round trip means that the writer emitted each key the reader looks for,
    // for the full template and the default one alike.
    EXPECT_EQ(log.lines(), lines{});
}

}  // namespace
