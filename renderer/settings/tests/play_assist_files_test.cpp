/*
 * Checks how the Play Assist record and the global focus are packed to msgpack and loaded again
 * from the registry folder. A test either packs a record and looks at its bytes, or builds a small
 * msgpack value, writes it as a registry file and calls the loader. The result is judged by the
 * loaded record and by the captured log together, as a refused file still leaves a usable record.
 * The log keeps growing over the loads of one test, so a check for a line covers everything since
 * the last log.clear().
 */
#include "settings/play_assist_files.hpp"
#include "settings/tests/settings_file_fixture.hpp"

#include "base/testing/log_capture.hpp"
#include "models/testing/written.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace vq::odr::renderer;
using namespace vq::odr::renderer::testing;
using namespace vq::odr::models;
using vq::odr::models::testing::array;
using vq::odr::models::testing::float32;
using vq::odr::models::testing::map;

constexpr std::string_view data_file = "PlayAssistData.msgpack";
constexpr std::string_view focus_file = "GlobalPlayAssistModelData.msgpack";
const std::string cannot_load = "error: DeviceSettings: cannot load Play Assist engine data";
const std::string cannot_load_focus = "error: DeviceSettings: cannot load Global Play Assist Model data";

// Runs the codec against a packer and returns the bytes, so the tests compare what would stand in
// the file.
bytes packed(const fluxplay_engine_model_data& data)
{
    return vq::odr::models::testing::written([&](auto& packer) { pack_play_assist_data(packer, data); });
}

// The initial record as loading leaves it.
fluxplay_engine_model_data loaded_initial()
{
    fluxplay_engine_model_data data;
    // The expectations start from group 4 and not from a plain default record, because loading
    // leaves 4 there also when the file is absent or refused.
    data.midi_configuration.input_note_group = 4;
    return data;
}

// Finds `part` as one unbroken run anywhere in `whole`. A key followed by its value is thus
// matched together, but the match does not tell which map it lies in.
bool contains(const bytes& whole, const bytes& part)
{
    return std::search(whole.begin(), whole.end(), part.begin(), part.end()) != whole.end();
}

class PlayAssistFiles : public ::testing::Test {
protected:
    // Clears files left from before, so that a test which writes nothing meets an absent file.
    void SetUp() override { remove_registry_files(); }

    // Overwrites the data file and loads it into a fresh default record, so loads in one test do
    // not build on each other. The log is not cleared here.
    fluxplay_engine_model_data load(const bytes& file)
    {
        write_registry_file(data_file, file);
        fluxplay_engine_model_data data;
        load_play_assist_data(data);
        return data;
    }
    // A file of the initial record with one part's map replaced.
    fluxplay_engine_model_data load_part(const std::string& part, const msgpack_literal& value)
    {
        // The file holds this one key: the other parts are missing from it, not written with their
        // initial values.
        return load(map_of({{part, value}}).encoded());
    }

    vq::testing::log_capture log;
};

