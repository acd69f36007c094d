/*
 * Feeds keyglow_engine with zone templates, engine settings, host key lists and held notes, then
 * reads back the LED lists it sends and who owns the key lights. The fixture's engine starts at
 * LED 76 with 61 keys by default and root key 48, so LED 76 is note 48 and LED 136 is note 108. An
 * update is sent only while the renderer owns the lights, so tests first switch on the arpeggiator
 * or the scale, or give a host list. leds and firmware outlive an engine that make() replaces, so
 * loops clear or renew them where old state would count.
 */
#include "device/pmx_mk3/keyglow_engine.hpp"

#include "base/testing/log_capture.hpp"
#include "board/firmware/pmx_mk3_firmware_controller.hpp"
#include "device/pmx_mk3/delegates/testing/recording_led_controller.hpp"

#include <gmock/gmock.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vq::odr::renderer {
namespace {

using midi_mappings::keyzone_priority;
using midi_mappings::midi_template;
using midi_mappings::midi_template_keyzone;
using odr::pmx::keyglow::device_owned_keyglow;
using odr::pmx::keyglow::key_lights;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

constexpr std::uint8_t red = 1;
constexpr std::uint8_t green = 7;
constexpr std::uint8_t blue = 11;

// An LED value holds the colour code above its two low bits and the brightness in them: red, code
// 1, is 1 * 4 + 2 = 6 when bright and 4 when dim.
constexpr std::uint8_t bright(std::uint8_t code)
{
    return static_cast<std::uint8_t>(code * 4 + 2);
}
constexpr std::uint8_t dim(std::uint8_t code)
{
    return static_cast<std::uint8_t>(code * 4);
}

// A zone gives only its upper key; it begins one above the zone before it in the template. Zones
// of 59 and 64 therefore cover the notes up to 59 and 60 to 64. Channels count from 0 here, so 2
// is what the remarks below call channel 3.
midi_template_keyzone zone(std::uint8_t upper, const char* color = "", std::uint8_t channel = 0)
{
    midi_template_keyzone keyzone;
    keyzone.upper_key = upper;
    keyzone.color = vq::symbol(color);
    keyzone.midi_channel = channel;
    return keyzone;
}

midi_template template_of(std::initializer_list<midi_template_keyzone> zones, const char* color = "")
{
    midi_template result;
    result.template_name = "Keys";
    result.keyboard_assignments.assign(zones.begin(), zones.end());
    result.color = vq::symbol(color);
    return result;
}

// Takes plain ints so that a test can also write notes below 0; they go through a signed byte,
// which holds -128 to 127.
key_lights host_list(std::initializer_list<std::pair<int, int>> pairs)
{
    key_lights list;
    for (const auto& [note, value] : pairs) {
        list.emplace_back(midi_support::midi_note_nr{static_cast<std::int8_t>(note)},
                          led_value{static_cast<std::uint8_t>(value)});
    }
    return list;
}

models::fluxplay_engine_model_data arpeggiator_on()
{
    models::fluxplay_engine_model_data engine;
    engine.arpeggiator_model.enabled = true;
    return engine;
}

// The scale engine on: C major unless told otherwise.
models::fluxplay_engine_model_data scale_on(models::mapping_mode mode = models::mapping_mode::guide,
                                            models::root_note root = models::root_note::c)
{
    models::fluxplay_engine_model_data engine;
    engine.scale_model.enabled = true;
    engine.scale_model.mapping_mode = mode;
    engine.scale_model.root_note = root;
    // default_scale_selection picks from the major bank; with root C that lets D (62) count as a
    // scale key and C# (61) not.
    engine.scale_model.scale = default_scale_selection(static_cast<std::size_t>(scale_bank::major));
    return engine;
}

// The pairs are channel, then note, with the channel counted from 0.
midi_note_on_state held(std::initializer_list<std::pair<int, int>> channel_notes)
{
    midi_note_on_state state;
    for (const auto& [channel, note] : channel_notes) {
        state.set(static_cast<std::uint8_t>(channel), static_cast<std::uint8_t>(note), true);
    }
    return state;
}

class KeyglowEngine : public ::testing::Test {
protected:
    void make(midi_template keys, std::uint8_t key_count = 61)
    {
        // A new engine starts without host list, Fluxplay settings or held notes from the one
        // before, but it reports to the same leds and firmware.
        engine = std::make_shared<keyglow_engine>(leds, firmware, 76, key_count, std::move(keys));
    }

