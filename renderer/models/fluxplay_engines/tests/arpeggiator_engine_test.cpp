#include "models/fluxplay_engines/fluxplay_engine_state.hpp"
#include "models/fluxplay_engines/fluxplay_engine_wire_forms.hpp"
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

const std::string missing = "warning: match_dictionary_elements: expected key missing: ";

template <typename Record>
Record read(const msgpack_literal& input, const symbol_registry* registry = nullptr)
{
    const auto unpacked = input.unpacked();
    return vq::odr::codec::read_record<Record>(unpacked.get(), registry);
}

fluxplay_engine_state read_state(const msgpack_literal& input, const symbol_registry* registry = nullptr)
{
    const auto unpacked = input.unpacked();
    return convert_fluxplay_engine_state(unpacked.get(), registry);
}

msgpack_literal shortcut(std::string_view label, bool enabled)
{
    return map({{"label", label}, {"enabled", enabled}});
}

class ArpeggiatorEngine : public ::testing::Test {
protected:
    vq::testing::log_capture log;
};

TEST_F(ArpeggiatorEngine, MissingKeysKeepTheDefaultsWithAWarningEach)
{
    EXPECT_EQ(read_state(map({})), fluxplay_engine_state{});
    EXPECT_TRUE(fluxplay_engine_state{}.arpeggiator_engine.mode_interactable);
    EXPECT_EQ(log.lines(), (lines{missing + "arpeggiator_engine", missing + "scale_engine"}));

    log.clear();
    const auto rate = map({{"items", array({"1/8", "1/16"})}, {"selection", 1}});
    const auto engine = map({{"enabled", true}, {"engine_model", map({{"arpeggiator", map({{"rate", rate}})}})}});
    const auto state = read_state(map({{"arpeggiator_engine", engine}}));
    const auto& arpeggiator = std::get<fluxplay_arpeggiator_settings>(state.arpeggiator_engine.engine_model);
    EXPECT_TRUE(state.arpeggiator_engine.enabled);
    EXPECT_TRUE(state.arpeggiator_engine.mode_interactable);
    EXPECT_EQ(arpeggiator.rate, (item_selection_list{{"1/8", "1/16"}, 1}));
    EXPECT_EQ(arpeggiator.swing, std::nullopt);
    EXPECT_EQ(state.scale_engine, fluxplay_scale_engine_state{});
    lines expected;
    for (const char* key : {"type", "sequence", "swing", "octaves", "dynamic", "gate", "retrigger", "repeat", "offset",
                            "inversion", "min_key", "max_key", "hold", "softbutton_shortcuts", "mode_interactable",
                            "scale_engine"}) {
        expected.push_back(missing + key);
    }
    EXPECT_EQ(log.lines(), expected);
}

TEST_F(ArpeggiatorEngine, ItemTextsHoldSixteenBytes)
{
    const auto list = read<item_selection_list>(map({{"items", array({"", "0123456789abcdef"})}, {"selection", 0}}));
    EXPECT_EQ(list.items.at(1), "0123456789abcdef");

    for (const auto& refused : {msgpack_literal("0123456789abcdefg"), bin("x"), msgpack_literal(1)}) {
        EXPECT_THROW(read<item_selection_list>(map({{"items", array({refused})}})), msgpack::type_error);
    }
    EXPECT_THROW(read<fluxplay_softbutton_shortcut>(map({{"label", "0123456789abcdefg"}})), msgpack::type_error);
}

