#include "models/fluxplay_engines/fluxplay_engine_wire_forms.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "models/testing/registry_builder.hpp"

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

fluxplay_scale_engine_state read(const msgpack_literal& input, const symbol_registry* registry = nullptr)
{
    const auto unpacked = input.unpacked();
    return vq::odr::codec::read_record<fluxplay_scale_engine_state>(unpacked.get(), registry);
}

msgpack_literal list(std::initializer_list<msgpack_literal> items, unsigned selection)
{
    return map({{"items", array(items)}, {"selection", selection}});
}

const item_selection_list c_major_root{{"C", "D"}, 0};

class ScaleEngine : public ::testing::Test {
protected:
    vq::testing::log_capture log;
};

TEST_F(ScaleEngine, WithoutAModeItIsTheScaleWithEmptyLists)
{
    const auto engine = read(map({{"enabled", true}, {"user_chords_enabled", false}}));

    EXPECT_TRUE(engine.enabled);
    EXPECT_EQ(engine.engine_model, fluxplay_scale_engine_model(fluxplay_scale_settings{}));
    EXPECT_EQ(log.lines(), lines{missing + "engine_model"});
}

TEST_F(ScaleEngine, TheHarmonizerKeepsTheListsItWasNotSent)
{
    const auto scale = map({{"bank", list({"Major"}, 0)}, {"type", list({}, 0)}});
    const auto harmonizer = map({{"root_note", list({"C", "D"}, 0)}, {"scale", scale}});
    const auto engine = read(map({{"enabled", true},
                                  {"engine_model", map({{"harmonizer", harmonizer}})},
                                  {"user_chords_enabled", false}}));

    fluxplay_harmonizer_settings expected;
    expected.root_note = c_major_root;
    expected.scale.bank = {{"Major"}, 0};
    EXPECT_EQ(engine.engine_model, fluxplay_scale_engine_model(expected));
    EXPECT_EQ(log.lines(), (lines{missing + "key_mapping", missing + "type", missing + "position"}));
}

TEST_F(ScaleEngine, ChordSetsAndUserChordsReadTheSameMapAsDifferentModes)
{
    const auto chords =
        map({{"root_note", list({"C", "D"}, 0)}, {"type", list({"Pop"}, 0)}, {"position", list({}, 3)}});
    const fluxplay_chord_set_settings chord_set{c_major_root, {{"Pop"}, 0}, {{}, 3}};
    const fluxplay_user_chord_settings user_chord{c_major_root, {{"Pop"}, 0}, {{}, 3}};

    EXPECT_EQ(read(map({{"engine_model", map({{"chord_set", chords}})}})).engine_model,
              fluxplay_scale_engine_model(chord_set));
    EXPECT_EQ(read(map({{"engine_model", map({{"user_chord", chords}})}})).engine_model,
              fluxplay_scale_engine_model(user_chord));
}

TEST_F(ScaleEngine, AScaleWithoutABankWarnsOnce)
{
    const auto engine = read(map({{"engine_model", map({{"scale", map({{"root_note", list({}, 0)},
                                                                       {"scale", map({{"type", list({"Dorian"}, 0)}})},
                                                                       {"key_mapping", list({}, 0)}})}})}}));

    EXPECT_EQ(std::get<fluxplay_scale_settings>(engine.engine_model).scale,
              (fluxplay_scale_selection{{}, {{"Dorian"}, 0}}));
    EXPECT_EQ(log.lines(), (lines{missing + "bank", missing + "enabled", missing + "user_chords_enabled"}));
}

TEST_F(ScaleEngine, ModesByRegistryIdAndRefusals)
{
    const auto registry = registry_of({"engine_model", "harmonizer", "note_repeat"});
    EXPECT_EQ(read(map({{0, map({{1, map({})}})}}), registry.get()).engine_model.index(), 1U);

    const std::vector<std::pair<msgpack_literal, const symbol_registry*>> refused{
        {map({{"engine_model", map({{"note_repeat", map({})}})}}), nullptr},
        {map({{0, map({{2, map({})}})}}), registry.get()},
        {map({{"engine_model", map({{"scale", map({{"scale", array({})}})}})}}), nullptr},
        {map({{"engine_model", map({{"chord_set", map({{"type", list({"0123456789abcdefg"}, 0)}})}})}}), nullptr},
        {map({{"user_chords_enabled", 1}}), nullptr},
    };
    for (const auto& [input, with] : refused) {
        EXPECT_THROW(read(input, with), msgpack::type_error);
    }
}

}  // namespace