    // The lights of the last update, by LED; empty when none was sent.
    std::map<int, int> lights() const
    {
        std::map<int, int> result;
        if (leds->calls.empty()) {
            return result;
        }
        // A recorded call is a vector of LED lists, and the first of them is read here.
        for (const led_entry& entry : leds->calls.back().at(0)) {
            // emplace fails for an index already present, so a list that names an LED twice fails
            // the test instead of one value hiding the other.
            EXPECT_TRUE(result.emplace(entry.index, entry.value).second) << "LED " << int(entry.index) << " twice";
        }
        return result;
    }
    // The light of the key playing `note` with the root key at 48.
    std::optional<int> light_of_note(int note) const
    {
        // Note 60 is looked up at LED 76 + 60 - 48 = 88. No value means the list left the key out,
        // which differs from 0, a key sent as dark.
        const auto all = lights();
        const auto found = all.find(76 + note - 48);
        return found == all.end() ? std::nullopt : std::optional<int>(found->second);
    }

    std::shared_ptr<testing::recording_led_controller> leds = std::make_shared<testing::recording_led_controller>();
    // Without a link it only keeps who owns the key lights.
    std::shared_ptr<PMXMk3FirmwareController> firmware = std::make_shared<PMXMk3FirmwareController>(nullptr, nullptr);
    std::shared_ptr<keyglow_engine> engine;
};

TEST_F(KeyglowEngine, TheLightsAreTheRenderersWhileFluxplayIsOnOrAHostListReachesAZone)
{
    // Each row states which inputs are present and whether the renderer should then own the key
    // lights.
    struct row {
        const char* name;
        bool arpeggiator;
        std::optional<key_lights> host;
        std::vector<keyzone_priority> priorities;
        bool owned;
    };
    const row rows[] = {
        {"nothing", false, std::nullopt, {keyzone_priority::plugin}, false},
        {"Fluxplay over priority zones", true, std::nullopt, {keyzone_priority::keyzone}, true},
        {"host list, a zone lets it through", false, host_list({{60, 4}}),
         {keyzone_priority::keyzone, keyzone_priority::plugin}, true},
        {"host list, every zone has priority", false, host_list({{60, 4}}), {keyzone_priority::keyzone}, false},
        {"host list, no zone", false, host_list({{60, 4}}), {}, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        midi_template keys;
        // The first zone ends at 60 and any later one at 127. In the row with two zones the host's
        // note 60 thus lies in the zone that has priority, and the renderer still owns the lights
        // because the second zone lets the host through.
        std::uint8_t upper = 60;
        for (const keyzone_priority priority : r.priorities) {
            keys.keyboard_assignments.push_back(zone(upper, "Red"));
            keys.keyboard_assignments.back().priority = priority;
            upper = 127;
        }
        // A fresh controller for each row, since the owner set by one row would otherwise carry
        // over into the next.
        firmware = std::make_shared<PMXMk3FirmwareController>(nullptr, nullptr);
        leds->calls.clear();
        make(keys);
        engine->set_midi_template(keys);
        engine->fluxplay_engine_changed(r.arpeggiator ? arpeggiator_on() : models::fluxplay_engine_model_data{});
        if (r.host) {
            engine->client_keyglow_changed(*r.host);
        }
        EXPECT_EQ(firmware->keyLedsFromRenderer(), r.owned);
        EXPECT_EQ(!leds->calls.empty(), r.owned && !r.priorities.empty());
    }
}

TEST_F(KeyglowEngine, TheDeviceOwnedAlternativeHandsTheLightsBackToTheCoprocessor)
{
    make(template_of({zone(127, "Red")}));
    engine->client_keyglow_changed(host_list({{60, 8}}));
    ASSERT_TRUE(firmware->keyLedsFromRenderer());
    // Drops the update that the host list caused, so that the check below sees only what the
    // hand-back sends, which is nothing.
    leds->calls.clear();

    engine->client_keyglow_changed(device_owned_keyglow{});

    EXPECT_FALSE(firmware->keyLedsFromRenderer());
    EXPECT_THAT(leds->calls, IsEmpty());
}

TEST_F(KeyglowEngine, RootKeyGlobalColourAndNotesLeaveTheOwnerAlone)
{
    make(template_of({zone(127, "Red")}));
    engine->fluxplay_engine_changed(arpeggiator_on());
    // Switching the arpeggiator on sends one update; the count must still be one at the end, after
    // three further changes.
    ASSERT_THAT(leds->calls, SizeIs(1));
    // Taken away behind the engine's back: only a recomputed owner gives the
    // lights back to it.
    firmware->setKeyLedsFromRenderer(false);

    // Each of these three would change the lights if the engine still owned them, but none
    // recomputes the owner, so the flag stays false and nothing is sent.
    engine->set_root_key(36);
    engine->set_global_led_color(vq::symbol("Green"));
    engine->note_on_state_changed(held({{0, 40}}));

    EXPECT_FALSE(firmware->keyLedsFromRenderer());
    EXPECT_THAT(leds->calls, SizeIs(1));
}

// One update over 61 keys from note 48 shows every rule in its order.
TEST_F(KeyglowEngine, OneListPerUpdateFromTheFirstKeyLightInTheOrderOfTheRules)
{
    // With the zones below, keys 48 to 59 are red, 60 to 64 disabled, 65 to 76 transposed, 77 to
    // 90 green on channel 3, and 91 to 108 have no zone.
    auto disabled = zone(64, "Green");
    disabled.disable = true;
    auto transposed = zone(76, "Green");
    transposed.semitones_transpose = 60;  // notes 65 to 76 play 125 to 136
    make(template_of({zone(59, "Red"), disabled, transposed, zone(90, "Green", 2)}));
    engine->fluxplay_engine_changed(arpeggiator_on());
    leds->calls.clear();

    // Note 81 is held on the first channel although its zone plays on the third, and 125 is held
    // on the third although the transposed zone plays on the first; neither may light up as held.
    engine->note_on_state_changed(held({{0, 50}, {2, 80}, {0, 81}, {2, 125}}));

    ASSERT_THAT(leds->calls, SizeIs(1));
    ASSERT_THAT(leds->calls[0], SizeIs(1));
    const auto& list = leds->calls[0][0];
    // 61 keys less the nine whose transposed note passes 127.
    ASSERT_THAT(list, SizeIs(52));
    EXPECT_EQ(list.front().index, 76);
    // The left-out keys leave a gap in the indices: the last of the 52 entries still has index
    // 136, as the keys behind the gap do not move up.
    EXPECT_EQ(list.back().index, 76 + 60);
    EXPECT_EQ(light_of_note(48), dim(red));
    EXPECT_EQ(light_of_note(50), bright(red));             // held on the zone's channel
    EXPECT_EQ(light_of_note(60), 0);                       // disabled zone
    EXPECT_EQ(light_of_note(65), dim(green));              // plays 125, held on channel 3 only
    EXPECT_EQ(light_of_note(67), dim(green));              // plays 127
    EXPECT_EQ(light_of_note(68), std::nullopt);            // plays 128: left out
    EXPECT_EQ(light_of_note(80), bright(green));           // held on channel 3
    EXPECT_EQ(light_of_note(81), dim(green));              // held on another channel
    EXPECT_EQ(light_of_note(91), 0);                       // past the last zone
    EXPECT_EQ(light_of_note(108), 0);
}

TEST_F(KeyglowEngine, NotesPast127AreDark)
{
    make(template_of({zone(127, "Red")}));
    engine->fluxplay_engine_changed(arpeggiator_on());
    // The 61 keys now stand for notes 100 to 160, so key 27 plays 127, the last valid note.
    engine->set_root_key(100);

    const auto all = lights();
    // Keys whose own note passes 127 stay in the list with value 0, unlike those that pass it by
    // transposition, which are left out.
    ASSERT_THAT(all, SizeIs(61));
    EXPECT_EQ(all.at(76 + 27), dim(red));  // note 127
    EXPECT_EQ(all.at(76 + 28), 0);         // note 128
    EXPECT_EQ(all.at(76 + 60), 0);
}

TEST_F(KeyglowEngine, NoZoneForTheRootKeyLogsAnErrorAndSendsNothing)
{
    // One template has no zones and the other ends at 40, below the root key, so neither has a
    // zone for note 48.
    for (const auto& keys : {template_of({}), template_of({zone(40, "Red")})}) {
        vq::testing::log_capture log;
        leds->calls.clear();
        make(keys);
        engine->fluxplay_engine_changed(arpeggiator_on());
        EXPECT_THAT(leds->calls, IsEmpty());
        EXPECT_TRUE(log.contains("error: keyglow_engine::led_update: No keyzone for root note nr 48"));
    }
}

TEST_F(KeyglowEngine, AZoneWithoutAKnownColourTakesTheTemplateColourThenTheGlobalOneThenBlue)
{
    // Each row gives the three colour sources in the order they are tried, then the code that
    // should win. A name the engine does not know, such as NoSuchColour, counts as no colour and
    // passes the choice on to the next source.
    struct row {
        const char* zone_color;
        const char* template_color;
        const char* global_color;
        std::uint8_t expected;
    };
    const row rows[] = {
        {"Red", "Green", "Blue", red},
        {"", "Green", "Red", green},
        {"NoSuchColour", "", "Red", red},
        {"", "NoSuchColour", "", blue},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.zone_color);
        make(template_of({zone(127, r.zone_color)}, r.template_color));
        // Set while the renderer does not own the lights yet, so this also shows that the colour
        // is remembered for the first update.
        engine->set_global_led_color(vq::symbol(r.global_color));
        engine->fluxplay_engine_changed(arpeggiator_on());
        EXPECT_EQ(light_of_note(60), dim(r.expected));
    }
}

TEST_F(KeyglowEngine, HostColoursPassUnchangedOrBrightenedByTheScaleGuidance)
{
    // This zone covers 72 to 127 and keeps its own colour, whatever the host sends for those
    // notes.
    auto priority = zone(127, "Red");
    priority.priority = keyzone_priority::keyzone;
    make(template_of({zone(71, "Red"), priority}));
    // 60 C root, 62 D in the scale, 61 C# off the scale; 64 with a value
    // without a colour; 72 in the priority zone.
    engine->client_keyglow_changed(host_list({{60, 0x25}, {61, 0x27}, {62, 0x27}, {64, 0x03}, {66, 0x21}, {72, 0x25}}));

    // With the scale off, the host's value goes out bit for bit, even 0x03, which has no colour
    // above its two low bits.
    EXPECT_EQ(light_of_note(60), 0x25);
    EXPECT_EQ(light_of_note(64), 0x03);
    // The host names no light for 65, so the key is dark; in a zone that lets the host through,
    // the zone's red does not fill in.
    EXPECT_EQ(light_of_note(65), 0);
    EXPECT_EQ(light_of_note(72), dim(red));

    engine->fluxplay_engine_changed(scale_on());
    // The held notes on the first channel match the zones, while 62 is held on the second and so
    // counts as not held.
    engine->note_on_state_changed(held({{0, 64}, {0, 66}, {1, 62}}));

    // 0x25 is colour 9 with low bits 1; brightening replaces these with 2: 9 * 4 + 2 = 0x26.
    EXPECT_EQ(light_of_note(60), 0x26);  // root: brightened
    EXPECT_EQ(light_of_note(61), 0);     // off the scale
    EXPECT_EQ(light_of_note(62), 0x24);  // scale key, held on channel 2 only: low bits cleared
    EXPECT_EQ(light_of_note(64), 0);     // held, but 1 to 3 is no colour
    EXPECT_EQ(light_of_note(66), 0x22);  // held off the scale: brightened
    // Note 72 is a C, so the root of the scale makes it bright here; nobody holds it.
    EXPECT_EQ(light_of_note(72), bright(red));
}

TEST_F(KeyglowEngine, HostPairsOutsideTheNotesAreSkippedWithOneWarningAndTheLaterPairForANoteWins)
{
    make(template_of({zone(127, "Red")}));
    vq::testing::log_capture log;

    // Two notes are below 0 and are counted into one warning. Note 60 comes twice, and its second
    // value, 0x14, replaces 0x08.
    engine->client_keyglow_changed(host_list({{60, 0x08}, {-1, 0x08}, {-128, 0x08}, {61, 0x0C}, {60, 0x14}}));

    EXPECT_EQ(light_of_note(60), 0x14);
    EXPECT_EQ(light_of_note(61), 0x0C);
    EXPECT_EQ(light_of_note(62), 0);
    EXPECT_THAT(log.lines(),
                ElementsAre("warning: keyglow_engine: 2 host key light(s) with a note outside 0 to 127 skipped"));
}

TEST_F(KeyglowEngine, TheArpeggiatorAloneLightsZonesDimAndHeldNotesBright)
{
    make(template_of({zone(127, "Green")}));
    engine->fluxplay_engine_changed(arpeggiator_on());
    engine->note_on_state_changed(held({{0, 61}}));

    EXPECT_EQ(light_of_note(60), dim(green));
    EXPECT_EQ(light_of_note(61), bright(green));
}

// A zone's channel past 15 plays on channel 16, the notes held there light
// it; upper key 200 reaches to the last key.
TEST_F(KeyglowEngine, AZoneOnAChannelPast15LightsTheNotesHeldOnChannel16)
{
    // The second zone runs from 60 to the last key, 108, although its stated upper key is past
    // 127.
    make(template_of({zone(59, "Red"), zone(200, "Green", 40)}));
    engine->fluxplay_engine_changed(arpeggiator_on());
    // Note 71 is held on channel 9, which is 40 taken modulo 16 plus one; it must stay dim because
    // the channel is limited to 16, not wrapped.
    engine->note_on_state_changed(held({{15, 70}, {8, 71}, {0, 59}}));

    EXPECT_EQ(light_of_note(70), bright(green));
    EXPECT_EQ(light_of_note(71), dim(green));
    EXPECT_EQ(light_of_note(108), dim(green));
    EXPECT_EQ(light_of_note(59), bright(red));
}

TEST_F(KeyglowEngine, ScaleGuidanceLightsRootsBrightScaleKeysDimAndTheRestDark)
{
    make(template_of({zone(127, "Green")}));
    // The root is D, so notes 50 and 62, an octave apart, are both roots and both bright.
    engine->fluxplay_engine_changed(scale_on(models::mapping_mode::guide, models::root_note::d));

    EXPECT_EQ(light_of_note(50), bright(green));  // D
    EXPECT_EQ(light_of_note(62), bright(green));
    EXPECT_EQ(light_of_note(64), dim(green));  // E
    EXPECT_EQ(light_of_note(65), 0);           // F
    EXPECT_EQ(light_of_note(66), dim(green));  // F#

    // With the scale off again and no host list, no reason is left for the renderer to keep the
    // lights, and they go back.
    engine->fluxplay_engine_changed(models::fluxplay_engine_model_data{});
    EXPECT_FALSE(firmware->keyLedsFromRenderer());
}

// In D major's easy mode middle C plays D and key 62 plays E.
TEST_F(KeyglowEngine, EasyModeLightsTheKeyThatPlaysAHeldNote)
{
    // The zone plays on the channel with index 3, the one on which the notes are held below, so a
    // key can only be dim because of its note.
    make(template_of({zone(127, "Green", 3)}));
    engine->fluxplay_engine_changed(arpeggiator_on());
    // Held before easy mode: translated when it comes on.
    engine->note_on_state_changed(held({{3, 64}}));

    engine->fluxplay_engine_changed(scale_on(models::mapping_mode::easy, models::root_note::d));

    // Key 62 plays E, note 64, which is held; key 64 itself plays F#, note 66, which is not, so it
    // stays dim.
    EXPECT_EQ(light_of_note(62), bright(green));
    EXPECT_EQ(light_of_note(64), dim(green));
    EXPECT_EQ(light_of_note(61), 0);  // black keys play nothing

    // Moving the held note from 64 to 66 moves the bright light from key 62 to key 64, as the
    // translation also applies to notes that change while easy mode is on.
    engine->note_on_state_changed(held({{3, 66}}));
    EXPECT_EQ(light_of_note(62), dim(green));
    EXPECT_EQ(light_of_note(64), bright(green));

    // Back in guide mode the notes are the keys again.
    engine->fluxplay_engine_changed(scale_on(models::mapping_mode::guide, models::root_note::d));
    EXPECT_EQ(light_of_note(66), bright(green));
}

TEST_F(KeyglowEngine, MoreKeysThanKeyLightsAreRefusedAtConstruction)
{
    // 88 keys is the largest count accepted; 89 throws from the constructor, before an engine
    // exists.
    EXPECT_THROW(make(template_of({zone(127)}), 89), std::length_error);
    EXPECT_NO_THROW(make(template_of({zone(127)}), 88));
}

}  // namespace
}  // namespace vq::odr::renderer
