/*
 * Pins the msgpack form of the settings record by comparing exact bytes and by reading hand-built
 * maps. Writing goes through settings_bytes and reading through read, and the two meet in the
 * round-trip tests. The reader reports missing and unexpected keys through the log, so the fixture
 * captures it and several tests compare its lines. The last test covers partial updates, which
 * must change the sent keys only.
 */
#include "models/midi_mappings/default_midi_template.hpp"
#include "models/settings/settings_model_data.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "models/testing/written.hpp"

#include "base/testing/log_capture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace vq::odr::pmx::settings;
using namespace vq::odr::models::testing;
using vq::odr::midi_mappings::aftertouch_mode;
using namespace std::chrono_literals;
using lines = std::vector<std::string>;

const std::string missing = "warning: match_dictionary_elements: expected key missing: ";
const std::string unexpected = "warning: match_dictionary_elements: unexpected key found: ";

settings_model_data read(const msgpack_literal& input)
{
    // Held in a local because the object from get() refers to memory that the handle owns and is
    // still read during the conversion.
    const auto unpacked = input.unpacked();
    return convert_settings_model_data(unpacked.get());
}

bytes settings_bytes(const settings_model_data& settings)
{
    return written([&](auto& packer) { pack_settings_model_data(packer, settings); });
}

const msgpack_literal default_aftertouch =
    map({{"curve", float32(0.67F)}, {"sensitivity", float32(0.5F)}, {"threshold", float32(0.0F)}, {"delay", 0}});

class SettingsCodec : public ::testing::Test {
protected:
    vq::testing::log_capture log;
};

TEST_F(SettingsCodec, TheRecordDefaultsAreWrittenIn386Bytes)
{
    const bytes encoded = settings_bytes(settings_model_data{});

    EXPECT_EQ(encoded, map({{"led_brightness", float32(1.0F)},
                            {"display_brightness", float32(1.0F)},
                            {"keyglow_enabled", true},
                            {"global_led_color", "Blue"},
                            {"usb_midi_2_enabled", false},
                            {"usage_data_tracking_enabled", true},
                            {"midi_output_port", "usb_priority"},
                            {"velocity_curve", "linear"},
                            {"aftertouch_mode", "poly_key_pressure"},
                            {"aftertouch_configuration", default_aftertouch},
                            {"active_midi_template", ""},
                            {"midi_templates", array({})},
                            {"speak_browser_preset", true},
                            {"experimental_features_enabled", false}})
                           .encoded());
    // One byte for the map header plus 385 for the fourteen keys and values. The nested aftertouch
    // map takes 76 of them: 25 for its key and 51 for its content.
    EXPECT_EQ(encoded.size(), 386u);
    // Header, first key and float32 value: 1 + (1 + 14) + 5 = 21 bytes. Spelled out, so this check
    // doesn't rest on the literal builder used above.
    EXPECT_EQ((bytes{encoded.begin(), encoded.begin() + 21}),
              (bytes{0x8E, 0xAE, 'l', 'e', 'd', '_', 'b', 'r', 'i', 'g', 'h', 't', 'n', 'e', 's', 's', 0xCA, 0x3F, 0x80,
                     0x00, 0x00}));
}