TEST_F(PlayAssistFiles, TheWriterKeepsTheKeyOrderAndTheShortestFormsAndReadsBack)
{
    fluxplay_engine_model_data data;
    data.scale_model.scale = vq::odr::renderer::jazz_scale{1};
    // The numbers are picked for their encodings: -8 fits a single byte, 200 needs an unsigned
    // 8-bit form and -100 a signed one.
    data.scale_model.position = -8;
    data.arpeggiator_model.shortcuts[1].sequence_number = 200;
    data.arpeggiator_model.shortcuts[2].offset = -100;
    data.arpeggiator_model.shortcuts[3].swing = 0.25F;
    data.arpeggiator_model.current_shortcut = 3;
    data.midi_configuration.destination_group = 15;
    // Differs from 120 so that the test can show the tempo getting lost: it is not written, and
    // loading gives 120.
    data.midi_configuration.tempo = 90.0F;
    data.fluxplay_focus = fluxplay_focus_kind::scale;
    const bytes file = packed(data);

    // 0x84 opens a map of four entries, 0xAB a text of eleven characters and 0x89 the nested map
    // of nine entries. Adding or dropping an entry in either map changes these bytes.
    EXPECT_EQ(bytes(file.begin(), file.begin() + 14),
              (bytes{0x84, 0xAB, 's', 'c', 'a', 'l', 'e', '_', 'm', 'o', 'd', 'e', 'l', 0x89}));
    const bytes scale{0xA5, 's', 'c', 'a', 'l', 'e', 0x81, 0xA4, 'j', 'a', 'z', 'z', 0xA7, 'a', 'l', 't', 'e', 'r', 'e', 'd'};
    EXPECT_TRUE(contains(file, scale));
    // The position is itself a map of two entries whose first key is again "position"; 0xF8 is -8
    // in one byte.
    EXPECT_TRUE(contains(file, {0xA8, 'p', 'o', 's', 'i', 't', 'i', 'o', 'n', 0x82, 0xA8, 'p', 'o', 's', 'i', 't', 'i',
                                'o', 'n', 0xF8}));
    // 0x94 announces the four shortcuts and 0x8D the thirteen entries of the first. That one was
    // left untouched, so it shows the initial rate, eighth, and a swing of zero as a float 32
    // (0xCA).
    EXPECT_TRUE(contains(file, {0xA9, 's', 'h', 'o', 'r', 't', 'c', 'u', 't', 's', 0x94, 0x8D, 0xA4, 'r', 'a', 't', 'e',
                                0xA6, 'e', 'i', 'g', 'h', 't', 'h', 0xA5, 's', 'w', 'i', 'n', 'g', 0xCA, 0, 0, 0, 0}));
    // A shortcut without a sequence number writes nil (0xC0); the key is not left out.
    EXPECT_TRUE(contains(file, {0xAF, 's', 'e', 'q', 'u', 'e', 'n', 'c', 'e', '_', 'n', 'u', 'm', 'b', 'e', 'r', 0xC0}));
    EXPECT_TRUE(contains(file, {0xAF, 's', 'e', 'q', 'u', 'e', 'n', 'c', 'e', '_', 'n', 'u', 'm', 'b', 'e', 'r', 0xCC, 200}));
    // -100 lies below -32, the lowest one-byte value, so it takes 0xD0 and a two's complement
    // byte: 256 - 100 = 156 = 0x9C.
    EXPECT_TRUE(contains(file, {0xA6, 'o', 'f', 'f', 's', 'e', 't', 0xD0, 0x9C}));
    EXPECT_TRUE(contains(file, {0xB2, 'm', 'i', 'd', 'i', '_', 'c', 'o', 'n', 'f', 'i', 'g', 'u', 'r', 'a', 't', 'i', 'o',
                                'n', 0x84}));
    const bytes focus{0xAE, 'f', 'l', 'u', 'x', 'p', 'l', 'a', 'y', '_', 'f', 'o', 'c', 'u', 's', 0xA5, 's', 'c', 'a', 'l', 'e'};
    // Compared from the back, which requires the focus to be the last entry of the file.
    EXPECT_TRUE(std::equal(focus.rbegin(), focus.rend(), file.rbegin()));
    // The length byte in front keeps these two searches from matching inside longer keys.
    EXPECT_FALSE(contains(file, {0xA4, 'p', 'a', 'g', 'e'}));
    EXPECT_FALSE(contains(file, {0xA5, 't', 'e', 'm', 'p', 'o'}));

    // The round trip does not give back the same record: the tempo of 90 returns as 120, and the
    // input group is expected to be 4.
    fluxplay_engine_model_data expected = data;
    expected.midi_configuration.input_note_group = 4;
    expected.midi_configuration.tempo = 120.0F;
    EXPECT_EQ(load(file), expected);
    EXPECT_EQ(load(packed(fluxplay_engine_model_data{})), loaded_initial());
    EXPECT_EQ(log.lines(), std::vector<std::string>{});
}

// The single key of the scale map names the bank and its value the scale in that bank. The same
// text can therefore mean different indexes: "altered" is 1 in jazz but 11 in main.
TEST_F(PlayAssistFiles, AScaleIsNamedByItsBank)
{
    const auto scale_of = [&](const msgpack_literal& scale) {
        return load_part("scale_model", map({{"scale", scale}})).scale_model.scale;
    };
    EXPECT_EQ(scale_of(map({{"jazz", "altered"}})), scale_selection(jazz_scale{1}));
    EXPECT_EQ(scale_of(map({{"main", "altered"}})), scale_selection(main_scale{11}));
    EXPECT_EQ(scale_of(map({{"minor", "penta3"}})), scale_selection(minor_scale{14}));
    // One check serves the three loads above, as the log was not cleared between them.
    EXPECT_FALSE(log.contains(cannot_load));

    // Names are matched with their case, and the map must name one bank: two banks, none, or a
    // bare text instead of a map are refused.
    for (const auto& refused : {map({{"jazz", "Altered"}}), map({{"Jazz", "altered"}}),
                                map({{"main", "major"}, {"jazz", "altered"}}), map({}), msgpack_literal("major")}) {
        // Without this, the line logged for the previous value would satisfy the check below.
        log.clear();
        EXPECT_EQ(scale_of(refused), scale_selection{});
        EXPECT_TRUE(log.contains(cannot_load));
    }
}

