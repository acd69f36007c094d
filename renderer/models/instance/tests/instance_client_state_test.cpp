/*
 * Feeds literal MessagePack values to the reader of the host-owned record and compares the result,
 * the logged warnings or the exception; the last test goes the other way and compares the bytes
 * packed for the device-owned record. Most cases build a full record with host_state, so that only
 * the keys under test differ from the filler, and pass it through read. The fixture's log tells an
 * absent key, which is only warned about, from a nil one. Where a registry is used, the integers
 * in the maps are positions in the list given to registry_of.
 */
#include "models/instance/instance_client_state_data.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "models/testing/registry_builder.hpp"
#include "models/testing/written.hpp"

#include "base/testing/log_capture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vq::odr::models::testing;
using namespace vq::odr::pmx::instance;
using vq::msgpack_support::symbol_registry;
using lines = std::vector<std::string>;

// Tests append the key name to this prefix and compare whole lines, so it must match the logged
// text exactly.
const std::string missing = "warning: match_dictionary_elements: expected key missing: ";

host_owned_instance_client_state_data read(const msgpack_literal& input, const symbol_registry* registry = nullptr)
{
    // Kept in a named local until the conversion returns, because the object from get() refers to
    // memory that the unpacked value owns.
    const auto unpacked = input.unpacked();
    return convert_host_owned_instance_client_state_data(unpacked.get(), registry);
}

// Every key of the host-owned record, each with the value given or nil.
msgpack_literal host_state(std::initializer_list<std::pair<std::string_view, msgpack_literal>> values)
{
    // The first entry with the key wins. A name in `values` that the map below does not ask for is
    // dropped silently, so a misspelt key shows up as nil and not as an error.
    const auto value = [&](std::string_view key) {
        for (const auto& [k, v] : values) {
            if (k == key) {
                return v;
            }
        }
        // Spelled as a msgpack_literal because both returns of the lambda must deduce the same
        // type.
        return msgpack_literal(nullptr);
    };
    // The two enabled flags are fixed at false since the reader refuses nil for them. Passing
    // either one in `values` has no effect; tests of those flags build their own map.
    return map({{"transport_section_state", value("transport_section_state")},
                {"undo_state", value("undo_state")},
                {"current_preset_name", value("current_preset_name")},
                {"current_track_name", value("current_track_name")},
                {"current_track_number", value("current_track_number")},
                {"status_message", value("status_message")},
                {"tempo", value("tempo")},
                {"dawcontrol_plugin_identifier", value("dawcontrol_plugin_identifier")},
                {"master_volume", value("master_volume")},
                {"active_keyswitch", value("active_keyswitch")},
                {"fluxplay_enabled", false},
                {"browser_enabled", false},
                {"quantize_state", value("quantize_state")}});
}

class InstanceClientState : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so each test gets its own capture.
    vq::testing::log_capture log;
};

TEST_F(InstanceClientState, NilEverywhereLeavesEveryValueAbsent)
{
    // The two false flags equal the record's defaults, which is why a default-constructed record
    // can be the expected value.
    EXPECT_EQ(read(host_state({})), host_owned_instance_client_state_data{});
    EXPECT_EQ(log.lines(), lines{});
}

TEST_F(InstanceClientState, ReadsTheTransportAndTheOtherValues)
{
    // Covers the encodings the reader accepts besides the obvious ones: a track name sent as
    // binary, a tempo sent as an integer, and the largest 32-bit track number.
    const auto state = read(host_state({
        {"transport_section_state", map({{"transport", "playing"},
                                         {"recording", "armed"},
                                         {"metro", "on"},
                                         {"loop", nullptr},
                                         {"tap_tempo", "disabled"},
                                         {"count_in", "off"}})},
        {"undo_state", map({{"can_undo", true}, {"can_redo", false}})},
        {"current_track_name", bin("Bass")},
        {"current_track_number", 4294967295U},
        {"status_message", ""},
        {"tempo", 120},
        {"master_volume", float32(0.5F)},
        {"quantize_state", map({{"can_quantize", false}, {"can_quantize_half", true}})},
    }));

    // The values follow the field order: transport, recording, metro, loop, tap_tempo, count_in.
    // The nil "loop" becomes nullopt, while "disabled" is a toggle state of its own.
    EXPECT_EQ(state.transport_section_state,
              (transport_section_state{transport_state::playing, recording_state::armed, toggle_state::on, std::nullopt,
                                       toggle_state::disabled, toggle_state::off}));
    EXPECT_EQ(state.undo_state, (undo_state{true, false}));
    EXPECT_EQ(state.quantize_state, (quantize_state{false, true}));
    EXPECT_EQ(state.current_track_name, "Bass");
    EXPECT_EQ(state.current_track_number, 4294967295U);
    // An empty text is something to show; nil is not.
    EXPECT_EQ(state.status_message, std::string());
    // This key was not listed above, so host_state sent it as nil.
    EXPECT_EQ(state.current_preset_name, std::nullopt);
    EXPECT_EQ(state.tempo, 120.0F);
    EXPECT_EQ(state.master_volume, 0.5F);
    EXPECT_EQ(log.lines(), lines{});
}

