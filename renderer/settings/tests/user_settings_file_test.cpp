/*
 * Checks what load_user_settings() makes of the user data file: the record, the log lines and the
 * files left behind. A typical test takes the factory record as map entries, alters a key or two,
 * writes the result and compares the loaded record with the same change made in memory. A failed
 * load gives the factory defaults, a refused template leaves the others, and in both cases the
 * contents are also kept in a second file ending in ".bad". The settings file itself stays as it
 * was.
 */
#include "settings/tests/settings_file_fixture.hpp"
#include "settings/user_settings_file.hpp"

#include "base/testing/log_capture.hpp"
#include "models/testing/written.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace vq::odr::renderer;
using namespace vq::odr::renderer::testing;
using namespace vq::odr::pmx::settings;
using namespace std::chrono_literals;
using vq::odr::models::testing::map;
using vq::odr::models::testing::array;
using vq::odr::models::testing::float32;

constexpr std::string_view file_name = "UserData.msgpack";
const std::string cannot_load = "error: DeviceSettings: cannot load user data";
// Logged when the contents decode but the record does not hold together, for example when the
// active template is not in the list. The line above stands for contents that do not decode or
// have the wrong type.
const std::string corrupt = "error: DeviceSettings:loadSettings: user data corrupt, restoring default";
// The key's name follows this text. One missing key is a warning and does not make the load fail.
const std::string missing = "warning: match_dictionary_elements: expected key missing: ";
const std::string unexpected = "warning: match_dictionary_elements: unexpected key found: ";

bytes encoded(const std::vector<map_entry>& entries)
{
    return map_of(entries).encoded();
}

// The entries of the factory record, as a file holds them.
std::vector<map_entry> factory_entries()
{
    return settings_entries(make_default_settings_model_data());
}

// A template of `pages` empty pages and `zones` zones on `channel`.
msgpack_literal template_map(const char* name, std::size_t pages, std::size_t zones, int channel = 0)
{
    // The pages only have to be countable, so the knobs and buttons are all null.
    const msgpack_literal page = map({{"knobs", array({nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                       nullptr})},
                                      {"buttons", nullptr}});
    std::vector<msgpack_literal> zone_list;
    for (std::size_t i = 0; i < zones; ++i) {
        // The upper keys count up from 0, so the order of the zones can be checked as well as
        // their number. A channel of 256 does not fit a byte and gets the template refused.
        zone_list.push_back(map({{"upper_key", static_cast<int>(i)}, {"midi_channel", channel}}));
    }
    return map_of({{"template_name", name},
                   {"pages", array_of(std::vector<msgpack_literal>(pages, page))},
                   {"keyboard_assignments", array_of(zone_list)}});
}

// A template named "Big", active.
std::vector<map_entry> big_template(std::size_t pages, std::size_t zones)
{
    // The list and the active name have to change together, because an active template missing
    // from the list makes the whole record corrupt.
    return with(with(factory_entries(), "midi_templates", array_of({template_map("Big", pages, zones)})),
                "active_midi_template", "Big");
}

// One row of the table below: the file to load, a log line to look for and the record to expect.
struct load_case {
    std::string name;
    // With nullopt no file is written, which is not the same as a file of no bytes.
    std::optional<bytes> file;
    // A line the load logs; empty for none in particular.
    std::string line;
    // Receives a default-constructed record and turns it into the expected one. Rows that differ
    // from the defaults call factory() first and then set their fields.
    std::function<void(settings_model_data&)> expect;
};

void factory(settings_model_data& expected)
{
    expected = make_default_settings_model_data();
}

class UserSettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The variable cleared next would make the loader skip the file if the test process had
        // inherited it.
        remove_registry_files();
        ::unsetenv("TARN_DEFAULT_SETTINGS");
    }

    // `record` is what the loader starts from, and some of its values can survive the load. It is
    // passed by value, so the caller's own copy stays unchanged.
    settings_model_data load(settings_model_data record = {})
    {
        load_user_settings(record, device);
        return record;
    }

    factory_device_settings device;
    vq::testing::log_capture log;
};

