/*
 * Checks the mixer records in both directions: msgpack input is built from literals, converted and
 * compared with whole records, and records are packed and compared byte by byte. Most conversions
 * run with and without a symbol registry, because that choice decides whether ids are accepted and
 * whether fixed counts are exact. The fixture captures the log, so tests can also require an exact
 * list of warnings, or none. The update functions are tested directly on a data record, without
 * msgpack.
 */
#include "models/mixer/mixer_records.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "models/testing/registry_builder.hpp"
#include "models/testing/written.hpp"

#include "base/testing/log_capture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vq::odr::models::testing;
using namespace vq::odr::models;
using vq::msgpack_support::symbol_registry;
using lines = std::vector<std::string>;

// Start of the warning for an absent key; a test appends the key's name to get the full line.
const std::string missing = "warning: match_dictionary_elements: expected key missing: ";

// Runs one convert function on a literal. The unpacked value stays in a local so that it outlives
// the call, and the result is returned by value, independent of it.
template <typename Reader>
auto read(Reader reader, const msgpack_literal& input, const symbol_registry* registry = nullptr)
{
    const auto unpacked = input.unpacked();
    return reader(unpacked.get(), registry);
}

// A track's fifteen keys in the order given, with these values.
const std::vector<std::pair<const char*, msgpack_literal>> track_entries{
    {"arm", true},          {"automation", false},   {"color", "#FF0000"}, {"meter", array({0.5, 1})},
    {"mute", false},        {"mute_by_solo", true},  {"name", "Drums"},    {"pan", -0.25},
    {"pan_label", "L25"},   {"selected", true},      {"short_name", "Dr"}, {"solo", false},
    {"type", "audio"},      {"volume", 1},           {"volume_label", "0 dB"},
};

// Builds a track map by hand so that key order and key form can vary. The header byte is 0x80 with
// the entry count in its low four bits, here 0x8f for 15, the most this form can hold: a sixteenth
// entry would turn it into 0x90, an array header.
msgpack_literal track_map(bool reversed, const symbol_registry* ids = nullptr)
{
    // A copy, so reversing leaves the shared list in order for the other tests.
    auto entries = track_entries;
    if (reversed) {
        std::reverse(entries.begin(), entries.end());
    }
    std::vector<std::uint8_t> encoded{static_cast<std::uint8_t>(0x80 | entries.size())};
    for (const auto& [key, value] : entries) {
        // no_id covers both having no registry and a key the registry lacks; either way the key is
        // written as text. One map can therefore mix ids and names.
        const std::uint16_t id = ids != nullptr ? ids->id_of(vq::symbol(key)) : symbol_registry::no_id;
        const auto key_bytes = id != symbol_registry::no_id ? msgpack_literal(id).encoded() : msgpack_literal(key).encoded();
        encoded.insert(encoded.end(), key_bytes.begin(), key_bytes.end());
        encoded.insert(encoded.end(), value.encoded().begin(), value.encoded().end());
    }
    return msgpack_literal::raw(encoded);
}

// The record that track_entries must convert to. Fields not set here are false in the entries too,
// and the numbers are exact in binary, so comparing with == is reliable.
mixer_track drums()
{
    mixer_track track;
    track.name = "Drums";
    track.short_name = "Dr";
    track.color = "#FF0000";
    track.meter = {0.5F, 1.0F};
    track.volume = 1.0F;
    track.volume_label = "0 dB";
    track.pan = -0.25F;
    track.pan_label = "L25";
    track.arm = true;
    track.mute_by_solo = true;
    track.selected = true;
    track.type = track_type::audio;
    return track;
}