TEST_F(InstanceClientState, AnEmptyNestedMapIsPresentWithDefaultsAndAWarningPerKey)
{
    const auto state = read(host_state({{"transport_section_state", map({})}}));

    // An absent optional would compare unequal to this default value, so the check also proves
    // that the nested state is present.
    EXPECT_EQ(state.transport_section_state, transport_section_state{});
    // The order counts too: the warnings come in the order of the nested keys.
    EXPECT_EQ(log.lines(), (lines{missing + "transport", missing + "recording", missing + "metro", missing + "loop",
                                  missing + "tap_tempo", missing + "count_in"}));
}

TEST_F(InstanceClientState, RefusesWrongKindsNamesAndNumbers)
{
    // Each entry fails for one reason: a nil or unknown name, wrong letter case, an array for a
    // map, an integer for a boolean, a number outside 0 to 4294967295, a number for a text and a
    // text for a number.
    const std::vector<std::pair<std::string_view, msgpack_literal>> refused{
        {"transport_section_state", map({{"transport", nullptr}})},
        {"transport_section_state", map({{"transport", "play"}})},
        {"transport_section_state", map({{"metro", "On"}})},
        {"transport_section_state", array({})},
        {"undo_state", map({{"can_undo", 1}})},
        {"current_track_number", -1},
        {"current_track_number", 4294967296ULL},
        {"current_preset_name", 3},
        {"tempo", "120"},
    };
    for (const auto& [key, value] : refused) {
        // The key is streamed so that a failure tells which entry was accepted.
        EXPECT_THROW(read(host_state({{key, value}})), msgpack::type_error) << key;
    }
    // Built without host_state, which fixes these flags. The other keys are missing here, but that
    // alone does not throw, so the exception comes from the flag's value.
    EXPECT_THROW(read(map({{"fluxplay_enabled", 1}})), msgpack::type_error);
    EXPECT_THROW(read(map({{"browser_enabled", nullptr}})), msgpack::type_error);
}

TEST_F(InstanceClientState, WithARegistryKeysNamesAndTextsMayBeIds)
{
    // Ids count from 0 in list order: 1 is "transport", 2 "paused", 4 "Grand Piano" and 5
    // "fluxplay_enabled".
    const auto registry = registry_of({"transport_section_state", "transport", "paused", "current_preset_name",
                                       "Grand Piano", "fluxplay_enabled"});

    // Reads as transport_section_state {transport: paused}, current_preset_name "Grand Piano" and
    // fluxplay_enabled true.
    const auto state = read(map({{0, map({{1, 2}})}, {3, 4}, {5, true}}), registry.get());

    EXPECT_EQ(state.transport_section_state->transport, transport_state::paused);
    EXPECT_EQ(state.current_preset_name, "Grand Piano");
    EXPECT_TRUE(state.fluxplay_enabled);
    // The six names have ids 0 to 5, so 6 is the first id without a text.
    EXPECT_THROW(read(map({{3, 6}}), registry.get()), msgpack::type_error);
}

TEST_F(InstanceClientState, WritesTheDeviceOwnedHalf)
{
    const device_owned_instance_client_state_data state{instance_page::fluxplay, true};

    // Comparing encoded bytes fixes the order of the keys as well as their values.
    EXPECT_EQ(written([&](auto& packer) { pack_device_owned_instance_client_state_data(packer, nullptr, state); }),
              map({{"page", "fluxplay"}, {"has_keyglow_focus", true}}).encoded());

    const auto registry = registry_of({"has_keyglow_focus", "fluxplay"});
    // 0x82 opens a map of two entries. "page" is not in the registry and stays a four-character
    // text (0xA4), followed by id 1 for "fluxplay"; then id 0 for "has_keyglow_focus" and 0xC3 for
    // true.
    EXPECT_EQ(
        written([&](auto& packer) { pack_device_owned_instance_client_state_data(packer, registry.get(), state); }),
        (bytes{0x82, 0xA4, 'p', 'a', 'g', 'e', 0x01, 0x00, 0xC3}));
}

}  // namespace