TEST_F(ArpeggiatorEngine, ASelectionPastTheItemsIsKeptButSelectsNothing)
{
    const auto list = read<item_selection_list>(map({{"items", array({"a", "b", "c"})}, {"selection", 7}}));
    EXPECT_EQ(list.selection, 7U);
    EXPECT_EQ(list.selected_item(), nullptr);
    EXPECT_EQ(*read<item_selection_list>(map({{"items", array({"a", "b", "c"})}, {"selection", 2}})).selected_item(),
              "c");
    EXPECT_EQ(read<item_selection_list>(map({{"selection", 4294967295U}})).selection, 4294967295U);

    for (const auto& refused : {msgpack_literal(-1), msgpack_literal(4294967296ULL), msgpack_literal(1.0)}) {
        EXPECT_THROW(read<item_selection_list>(map({{"selection", refused}})), msgpack::type_error);
    }
}

TEST_F(ArpeggiatorEngine, RangesTakeNumbersAndKeysTakeBytes)
{
    EXPECT_EQ(read<fluxplay_value_range>(map({{"min", 0}, {"max", 100}, {"value", -50}})),
              (fluxplay_value_range{0.0F, 100.0F, -50.0F}));
    EXPECT_EQ(read<fluxplay_value_range>(map({{"min", float32(0.25F)}, {"max", 0.5}, {"value", 2.0}})),
              (fluxplay_value_range{0.25F, 0.5F, 2.0F}));
    EXPECT_EQ(read<fluxplay_key_range>(map({{"min", 0}, {"max", 255}, {"value", 128}})),
              (fluxplay_key_range{0, 255, 128}));

    EXPECT_THROW(read<fluxplay_value_range>(map({{"value", true}})), msgpack::type_error);
    EXPECT_THROW(read<fluxplay_key_range>(map({{"value", 256}})), msgpack::type_error);
    EXPECT_THROW(read<fluxplay_key_range>(map({{"value", -1}})), msgpack::type_error);
}

TEST_F(ArpeggiatorEngine, SwingMayBeNilButGateMayNot)
{
    const auto settings = read<fluxplay_note_repeat_settings>(map({{"swing", nullptr}}));
    EXPECT_EQ(settings.swing, std::nullopt);
    EXPECT_EQ(read<fluxplay_note_repeat_settings>(map({{"swing", map({{"value", 3}})}})).swing,
              (fluxplay_value_range{0.0F, 0.0F, 3.0F}));
    EXPECT_THROW(read<fluxplay_note_repeat_settings>(map({{"gate", nullptr}})), msgpack::type_error);
    EXPECT_THROW(read<fluxplay_arpeggiator_settings>(map({{"hold", 1}})), msgpack::type_error);
}

TEST_F(ArpeggiatorEngine, ShortcutsAreFourWithARegistryAndUpToFourWithout)
{
    const auto registry = registry_of({"softbutton_shortcuts"});
    const auto three = array({shortcut("A", true), shortcut("B", false), shortcut("C", true)});
    const auto four = array({shortcut("A", true), shortcut("B", false), shortcut("C", true), shortcut("D", true)});
    const auto five = array({shortcut("A", true), shortcut("B", false), shortcut("C", true), shortcut("D", true),
                             shortcut("E", true)});

    const auto without = read<fluxplay_note_repeat_settings>(map({{"softbutton_shortcuts", three}}));
    EXPECT_EQ(without.softbutton_shortcuts[2], (fluxplay_softbutton_shortcut{"C", true}));
    EXPECT_EQ(without.softbutton_shortcuts[3], fluxplay_softbutton_shortcut{});
    EXPECT_EQ(read<fluxplay_note_repeat_settings>(map({{0, four}}), registry.get()).softbutton_shortcuts[3],
              (fluxplay_softbutton_shortcut{"D", true}));

    EXPECT_THROW(read<fluxplay_note_repeat_settings>(map({{0, three}}), registry.get()), msgpack::type_error);
    EXPECT_THROW(read<fluxplay_note_repeat_settings>(map({{0, five}}), registry.get()), msgpack::type_error);
    EXPECT_THROW(read<fluxplay_note_repeat_settings>(map({{"softbutton_shortcuts", five}})), msgpack::type_error);
}