// An array of equal, complete slots. The count sits in the low four bits of the header, 0x97 for
// seven, so it must stay at 15 or below.
msgpack_literal slots(int count)
{
    std::vector<std::uint8_t> encoded{static_cast<std::uint8_t>(0x90 | count)};
    for (int i = 0; i < count; ++i) {
        const auto slot = map({{"name", "Cutoff"}, {"value", 0.5}, {"display_value", "50"},
                               {"display_type", "bipolar_knob"}, {"section_name", "Filter"}});
        encoded.insert(encoded.end(), slot.encoded().begin(), slot.encoded().end());
    }
    return msgpack_literal::raw(encoded);
}

class MixerRecords : public ::testing::Test {
protected:
    // Built anew for each test, so no test sees another's lines.
    vq::testing::log_capture log;
};

TEST_F(MixerRecords, ATrackReadsTheSameInAnyKeyOrderAndWithIds)
{
    // Only eight of the fifteen keys have ids, so the map read with this registry carries both
    // kinds of key.
    const auto registry = registry_of({"name", "type", "volume", "meter", "arm", "pan", "solo", "color"});

    EXPECT_EQ(read(convert_mixer_track, track_map(false)), drums());
    EXPECT_EQ(read(convert_mixer_track, track_map(true)), drums());
    EXPECT_EQ(read(convert_mixer_track, track_map(true, registry.get()), registry.get()), drums());
    EXPECT_EQ(log.lines(), lines{});

    // One key of fifteen is present: the other fourteen each log a line, and the type keeps its
    // default.
    EXPECT_EQ(read(convert_mixer_track, map({{"name", "Bus"}})).type, track_type::empty);
    EXPECT_EQ(log.lines().size(), 14u);
}

TEST_F(MixerRecords, RefusesWrongKindsAndOutOfRangeNumbers)
{
    // Each input goes through the conversion of the whole page, so an error inside a nested track
    // or slot has to reach the caller. 2147483648 is one more than an int32 can hold, and "Audio"
    // differs from the accepted "audio" only in case.
    const std::vector<std::pair<std::string, msgpack_literal>> refused{
        {"arm as integer", map({{"track_infos", array({map({{"arm", 1}})})}})},
        {"capital track type", map({{"track_infos", array({map({{"type", "Audio"}})})}})},
        {"focused track 2^31", map({{"focused_track", 2147483648ll}})},
        {"three meter levels", map({{"track_infos", array({map({{"meter", array({0, 0, 0})}})})}})},
        {"nine slots", map({{"selected_track_parameters", slots(9)}})},
        {"unknown display type", map({{"selected_track_parameters", array({map({{"display_type", "knob"}})})}})},
    };
    for (const auto& [what, input] : refused) {
        EXPECT_THROW(read(convert_mixer_model_track_data, input), msgpack::type_error) << what;
    }
}

TEST_F(MixerRecords, FixedCountsAreExactOnlyWithARegistry)
{
    // None of the slot or meter keys below are in this registry; passing one at all is what makes
    // the counts strict.
    const auto registry = registry_of({"selected_track_parameters"});

    const auto seven = read(convert_selected_track_parameters, slots(7));
    // Index 6 is the last slot sent and index 7 the first left at its default.
    EXPECT_EQ(seven[6].display_type, display_type::bipolar_knob);
    EXPECT_EQ(seven[7], selected_track_parameter{});
    EXPECT_THROW(read(convert_selected_track_parameters, slots(7), registry.get()), msgpack::type_error);
    EXPECT_EQ(read(convert_selected_track_parameters, slots(8), registry.get())[7].name, "Cutoff");

    const auto one_level = map({{"meter", array({0.75})}});
    EXPECT_EQ(read(convert_mixer_track, one_level).meter, (track_meter{0.75F, 0.0F}));
    EXPECT_THROW(read(convert_mixer_track, one_level, registry.get()), msgpack::type_error);
    // The number of pairs is free, but each pair has two levels: without a registry an empty pair
    // becomes two zeros, with one it is refused.
    EXPECT_EQ(read(convert_mixer_meters, array({array({0.25, 0.5}), array({})})),
              (mixer_meters{{0.25F, 0.5F}, {0.0F, 0.0F}}));
    EXPECT_THROW(read(convert_mixer_meters, array({array({})}), registry.get()), msgpack::type_error);
}