TEST_F(PlayAssistFiles, ShortcutsTheFileLacksGetTheLoadersDefaultsAndMissingShortcutsTheInitialOnes)
{
    // Once the array is present, an empty map and a slot past its end both come out as quarter.
    // Slot 1 is the empty map here, slots 2 and 3 are past the two elements.
    const auto two = load_part("arpeggiator_model", map({{"shortcuts", array({map({{"rate", "whole"}}), map({})})}}));
    EXPECT_EQ(two.arpeggiator_model.shortcuts[0], shortcut_with_rate(arpeggiator_rate::whole));
    EXPECT_EQ(two.arpeggiator_model.shortcuts[1], shortcut_with_rate(arpeggiator_rate::quarter));
    EXPECT_EQ(two.arpeggiator_model.shortcuts[2], shortcut_with_rate(arpeggiator_rate::quarter));
    EXPECT_EQ(two.arpeggiator_model.shortcuts[3], shortcut_with_rate(arpeggiator_rate::quarter));

    // Without the "shortcuts" key the record's own shortcuts stay as they were, while "hold" from
    // the same map is taken.
    const auto none = load_part("arpeggiator_model", map({{"hold", true}}));
    EXPECT_TRUE(none.arpeggiator_model.hold);
    EXPECT_EQ(none.arpeggiator_model.shortcuts, arpeggiator_model_data{}.shortcuts);

    // Five shortcuts are one more than the record has slots. The whole part is then refused; the
    // first four are not kept.
    const msgpack_literal shortcut = map({});
    EXPECT_EQ(load_part("arpeggiator_model", map({{"shortcuts", array({shortcut, shortcut, shortcut, shortcut, shortcut})}})),
              loaded_initial());
    EXPECT_TRUE(log.contains(cannot_load));
}

TEST_F(PlayAssistFiles, ShortcutValuesKeepTheirTypesAndRanges)
{
    // Loads one shortcut into slot 0 and returns it. The log is cleared first, so a later check
    // sees the latest load alone.
    const auto read = [&](const msgpack_literal& shortcut) {
        log.clear();
        return load_part("arpeggiator_model", map({{"shortcuts", array({shortcut})}})).arpeggiator_model.shortcuts[0];
    };
    // Nil is a valid value here and reads back as no sequence number.
    EXPECT_EQ(read(map({{"sequence_number", nullptr}})).sequence_number, std::nullopt);
    EXPECT_EQ(read(map({{"sequence_number", 3}})).sequence_number, 3);
    // Float fields accept an integer: a swing of 1 is read as 1.0.
    EXPECT_EQ(read(map({{"swing", 1}, {"gate", 0.5}, {"dynamic", float32(0.75F)}})).swing, 1.0F);
    EXPECT_EQ(read(map({{"gate", 0.5}})).gate, 0.5F);
    EXPECT_EQ(read(map({{"offset", -5}})).offset, -5);
    // These are the two ends of the signed 8-bit range; one step further, -129 or 128, is refused
    // below.
    EXPECT_EQ(read(map({{"min_key", -128}, {"max_key", 127}})).min_key, -128);
    EXPECT_EQ(read(map({{"octaves", 8}, {"repeat", 8}})).octaves, 8);
    EXPECT_FALSE(log.contains(cannot_load));

    for (const auto& refused :
         {map({{"sequence_number", -1}}), map({{"offset", 200}}), map({{"max_key", 128}}), map({{"min_key", -129}}),
          map({{"octaves", 0}}), map({{"octaves", 9}}), map({{"repeat", 0}}), map({{"retrigger", 256}}),
          map({{"rate", "Quarter"}}), map({{"swing", "0"}})}) {
        // The rate tells a refusal from a read: a refused value leaves the initial shortcut with
        // eighth, whereas a shortcut that is read but names no rate gets quarter.
        EXPECT_EQ(read(refused), shortcut_with_rate(arpeggiator_rate::eighth));
        EXPECT_TRUE(log.contains(cannot_load));
    }
}

TEST_F(PlayAssistFiles, IndexesAreRangeChecked)
{
    // 3 is the last of the four slots, which makes 4 the first index to be refused.
    EXPECT_EQ(load_part("arpeggiator_model", map({{"current_shortcut", 3}})).arpeggiator_model.current_shortcut, 3);
    EXPECT_EQ(load_part("scale_model", map({{"position", map({{"position", -8}, {"auto_position", true}})}}))
                  .scale_model.position,
              -8);
    EXPECT_FALSE(log.contains(cannot_load));

    EXPECT_EQ(load_part("arpeggiator_model", map({{"current_shortcut", 4}})), loaded_initial());
    EXPECT_TRUE(log.contains(cannot_load));
    log.clear();
    EXPECT_EQ(load_part("scale_model", map({{"position", map({{"position", 9}})}})), loaded_initial());
    EXPECT_TRUE(log.contains(cannot_load));
}