TEST_F(ArpeggiatorEngine, TheModeIsOneEntryNamedExactlyOrByRegistryId)
{
    const auto registry = registry_of({"engine_model", "note_repeat", "scale"});
    using engine = fluxplay_arpeggiator_engine_state;

    EXPECT_EQ(read<engine>(map({{"engine_model", map({{"note_repeat", map({})}})}})).engine_model.index(), 1U);
    EXPECT_EQ(read<engine>(map({{0, map({{1, map({})}})}}), registry.get()).engine_model.index(), 1U);

    const std::vector<std::pair<msgpack_literal, const symbol_registry*>> refused{
        {map({{"engine_model", map({{"Note_Repeat", map({})}})}}), nullptr},
        {map({{"engine_model", map({{"arpeggiator", map({})}, {"note_repeat", map({})}})}}), nullptr},
        {map({{"engine_model", map({})}}), nullptr},
        {map({{"engine_model", map({{1, map({})}})}}), nullptr},
        {map({{"engine_model", map({{"note_repeat", nullptr}})}}), nullptr},
        {map({{0, map({{2, map({})}})}}), registry.get()},
        {map({{0, map({{3, map({})}})}}), registry.get()},
        {map({{0, map({{-1, map({})}})}}), registry.get()},
        {map({{0, map({{65536, map({})}})}}), registry.get()},
    };
    for (const auto& [input, with] : refused) {
        EXPECT_THROW(read<engine>(input, with), msgpack::type_error);
    }
}

TEST_F(ArpeggiatorEngine, WritesTheParametersInFieldOrder)
{
    fluxplay_engine_state state;
    fluxplay_note_repeat_settings repeat;
    repeat.rate = {{"1/4", "1/8"}, 300};
    repeat.gate = {0.0F, 100.0F, 1.0F};
    repeat.hold = true;
    repeat.softbutton_shortcuts[0] = {"Hold", true};
    state.arpeggiator_engine = {true, repeat, false};
    state.scale_engine.engine_model = fluxplay_user_chord_settings{};
    state.scale_engine.user_chords_enabled = true;

    const auto empty_list = map({{"items", array({})}, {"selection", 0}});
    const auto expected = array({
        "inst",
        map({{"arpeggiator_engine",
              map({{"enabled", true},
                   {"engine_model",
                    map({{"note_repeat",
                          map({{"rate", map({{"items", array({"1/4", "1/8"})},
                                             {"selection", msgpack_literal::raw({0xCD, 0x01, 0x2C})}})},
                               {"swing", nullptr},
                               {"gate", map({{"min", float32(0.0F)},
                                             {"max", float32(100.0F)},
                                             {"value", float32(1.0F)}})},
                               {"hold", true},
                               {"softbutton_shortcuts", array({shortcut("Hold", true), shortcut("", false),
                                                               shortcut("", false), shortcut("", false)})}})}})},
                   {"mode_interactable", false}})},
             {"scale_engine",
              map({{"enabled", false},
                   {"engine_model",
                    map({{"user_chord",
                          map({{"root_note", empty_list}, {"type", empty_list}, {"position", empty_list}})}})},
                   {"user_chords_enabled", true}})}}),
    });
    EXPECT_EQ(written([&](auto& packer) { pack_fluxplay_engine_state(packer, nullptr, vq::symbol("inst"), state); }),
              expected.encoded());

    const auto registry = registry_of({"inst", "arpeggiator_engine", "note_repeat", "user_chord", "hold"});
    const bytes with_ids =
        written([&](auto& packer) { pack_fluxplay_engine_state(packer, registry.get(), vq::symbol("inst"), state); });
    EXPECT_EQ((bytes(with_ids.begin(), with_ids.begin() + 4)), (bytes{0x92, 0x00, 0x82, 0x01}));
    EXPECT_EQ(read_state(msgpack_literal::raw(bytes(with_ids.begin() + 2, with_ids.end())), registry.get()), state);
}

}  // namespace