TEST_F(SettingsCodec, TheFactoryDefaultsCarryTheDefaultTemplateAsTheActiveOne)
{
    const settings_model_data factory = make_default_settings_model_data();
    ASSERT_EQ(factory.midi_templates.size(), 1u);
    EXPECT_EQ(factory.midi_templates[0], vq::odr::midi_mappings::make_default_midi_template());
    EXPECT_EQ(factory.active_midi_template, "Default MIDI Template");

    const bytes encoded = settings_bytes(factory);
    // 386 bytes of the record defaults, the template's name and the 5197
    // bytes of the default template.
    EXPECT_EQ(encoded.size(), 386u + 21u + 5197u);
    EXPECT_EQ((bytes{encoded.begin(), encoded.begin() + 21}),
              (bytes{0x8E, 0xAE, 'l', 'e', 'd', '_', 'b', 'r', 'i', 'g', 'h', 't', 'n', 'e', 's', 's', 0xCA, 0x3F, 0x00,
                     0x00, 0x00}));

    const bytes aftertouch{0xB8, 'a', 'f', 't', 'e', 'r', 't', 'o', 'u', 'c', 'h', '_', 'c', 'o', 'n', 'f', 'i', 'g',
                           'u', 'r', 'a', 't', 'i', 'o', 'n', 0x84, 0xA5, 'c', 'u', 'r', 'v', 'e', 0xCA, 0x3F, 0x2B,
                           0x85, 0x1F, 0xAB, 's', 'e', 'n', 's', 'i', 't', 'i', 'v', 'i', 't', 'y', 0xCA, 0x3F, 0x00,
                           0x00, 0x00, 0xA9, 't', 'h', 'r', 'e', 's', 'h', 'o', 'l', 'd', 0xCA, 0x00, 0x00, 0x00, 0x00,
                           0xA5, 'd', 'e', 'l', 'a', 'y', 0x00};
    EXPECT_NE(std::search(encoded.begin(), encoded.end(), aftertouch.begin(), aftertouch.end()), encoded.end());

    // Full equality is possible here because accessibility_enabled, which is not written, is false
    // in the factory settings as well.
    EXPECT_EQ(read(msgpack_literal::raw(encoded)), factory);
    EXPECT_EQ(log.lines(), lines{});
}

TEST_F(SettingsCodec, ReadsBackWhatItWritesExceptTheAccessibilityMode)
{
    settings_model_data settings = make_default_settings_model_data();
    settings.led_brightness = 0.25F;
    settings.global_led_color = vq::symbol("");
    settings.usb_midi_2_enabled = true;
    settings.usage_data_tracking_enabled = false;
    settings.midi_output_port = midi_output_port::dual;
    settings.velocity_curve = velocity_curve::fixed;
    settings.aftertouch_mode = aftertouch_mode::off;
    settings.aftertouch_configuration = {0.1F, 0.9F, 0.3F, -1ms};
    settings.midi_templates.push_back(settings.midi_templates[0]);
    // The second template differs from the first in name and page count, so a swapped or repeated
    // entry would break the comparison.
    settings.midi_templates[1].template_name = "Copy";
    settings.midi_templates[1].pages.pop_back();
    settings.speak_browser_preset = false;
    settings.experimental_features_enabled = true;
    settings.accessibility_enabled = true;

    settings_model_data expected = settings;
    expected.accessibility_enabled = false;
    EXPECT_EQ(read(msgpack_literal::raw(settings_bytes(settings))), expected);
}

TEST_F(SettingsCodec, AnEmptyMapGivesTheRecordDefaultsAndAWarningPerKey)
{
    EXPECT_EQ(read(map({})), settings_model_data{});
    // The warnings come in the written order of the keys, one for each of the fourteen, so a new
    // field has to be added to this list too.
    EXPECT_EQ(log.lines(),
              (lines{missing + "led_brightness", missing + "display_brightness", missing + "keyglow_enabled",
                     missing + "global_led_color", missing + "usb_midi_2_enabled",
                     missing + "usage_data_tracking_enabled", missing + "midi_output_port", missing + "velocity_curve",
                     missing + "aftertouch_mode", missing + "aftertouch_configuration",
                     missing + "active_midi_template", missing + "midi_templates", missing + "speak_browser_preset",
                     missing + "experimental_features_enabled"}));
}