// A group is the four-bit field of a MIDI packet: 16 and above are refused
// like the other values out of range, and the destination stays as it was.
TEST_F(PlayAssistFiles, GroupsAreRangeChecked)
{
    log.clear();
    const auto accepted = load_part("midi_configuration", map({{"destination_group", 15}, {"send_midi_clock", true}}));
    EXPECT_EQ(accepted.midi_configuration.destination_group, 15);
    EXPECT_TRUE(accepted.midi_configuration.send_midi_clock);
    EXPECT_FALSE(log.contains(cannot_load));

    for (const char* key : {"input_note_group", "destination_group"}) {
        // 16 is the first value that needs a fifth bit. 255 still fits a byte, so refusing it
        // takes a range check and not just a check of the width.
        for (const int group : {16, 255}) {
            log.clear();
            // The clock flag is valid but is lost with the bad group: the part is taken as a whole
            // or not at all.
            EXPECT_EQ(load_part("midi_configuration", map({{key, group}, {"send_midi_clock", true}})),
                      loaded_initial())
                << key << " " << group;
            EXPECT_TRUE(log.contains(cannot_load)) << key << " " << group;
        }
    }
}

TEST_F(PlayAssistFiles, ABrokenPartAfterAGoodOneKeepsTheGoodOne)
{
    // The middle part is broken, as its "enabled" is an integer and not a boolean. What was read
    // before it stays, while the focus named after it is not taken over.
    const auto data = load(map_of({{"arpeggiator_model", map({{"enabled", true}})},
                                   {"scale_model", map({{"enabled", 1}})},
                                   {"fluxplay_focus", "scale"}})
                               .encoded());

    fluxplay_engine_model_data expected = loaded_initial();
    expected.arpeggiator_model.enabled = true;
    EXPECT_EQ(data, expected);
    EXPECT_TRUE(log.contains(cannot_load));
}

TEST_F(PlayAssistFiles, MissingEmptyCutOrForeignFilesLeaveTheInitialRecordWithInputGroup4)
{
    fluxplay_engine_model_data data;
    // Called directly because load() would first write a file.
    load_play_assist_data(data);
    EXPECT_EQ(data, loaded_initial());
    // An absent file is logged as information; a file that is there but cannot be read is an
    // error.
    EXPECT_TRUE(log.contains("info: DeviceSettings: Play Assist engine data not found: '"));

    const bytes whole = packed(fluxplay_engine_model_data{});
    // In turn: an empty file, a file without its last byte, an array where a map is expected, and
    // a map header announcing 4294967295 entries with none following.
    for (const bytes& broken : {bytes{}, bytes(whole.begin(), whole.end() - 1), array({1}).encoded(),
                                bytes{0xDF, 0xFF, 0xFF, 0xFF, 0xFF}}) {
        log.clear();
        EXPECT_EQ(load(broken), loaded_initial());
        EXPECT_TRUE(log.contains(cannot_load));
    }
}

TEST_F(PlayAssistFiles, TheGlobalFocusFileHoldsOneOfTwoNames)
{
    // The file is a bare text with no map around it: 0xA8 announces the eight characters of
    // "external".
    EXPECT_EQ(vq::odr::models::testing::written(
                  [](auto& packer) { pack_global_play_assist_focus(packer, play_assist_focus::external); }),
              (bytes{0xA8, 'e', 'x', 't', 'e', 'r', 'n', 'a', 'l'}));

    // Loads `file`, or no file for nullopt, into a fresh record. It also checks on each call that
    // the file sets the preferred focus and leaves the active one at onboard.
    const auto load_focus = [&](const std::optional<bytes>& file) {
        // Removes what an earlier call wrote, so that nullopt really means an absent file.
        remove_registry_files();
        if (file) {
            write_registry_file(focus_file, *file);
        }
        log.clear();
        global_play_assist_data data;
        load_global_play_assist_focus(data);
        EXPECT_EQ(data.active_focus, play_assist_focus::onboard);
        return data.preferred_focus;
    };
    EXPECT_EQ(load_focus(msgpack_literal("onboard").encoded()), play_assist_focus::onboard);
    EXPECT_EQ(load_focus(msgpack_literal("external").encoded()), play_assist_focus::external);
    // External is also what an absent or refused file gives, so the onboard case above is the one
    // that shows the file being read.
    EXPECT_EQ(load_focus(std::nullopt), play_assist_focus::external);
    EXPECT_TRUE(log.contains("info: DeviceSettings: Global Play Assist Model data not found: '"));

    // Refused are a different case, an integer, an empty file and a text that announces seven
    // characters but carries three.
    for (const bytes& refused : {msgpack_literal("Onboard").encoded(), msgpack_literal(0).encoded(), bytes{},
                                 bytes{0xA7, 'o', 'n', 'b'}}) {
        EXPECT_EQ(load_focus(refused), play_assist_focus::external);
        EXPECT_TRUE(log.contains(cannot_load_focus));
    }
}

}  // namespace