TEST_F(UserSettingsFile, LoadsEachFileIntoItsRecordWithItsLogLineAndNeverRewritesIt)
{
    // A complete map with further bytes behind it: the load takes the map, ignores the rest and
    // does not count as failed.
    auto trailing = encoded(factory_entries());
    trailing.insert(trailing.end(), {0xC1, 0xFF, 0x00});

    const std::vector<load_case> cases{
        {"absent", std::nullopt, "info: DeviceSettings: using default user data: ", factory},
        {"a missing key keeps the initial value", encoded(without(factory_entries(), "led_brightness")),
         missing + "led_brightness",
         [](auto& expected) {
             // A missing key is not filled in from the factory record. It keeps what the record
             // held before the load, here the 1.0 of a default-constructed one.
             factory(expected);
             expected.led_brightness = 1.0F;
         }},
        {"an unknown enumeration name", encoded(with(factory_entries(), "velocity_curve", "curvy")), cannot_load,
         factory},
        {"a name differing in case", encoded(with(factory_entries(), "velocity_curve", "Hard1")), cannot_load,
         factory},
        {"an integer where a float is expected", encoded(with(factory_entries(), "display_brightness", 1)), "",
         [](auto& expected) {
             // An integer is accepted for a float field and read as 1.0, while the boolean in the
             // next row refuses an integer.
             factory(expected);
             expected.display_brightness = 1.0F;
         }},
        {"an integer where a boolean is expected", encoded(with(factory_entries(), "keyglow_enabled", 1)),
         cannot_load, factory},
        {"nanosecond delays truncate toward zero",
         encoded(with(factory_entries(), "aftertouch_configuration",
                      map({{"curve", float32(0.9F)}, {"sensitivity", 0.25}, {"threshold", 1}, {"delay", 1999999}}))),
         "",
         [](auto& expected) {
             // The file holds nanoseconds and the record milliseconds: 1999999 ns is 1.999999 ms
             // and becomes 1 ms.
             factory(expected);
             expected.aftertouch_configuration = {0.9F, 0.25F, 1.0F, 1ms};
         }},
        {"negative delays too",
         encoded(with(factory_entries(), "aftertouch_configuration", map({{"delay", -1999999}}))),
         missing + "curve",
         [](auto& expected) {
             // -1999999 ns becomes -1 ms, where rounding down would give -2. The other three keys
             // are missing, and the line for "curve" stands for them in the check.
             factory(expected);
             expected.aftertouch_configuration.delay = -1ms;
         }},
        {"16 pages and 16 zones", encoded(big_template(16, 16)), "",
         [](auto& expected) {
             // 16 is the largest number accepted for both pages and zones, as the two rows with 17
             // of one or the other show.
             factory(expected);
             expected.active_midi_template = "Big";
             vq::odr::midi_mappings::midi_template big;
             big.template_name = "Big";
             big.pages.resize(16);
             // Mirrors template_map(): the upper keys count from 0, and the channel is left at its
             // default to match the 0 in the file.
             for (std::uint8_t i = 0; i < 16; ++i) {
                 vq::odr::midi_mappings::midi_template_keyzone zone;
                 zone.upper_key = i;
                 big.keyboard_assignments.push_back(zone);
             }
             expected.midi_templates = {big};
         }},
        // The list leaves the refused template out: the active one is gone.
        {"17 pages", encoded(big_template(17, 1)), corrupt, factory},
        {"17 zones", encoded(big_template(1, 17)), corrupt, factory},
        {"an empty map", map({}).encoded(), corrupt, factory},
        {"an active template naming none", encoded(with(factory_entries(), "active_midi_template", "None")),
         corrupt, factory},
        {"a template without pages", encoded(big_template(0, 0)), corrupt, factory},
        {"not a map", array({1, 2}).encoded(), cannot_load, factory},
        {"trailing bytes", trailing, "", factory},
    };
    for (const load_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also removes the ".bad" file of the row before, which would otherwise be taken for this
        // row's.
        remove_registry_files();
        log.clear();
        if (c.file) {
            write_registry_file(file_name, *c.file);
        }
        // Starts out like the record that load() uses by default, so both sides begin from the
        // same values.
        settings_model_data expected;
        c.expect(expected);

        EXPECT_EQ(load(), expected);
        if (!c.line.empty()) {
            EXPECT_TRUE(log.contains(c.line)) << ::testing::PrintToString(log.lines());
        }
        // The file is unchanged after loading, and where there was none, none has been created.
        EXPECT_EQ(read_registry_file(file_name), c.file);
        // Which rows must leave a ".bad" copy follows from their log line: the two error lines do,
        // while warnings and information do not.
        const bool failed = c.line == cannot_load || c.line == corrupt;
        EXPECT_EQ(read_registry_file("UserData.msgpack.bad"), failed ? c.file : std::nullopt);
    }
}

TEST_F(UserSettingsFile, AKeyTwiceKeepsTheFirstValueAndReportsTheSecond)
{
    auto entries = with(factory_entries(), "velocity_curve", "hard1");
    // Appended by hand, since with() would replace the first entry and not add a second.
    entries.push_back({"velocity_curve", "soft1"});
    write_registry_file(file_name, encoded(entries));

    EXPECT_EQ(load().velocity_curve, velocity_curve::hard1);
    EXPECT_TRUE(log.contains(unexpected + "\"velocity_curve\"")) << ::testing::PrintToString(log.lines());
}