TEST_F(SettingsCodec, EnumerationsAreExactNames)
{
    EXPECT_EQ(read(map({{"velocity_curve", "linear"}})).velocity_curve, velocity_curve::linear);
    EXPECT_EQ(read(map({{"velocity_curve", "soft3"}})).velocity_curve, velocity_curve::soft3);
    EXPECT_EQ(read(map({{"midi_output_port", "dual"}})).midi_output_port, midi_output_port::dual);
    EXPECT_EQ(read(map({{"aftertouch_mode", "channel_pressure"}})).aftertouch_mode, aftertouch_mode::channel_pressure);

    // Another letter case, the enumerator's number, binary data, an unknown name and a cut-off
    // name are refused. Binary is accepted for plain text such as active_midi_template, but not
    // for these names.
    for (const auto& refused : {map({{"velocity_curve", "Linear"}}), map({{"velocity_curve", 3}}),
                                map({{"velocity_curve", bin("linear")}}), map({{"midi_output_port", "din_priority"}}),
                                map({{"aftertouch_mode", "of"}})}) {
        EXPECT_THROW(read(refused), msgpack::type_error);
    }
}

TEST_F(SettingsCodec, TheAftertouchDelayTravelsAsWholeNanoseconds)
{
    // 250,000,000 ns become 250 ms. The three keys left out of the nested map keep their defaults,
    // just as at the top level, and each is logged.
    EXPECT_EQ(read(map({{"aftertouch_configuration", map({{"delay", 250000000}})}})).aftertouch_configuration,
              (aftertouch_configuration{0.67F, 0.5F, 0.0F, 250ms}));
    EXPECT_TRUE(log.contains(missing + "curve"));
    EXPECT_TRUE(log.contains(missing + "sensitivity"));
    EXPECT_TRUE(log.contains(missing + "threshold"));
    // -1,500,000 ns is -1.5 ms, and the fraction is cut towards zero, which gives -1 ms and not -2
    // ms.
    EXPECT_EQ(read(map({{"aftertouch_configuration", map({{"delay", -1500000}})}})).aftertouch_configuration.delay,
              -1ms);

    // A float is not rounded to an integer, and the raw value is an unsigned 64-bit integer above
    // the largest signed one, so it doesn't fit a signed count.
    for (const auto& refused : {msgpack_literal(1.5e9), msgpack_literal(true), msgpack_literal("250"),
                                msgpack_literal::raw({0xCF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})}) {
        EXPECT_THROW(read(map({{"aftertouch_configuration", map({{"delay", refused}})}})), msgpack::type_error);
    }

    const auto delay_bytes = [](std::chrono::milliseconds delay) {
        settings_model_data settings;
        settings.aftertouch_configuration.delay = delay;
        const bytes encoded = settings_bytes(settings);
        const bytes key{0xA5, 'd', 'e', 'l', 'a', 'y'};
        // Six bytes past the match skip the key: its header byte and five letters.
        const auto at = std::search(encoded.begin(), encoded.end(), key.begin(), key.end()) + 6;
        // 0xB4 is the header of a 20-character string, which starts the next key. The helper
        // therefore suits only delays whose own bytes don't contain 0xB4.
        return bytes(at, std::find(at, encoded.end(), 0xB4));  // up to "active_midi_template"
    };
    // 1 ms is 1,000,000 ns, too large for 16 bits, so it takes a 32-bit form: unsigned here,
    // signed for -1 ms. Zero fits in the single type byte.
    EXPECT_EQ(delay_bytes(1ms), (bytes{0xCE, 0x00, 0x0F, 0x42, 0x40}));
    EXPECT_EQ(delay_bytes(0ms), (bytes{0x00}));
    EXPECT_EQ(delay_bytes(-1ms), (bytes{0xD2, 0xFF, 0xF0, 0xBD, 0xC0}));
}