TEST_F(MixerRecords, AMissingPresetNameWarnsOnce)
{
    // The track and all eight slots are complete, so the absent preset name is the only possible
    // cause of a warning. A focused track of -1 is read as sent.
    const auto data = read(convert_mixer_model_track_data,
                           map({{"focused_track", -1}, {"track_infos", array({track_map(false)})},
                                {"selected_track_parameters", slots(8)}, {"current_parameter_page", 2},
                                {"number_of_parameter_pages", 3}}));
    EXPECT_EQ(data.focused_track, -1);
    EXPECT_EQ(data.track_infos, std::vector<mixer_track>{drums()});
    EXPECT_EQ(data.number_of_parameter_pages, 3);
    EXPECT_EQ(data.plugin_preset_name, "");
    EXPECT_EQ(log.lines(), lines{missing + "plugin_preset_name"});
}

TEST_F(MixerRecords, PropertyUpdatesReadTheirFieldsType)
{
    // Ids follow the order of this list: 0 is the property name, 1 the text "Init" and 2 "volume".
    const auto registry = registry_of({"plugin_preset_name", "Init", "volume"});
    // The name is converted first, because the property it yields decides how the value is read.
    const auto update = [&](const msgpack_literal& name, const msgpack_literal& value, const symbol_registry* ids) {
        const auto name_object = name.unpacked();
        const auto value_object = value.unpacked();
        return convert_mixer_track_data_property_value(
            value_object.get(), convert_mixer_track_data_property(name_object.get(), ids), ids);
    };
    // Variants are equal only when they hold the same alternative, so these checks cover the type
    // as well as the value.
    EXPECT_EQ(update("focused_track", 4, nullptr), mixer_track_data_property_value(std::int32_t{4}));
    EXPECT_EQ(update(0, 1, registry.get()), mixer_track_data_property_value(std::string("Init")));
    // The same integer that was a text id above is refused once there is no registry to look it up
    // in.
    EXPECT_THROW(update("plugin_preset_name", 1, nullptr), msgpack::type_error);
    EXPECT_THROW(update("track_infos", map({}), nullptr), msgpack::type_error);

    const auto track_value = [&](track_info_property property, const msgpack_literal& value) {
        const auto value_object = value.unpacked();
        return convert_track_info_property_value(value_object.get(), property, nullptr);
    };
    // An integer on the wire is accepted for a float field and arrives as a float.
    EXPECT_EQ(track_value(track_info_property::volume, 1), track_info_property_value(1.0F));
    EXPECT_EQ(track_value(track_info_property::meter, array({0.5})), track_info_property_value(track_meter{0.5F, 0}));
    EXPECT_EQ(track_value(track_info_property::type, "returnBus"), track_info_property_value(track_type::return_bus));
    EXPECT_THROW(track_value(track_info_property::solo, "true"), msgpack::type_error);
    const auto property = read(convert_track_info_property, 2, registry.get());
    EXPECT_EQ(property, track_info_property::volume);
}