TEST_F(UserSettingsFile, TheNestedAftertouchRecordStartsAfreshWhateverTheRecordHeld)
{
    write_registry_file(file_name,
                        encoded(with(factory_entries(), "aftertouch_configuration", map({{"curve", float32(0.9F)}}))));
    // These values must not show through. The missing nested keys take the defaults 0.5, 0.0 and 0
    // ms, unlike a missing top-level key, which keeps the record's earlier value.
    settings_model_data held;
    held.aftertouch_configuration = {0.1F, 0.2F, 0.3F, 40ms};

    EXPECT_EQ(load(held).aftertouch_configuration, (aftertouch_configuration{0.9F, 0.5F, 0.0F, 0ms}));
    EXPECT_TRUE(log.contains(missing + "sensitivity"));
    EXPECT_TRUE(log.contains(missing + "threshold"));
    EXPECT_TRUE(log.contains(missing + "delay"));
}

TEST_F(UserSettingsFile, AFileCutAtAnyLengthRestoresTheDefaultsAndIsKeptAside)
{
    // A small template keeps the cuts few.
    settings_model_data stored = make_default_settings_model_data();
    // Differs from the defaults, so the load of the whole file at the end proves that the contents
    // were read.
    stored.usb_midi_2_enabled = true;
    stored.midi_templates[0].pages.resize(1);
    stored.midi_templates[0].pedal_assignments.clear();
    const bytes whole = encoded(settings_entries(stored));
    // Goes from an empty file to one that lacks just its last byte, as even that leaves the map
    // incomplete.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        write_registry_file(file_name, cut);
        log.clear();

        // An assertion stops at the first length that fails; going on could repeat the failure for
        // each length after it.
        ASSERT_EQ(load(), make_default_settings_model_data()) << length;
        ASSERT_TRUE(log.contains(cannot_load)) << length;
        ASSERT_EQ(read_registry_file(file_name), cut);
        // Each failed load replaces the copy of the one before, so the copy matches the latest
        // cut.
        ASSERT_EQ(read_registry_file("UserData.msgpack.bad"), cut);
    }
    write_registry_file(file_name, whole);
    EXPECT_EQ(load(), stored);
}

TEST_F(UserSettingsFile, AFewBytesAnnouncingBillionsOfElementsAllocateNothing)
{
    // A map of 4 billion entries, then an array of 4 billion elements.
    for (const bytes& hostile : {bytes{0xDF, 0xFF, 0xFF, 0xFF, 0xFF}, bytes{0xDD, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}}) {
        // The header announces 4294967295 items and at most one byte follows, so the load ends
        // like that of a cut file.
        write_registry_file(file_name, hostile);
        log.clear();
        EXPECT_EQ(load(), make_default_settings_model_data());
        EXPECT_TRUE(log.contains(cannot_load));
    }
}

TEST_F(UserSettingsFile, EachAcceptedSpellingOfTarnDefaultSettingsSkipsTheFile)
{
    settings_model_data stored = make_default_settings_model_data();
    // Marks the stored record, so a load that read the file differs from one that skipped it.
    stored.experimental_features_enabled = true;
    write_registry_file(file_name, encoded(settings_entries(stored)));

    // The spellings are compared with their case: "true" and "TRUE" count, while "True" in the
    // list below does not.
    for (const char* spelling : {"1", "ON", "TRUE", "Y", "on", "true", "y"}) {
        ::setenv("TARN_DEFAULT_SETTINGS", spelling, 1);
        EXPECT_EQ(load(), make_default_settings_model_data()) << spelling;
    }
    for (const char* spelling : {"0", "", "yes", "True", "On", "off"}) {
        ::setenv("TARN_DEFAULT_SETTINGS", spelling, 1);
        EXPECT_EQ(load(), stored) << spelling;
    }
    ::unsetenv("TARN_DEFAULT_SETTINGS");
    EXPECT_EQ(load(), stored);
    // Skipping the file is not a failure, so no copy is kept aside.
    EXPECT_EQ(read_registry_file("UserData.msgpack.bad"), std::nullopt);
}

}  // namespace

// A template whose values the reader refuses is left out and the others load;
// the file is kept aside, as the next save would lose the refused template.
TEST_F(UserSettingsFile, ARefusedTemplateLeavesTheOthersAndIsKeptAside)
{
    // The channel of 256 gets "Bad" refused. "Good" has the same shape with channel 0 and is the
    // active one, so the record still holds together without the other.
    const bytes file = encoded(with(with(factory_entries(), "midi_templates",
                                         array_of({template_map("Bad", 1, 1, 256), template_map("Good", 1, 1)})),
                                    "active_midi_template", "Good"));
    write_registry_file(file_name, file);

    const settings_model_data loaded = load();

    ASSERT_EQ(loaded.midi_templates.size(), 1U);
    EXPECT_EQ(loaded.midi_templates[0].template_name, "Good");
    EXPECT_EQ(loaded.active_midi_template, "Good");
    EXPECT_EQ(read_registry_file(file_name), file);
    // Losing one template is enough for a copy, although the load did not fall back to the
    // defaults.
    EXPECT_EQ(read_registry_file("UserData.msgpack.bad"), file);
}