TEST_F(SettingsCodec, ValuesMustBeOfTheirKind)
{
    // Integers are accepted where a float is expected, and -2 shows that the reader applies no
    // brightness range.
    EXPECT_EQ(read(map({{"led_brightness", 1}})).led_brightness, 1.0F);
    EXPECT_EQ(read(map({{"display_brightness", -2}})).display_brightness, -2.0F);
    EXPECT_EQ(read(map({{"global_led_color", ""}})).global_led_color, vq::symbol(""));
    EXPECT_EQ(read(map({{"active_midi_template", bin("Strings")}})).active_midi_template, "Strings");

    for (const auto& refused :
         {map({{"led_brightness", true}}), map({{"keyglow_enabled", 1}}), map({{"global_led_color", 11}}),
          map({{"aftertouch_configuration", array({})}}), map({{"midi_templates", map({})}})}) {
        EXPECT_THROW(read(refused), msgpack::type_error);
    }
    // A refused template is left out of its list.
    EXPECT_TRUE(
        read(map({{"midi_templates", array({map({{"keyboard_assignments", array({map({{"midi_channel", 256}})})}})})}}))
            .midi_templates.empty());
    EXPECT_THROW(read(array({})), msgpack::type_error);
}

TEST_F(SettingsCodec, KeysAreReadInAnyOrderOnceAndAsTextOnly)
{
    EXPECT_EQ(read(map({{"speak_browser_preset", false}, {"keyglow_enabled", false}, {"led_brightness", 0.5}})),
              read(map({{"led_brightness", 0.5}, {"keyglow_enabled", false}, {"speak_browser_preset", false}})));
    // Both reads above log their missing keys; cleared so that the counts below come from one
    // read.
    log.clear();

    // The first value of a repeated key wins: false stays and the later true is reported as
    // unexpected. The integer 0 is reported too and isn't taken as the position of a key.
    EXPECT_FALSE(read(map({{"keyglow_enabled", false}, {"keyglow_enabled", true}, {0, true}})).keyglow_enabled);
    const lines logged = log.lines();
    EXPECT_EQ(std::count(logged.begin(), logged.end(), unexpected + "\"keyglow_enabled\""), 1);
    EXPECT_EQ(std::count(logged.begin(), logged.end(), unexpected + "0"), 1);
}

// The writer looks names up by value; a value without a name is a bug that
// must not read past the table.
TEST_F(SettingsCodec, TheWriterRefusesAnEnumerationValueWithoutAName)
{
    settings_model_data settings;
    // The name table holds entries 0 to 7, so 8 is the first value past its end.
    settings.velocity_curve = static_cast<velocity_curve>(8);
    EXPECT_THROW(settings_bytes(settings), std::out_of_range);
    // Back to valid values, so that the next throw can come only from the output port.
    settings = {};
    // 0x100 would turn into 0, and so into "usb_priority", if it were narrowed to eight bits
    // before the lookup.
    settings.midi_output_port = static_cast<midi_output_port>(0x100);
    EXPECT_THROW(settings_bytes(settings), std::out_of_range);
}

// "settings_set" with some keys changes those settings only: the user's
// templates and usage-data consent survive a host that sends a few keys.
TEST_F(SettingsCodec, AnUpdateChangesOnlyTheSettingsItSends)
{
    settings_model_data current = make_default_settings_model_data();
    // This value and the next differ from the record defaults, so a default that leaked in for a
    // setting that wasn't sent would show in the comparison.
    current.usage_data_tracking_enabled = false;
    current.accessibility_enabled = true;

    const auto unpacked = map({{"display_brightness", 0.75}, {"velocity_curve", "hard1"}}).unpacked();
    const settings_update update = convert_settings_update(unpacked.get());
    EXPECT_EQ(update.values.display_brightness, 0.75F);
    // Fourteen keys less the two sent leaves twelve warnings.
    EXPECT_EQ(log.lines().size(), 12u);

    settings_model_data expected = current;
    expected.display_brightness = 0.75F;
    expected.velocity_curve = velocity_curve::hard1;
    update.apply_to(current);
    EXPECT_EQ(current, expected);

    // What counts is that a key was sent, not that its value holds anything: an empty list removes
    // the templates, while the unsent consent stays false.
    const auto clearing = map({{"midi_templates", array({})}, {"active_midi_template", ""}}).unpacked();
    convert_settings_update(clearing.get()).apply_to(current);
    EXPECT_TRUE(current.midi_templates.empty());
    EXPECT_FALSE(current.usage_data_tracking_enabled);
}

}  // namespace