TEST_F(MixerRecords, UpdatesAndMetersNeverReachPastTheTracks)
{
    mixer_model_track_data data;
    data.track_infos = {drums(), drums()};
    const auto before = data;

    // With two tracks the valid indexes are 0 and 1, so 2 is the first one past the end. The third
    // call has a good index and fails on its value alone.
    EXPECT_FALSE(apply_track_property(data, 2, track_info_property::mute, true));
    EXPECT_FALSE(apply_track_property(data, -1, track_info_property::mute, true));
    EXPECT_FALSE(apply_track_property(data, 0, track_info_property::mute, std::string("yes")));
    EXPECT_FALSE(apply_mixer_property(data, mixer_track_data_property::focused_track, std::string("x")));
    EXPECT_EQ(data, before);
    EXPECT_EQ(log.lines(), (lines{"warning: apply_track_property: no track 2 of 2; mixer unchanged",
                                  "warning: apply_track_property: no track -1 of 2; mixer unchanged",
                                  "warning: apply_track_property: value does not fit property mute; mixer unchanged",
                                  "warning: apply_mixer_property: value does not fit property focused_track; "
                                  "mixer unchanged"}));
    // Emptied so that the last check also proves that the two successful updates below log
    // nothing.
    log.clear();

    EXPECT_TRUE(apply_track_property(data, 1, track_info_property::name, std::string("Bass")));
    EXPECT_TRUE(apply_mixer_property(data, mixer_track_data_property::current_parameter_page, std::int32_t{5}));
    EXPECT_EQ(data.track_infos[1].name, "Bass");
    EXPECT_EQ(data.current_parameter_page, 5);

    // Three pairs for two tracks: the third is dropped. The single pair in the next call reaches
    // track 0 only, and track 1 keeps 0.3 and 0.4.
    apply_meters(data, {{0.1F, 0.2F}, {0.3F, 0.4F}, {0.5F, 0.6F}});
    EXPECT_EQ(data.track_infos[1].meter, (track_meter{0.3F, 0.4F}));
    apply_meters(data, {{0.7F, 0.8F}});
    EXPECT_EQ(data.track_infos[0].meter, (track_meter{0.7F, 0.8F}));
    EXPECT_EQ(data.track_infos[1].meter, (track_meter{0.3F, 0.4F}));
    EXPECT_EQ(log.lines(), (lines{"warning: apply_meters: 3 meters for 2 tracks",
                                  "warning: apply_meters: 1 meters for 2 tracks"}));
}

TEST_F(MixerRecords, WritesTracksAsFifteenKeysInPropertyOrder)
{
    mixer_track track = drums();
    track.volume = 0.5F;
    track.meter = {0.5F, 1.0F};
    // Bytes are compared, so here the key order counts, unlike when reading, and so does the
    // width: floats must go out as 32-bit values.
    EXPECT_EQ(written([&](auto& p) { pack_track_infos(p, nullptr, {track}); }),
              array({map({{"arm", true}, {"automation", false}, {"color", "#FF0000"},
                          {"meter", array({float32(0.5F), float32(1.0F)})}, {"mute", false},
                          {"mute_by_solo", true}, {"name", "Drums"}, {"pan", float32(-0.25F)}, {"pan_label", "L25"},
                          {"selected", true}, {"short_name", "Dr"}, {"solo", false}, {"type", "audio"},
                          {"volume", float32(0.5F)}, {"volume_label", "0 dB"}})})
                  .encoded());

    // focused_track gets id 0 and track_infos id 1; the other keys have no id and are written as
    // text.
    const auto registry = registry_of({"focused_track", "track_infos"});
    const mixer_model_track_data empty;
    const bytes out = written(
        [&](vq::odr::codec::record_packer& p) { pack_mixer_model_track_data(p, registry.get(), empty); });
    const bytes slot = map({{"name", ""}, {"value", float32(0)}, {"display_value", ""},
                            {"display_type", "unipolar_knob"}, {"section_name", ""}})
                           .encoded();
    // A map of six entries (0x86), then id 0 with value 0, then id 1 with an empty array (0x90).
    bytes expected{0x86, 0x00, 0x00, 0x01, 0x90};
    const auto key = msgpack_literal("selected_track_parameters").encoded();
    expected.insert(expected.end(), key.begin(), key.end());
    // Header of an array of eight: default data still writes every slot.
    expected.push_back(0x98);
    for (int i = 0; i < 8; ++i) {
        expected.insert(expected.end(), slot.begin(), slot.end());
    }
    // Compares the output up to the end of the slots. The min keeps the iterator in range if the
    // output is shorter, and the differing lengths then fail the check.
    EXPECT_EQ(bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(std::min(out.size(), expected.size()))),
              expected);
}

}  // namespace
