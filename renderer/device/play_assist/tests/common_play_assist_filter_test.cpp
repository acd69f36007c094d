/*
 * Checks the rules that turn button and encoder events into actions, with the real controller
 * working on a real engine model. The rule tables build a page_fixture from a small page_state,
 * send it one event and compare what handle_event returns. That action is only a proposal: the
 * engines change when it is passed to apply, which the min and max key test does to carry an edit
 * on to the next event. The later tests read counts and values straight from the controller, or
 * damage the model to see that the quantizers hold still.
 */
#include "device/play_assist/play_assist_event_controller.hpp"

#include "base/testing/log_capture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

using models::arpeggiator_mode;
using models::fluxplay_focus_engine;
using models::scale_mode;
using scale = scale_engine_parameter;
using arp = arp_engine_parameter;
namespace events = client_actions;

// Takes the place of the hardware: the fixture sets shift directly, and a request to refresh the
// LEDs is accepted and ignored.
class shift_delegate final : public abstract_play_assist_device_specific_delegate {
public:
    void refresh_leds() override {}
    bool shift_held() const override { return shift; }
    bool shift = false;
};

// Cast to a focus enumeration both in page_fixture and in viewstate, so the two numbers must match
// the numbering of each.
constexpr std::uint8_t arpeggiator_view = 0;
constexpr std::uint8_t scale_view = 1;

// The page's state that the rules read.
struct page_state {
    std::uint8_t view = arpeggiator_view;
    std::uint8_t page = 0;
    arpeggiator_mode mode = arpeggiator_mode::arpeggiator;
    scale_mode scales = scale_mode::scale;
    bool shift = false;
};

struct page_fixture {
    explicit page_fixture(const page_state& state)
    {
        auto& data = engine->data();
        data.fluxplay_focus = static_cast<models::fluxplay_focus_kind>(state.view);
        data.arpeggiator_model.page = state.page;
        data.arpeggiator_model.mode = state.mode;
        data.scale_model.scale_mode = state.scales;
        delegate->shift = state.shift;
        // The controller's constructor has already set the quantizers from the default engines.
        // The state above was written after that, so without a second refresh they would keep the
        // default ranges and indices.
        controller.refresh_quantizers();
    }

    // Members are initialised in the order declared. The global model and the controller both take
    // the engine, so it has to come first and the controller last.
    std::shared_ptr<models::fluxplay_engine_model> engine = std::make_shared<models::fluxplay_engine_model>();
    std::shared_ptr<models::global_play_assist_model> global = std::make_shared<models::global_play_assist_model>(engine);
    std::shared_ptr<shift_delegate> delegate = std::make_shared<shift_delegate>();
    // The tracker is null, which the controller accepts: a focus change is then simply not
    // recorded.
    play_assist_event_controller controller{engine, global, delegate, nullptr,
                                            client_odr_client_name(vq::symbol("play_assist"))};
};

play_assist_action viewstate(std::uint8_t view, std::uint8_t page)
{
    return models::fluxplay_device_owned_viewstate{static_cast<fluxplay_focus_engine>(view), page};
}

struct rule_row {
    const char* name;
    page_state state;
    client_action event;
    std::optional<play_assist_action> expected;
};

void expect_rules(const std::vector<rule_row>& rows)
{
    for (const rule_row& row : rows) {
        // A new fixture for each row, so that neither quantizer movement nor engine state carries
        // over from the row before.
        page_fixture page(row.state);
        // Only the returned action is compared, and nothing is applied; nullopt means that the
        // event gives no action in that state.
        EXPECT_EQ(page.controller.handle_event(row.event), row.expected) << row.name;
    }
}

// These initialisers go by position, so the order of page_state's members matters: a state that
// sets the scale mode has to spell out the view, the page and the engine mode before it.
constexpr page_state arp_page_0{};
constexpr page_state arp_page_1{arpeggiator_view, 1};
constexpr page_state repeat_page_0{arpeggiator_view, 0, arpeggiator_mode::note_repeat};
constexpr page_state scale_view_scale{scale_view};
constexpr page_state scale_view_harmonizer{scale_view, 0, arpeggiator_mode::arpeggiator, scale_mode::harmonizer};
constexpr page_state scale_view_chord_set{scale_view, 0, arpeggiator_mode::arpeggiator, scale_mode::chord_set};

// Works on a copy, so the shared constants stay as they are.
page_state shifted(page_state state)
{
    state.shift = true;
    return state;
}

events::display_button press(std::uint8_t button)
{
    return {true, button};
}

// The default delta of 0.07 is just past the coarse threshold of 0.06, so one turn moves a freshly
// set quantizer by one step. The quantizers of the two keys need only 0.015, and their tests pass
// smaller deltas.
events::erp_event turn(std::uint8_t encoder, float delta = 0.07F)
{
    return {encoder, delta};
}

TEST(PlayAssistQuantizers, EachHasItsParameterStepThresholdsAndRange)
{
    struct row {
        std::size_t number;
        std::uint8_t parameter;
        std::int32_t max;
    };
    // Harmonizer mode on the default scale gives the type parameter its 15 chromatic chords, hence
    // the maximum of 14 for quantizer 6. In plain scale mode the count would be 0 and there would
    // be no range to check.
    page_fixture harmonizer(scale_view_harmonizer);
    page_fixture repeat(repeat_page_0);
    constexpr auto s = [](scale parameter) { return static_cast<std::uint8_t>(parameter); };
    constexpr auto a = [](arp parameter) { return static_cast<std::uint8_t>(parameter); };
    // Each maximum is the last index of the controller's list: 12 root notes give 11 and 19
    // positions give 18. The min key reaches 127 because that is the default max key, which bounds
    // it.
    for (const row& expected : {row{1, s(scale::rootnote_selected), 11}, row{2, s(scale::scale_bank_selected), 7},
                                row{3, s(scale::scale_type_selected), 14}, row{4, s(scale::key_mapping_selected), 3},
                                row{5, s(scale::scale_mode_selected), 2}, row{6, s(scale::type_selected), 14},
                                row{7, s(scale::position_selected), 18}, row{8, a(arp::engine_mode), 1},
                                row{9, a(arp::arp_rate_selected), 21}, row{10, a(arp::note_repeat_rate_selected), 21},
                                row{11, a(arp::arp_type_selected), 4}, row{12, a(arp::arp_sequence_selected), 8},
                                row{13, a(arp::arp_octaves_selected), 7}, row{14, a(arp::arp_retrigger_selected), 16},
                                row{15, a(arp::arp_repeat_selected), 7}, row{16, a(arp::arp_offset_selected), 16},
                                row{17, a(arp::arp_inversion_selected), 8}, row{18, a(arp::arp_min_key_change), 127},
                                row{19, a(arp::arp_max_key_change), 127}}) {
        // Quantizer 10 has its range in note-repeat mode only.
        const auto& quantizer =
            (expected.number == 10 ? repeat : harmonizer).controller.quantizer(expected.number);
        // The two keys have up to 128 values, so their quantizers use a quarter of the usual step,
        // 0.025 against 0.1, to cross the range in fewer turns.
        const bool fine = expected.number >= 18;
        EXPECT_EQ(quantizer.parameter, expected.parameter) << expected.number;
        EXPECT_EQ(quantizer.accumulator.step, fine ? 0.025F : 0.1F) << expected.number;
        EXPECT_EQ(quantizer.accumulator.upper_threshold, fine ? 0.015F : 0.06F) << expected.number;
        EXPECT_EQ(quantizer.accumulator.lower_threshold, fine ? -0.015F : -0.06F) << expected.number;
        EXPECT_EQ(quantizer.accumulator.min_index, 0) << expected.number;
        EXPECT_EQ(quantizer.accumulator.max_index, expected.max) << expected.number;
    }
}

TEST(PlayAssistQuantizers, ASlowTurnStepsOnceTheThresholdIsCrossed)
{
    page_fixture page(scale_view_scale);
    // 0.05 stays below the threshold of 0.06. The second turn brings the sum to 0.10, which
    // crosses it and moves the root note from 0 to 1.
    EXPECT_EQ(page.controller.handle_event(turn(1, 0.05F)), std::nullopt);
    EXPECT_EQ(page.controller.handle_event(turn(1, 0.05F)),
              play_assist_action(scale_engine_change{scale::rootnote_selected, 1}));
}

TEST(PlayAssistQuantizers, TurningPastTheRangeEndBuildsNoBacklog)
{
    page_fixture page(scale_view_scale);
    // b is index 11, the last root note. The model is edited directly, so the touch that follows
    // is needed to bring the quantizer up to 11 before the turns.
    page.engine->data().scale_model.root_note = models::root_note::b;
    page.controller.handle_event(events::erp_touch_event{1, true});
    EXPECT_EQ(page.controller.handle_event(turn(1, 1.0F)), std::nullopt);
    EXPECT_EQ(page.controller.handle_event(turn(1, 1.0F)), std::nullopt);
    // The two large turns were dropped at the end of the range. Had they been summed, this small
    // turn back would only eat into a backlog of 2.0 and give nothing; instead it goes straight
    // from 11 to 10.
    EXPECT_EQ(page.controller.handle_event(turn(1, -0.07F)),
              play_assist_action(scale_engine_change{scale::rootnote_selected, 10}));
}

TEST(PlayAssistQuantizers, MinKeyStaysAtOrBelowMaxKeyAndMaxKeyAtOrAboveMinKey)
{
    page_fixture page(arp_page_1);
    auto& shortcut = page.engine->data().arpeggiator_model.current_shortcut_settings();
    // Leaves the min key 61 choices, so the huge turn below has to stop at index 60.
    shortcut.max_key = 60;
    // Any touch on page 1 recomputes both ranges.
    page.controller.handle_event(events::erp_touch_event{8, true});
    const auto min_key = page.controller.handle_event(turn(5, 100.0F));
    ASSERT_EQ(min_key, play_assist_action(arp_engine_change{arp::arp_min_key_change, 60}));
    // Needed before the next touch: the floor of the max key is the min key held in the model, and
    // handle_event alone hasn't changed that.
    page.controller.apply(*min_key);
    page.controller.handle_event(events::erp_touch_event{6, true});
    EXPECT_EQ(page.controller.quantizer(19).accumulator.min_index, 60);
    // Max key is 60 and can go no lower.
    EXPECT_EQ(page.controller.handle_event(turn(6, -100.0F)), std::nullopt);
    // 0.02 is past the fine threshold of 0.015, so the key moves by a single step.
    EXPECT_EQ(page.controller.handle_event(turn(6, 0.02F)),
              play_assist_action(arp_engine_change{arp::arp_max_key_change, 61}));
}

TEST(PlayAssistRules, TheScreenButtonsSwitchViewsToggleEnginesAndReset)
{
    // Button 1 belongs to the scale engine and button 2 to the arpeggiator. Pressed in its own
    // view a button toggles its engine, pressed in the other it changes the view, and with Shift
    // it toggles from either. The engines start switched off, so each toggle asks for true. The
    // first row starts on page 1 and expects page 0, so going to the scale view also returns to
    // the first page.
    expect_rules({
        {"1 in the arpeggiator view", arp_page_1, press(1), viewstate(scale_view, 0)},
        {"1 in the scale view", scale_view_scale, press(1), scale_engine_change{scale::enabled, true}},
        {"Shift 1 in the arpeggiator view", shifted(arp_page_0), press(1), scale_engine_change{scale::enabled, true}},
        {"2 in the scale view", scale_view_scale, press(2), viewstate(arpeggiator_view, 0)},
        {"2 in the arpeggiator view", arp_page_0, press(2), arp_engine_change{arp::enabled, true}},
        {"Shift 2 in the scale view", shifted(scale_view_scale), press(2), arp_engine_change{arp::enabled, true}},
        {"Shift 4 in the scale view", shifted(scale_view_scale), press(4), engine_reset{true}},
        {"Shift 4 in the arpeggiator view", shifted(arp_page_0), press(4), engine_reset{false}},
        {"4 in the scale view", scale_view_scale, press(4), std::nullopt},
        {"Shift 3", shifted(scale_view_scale), press(3), std::nullopt},
        {"Shift 6", shifted(arp_page_0), press(6), std::nullopt},
        {"1 released", arp_page_0, events::display_button{false, 1}, std::nullopt},
    });
}

TEST(PlayAssistRules, ShiftWithSevenAndEightSetsTheGlobalFocusAndResetIsRefusedWhileTheHostIsFocused)
{
    // One fixture serves the whole test, because the global focus left by one press decides what
    // the next one does.
    page_fixture page(shifted(scale_view_scale));
    // Without a host model 8 changes nothing.
    EXPECT_EQ(page.controller.handle_event(press(8)), std::nullopt);
    EXPECT_EQ(page.global->data().active_focus, models::play_assist_focus::onboard);

    page.global->set_host_fluxplay_model(std::make_shared<models::fluxplay_model>());
    // Buttons 7 and 8 change the global model inside handle_event and return no action, so the
    // result has to be read from that model.
    EXPECT_EQ(page.controller.handle_event(press(8)), std::nullopt);
    EXPECT_EQ(page.global->data().active_focus, models::play_assist_focus::external);
    // The same press gives an engine_reset at the end of the test; the global focus alone makes
    // the difference.
    EXPECT_EQ(page.controller.handle_event(press(4)), std::nullopt);

    EXPECT_EQ(page.controller.handle_event(press(7)), std::nullopt);
    EXPECT_EQ(page.global->data().active_focus, models::play_assist_focus::onboard);
    EXPECT_EQ(page.controller.handle_event(press(4)), play_assist_action(engine_reset{true}));
}

TEST(PlayAssistRules, TheScaleViewsEncodersFollowTheScaleMode)
{
    // The expected numbers are the default index moved by one. Mapping goes from 1 to 2, and the
    // position from 9, which is position 0 by hand, to 10. The harmonizer's bank is turned down
    // from 0 and has nowhere to go, while the chord set's mode is turned down because it is
    // already the last of three. Scale mode gives nothing for chord and position, and chord set
    // mode gives nothing for bank, scale and mapping.
    expect_rules({
        {"scale: root", scale_view_scale, turn(1), scale_engine_change{scale::rootnote_selected, 1}},
        {"scale: bank", scale_view_scale, turn(2), scale_engine_change{scale::scale_bank_selected, 1}},
        {"scale: scale", scale_view_scale, turn(3), scale_engine_change{scale::scale_type_selected, 1}},
        {"scale: mapping", scale_view_scale, turn(4), scale_engine_change{scale::key_mapping_selected, 2}},
        {"scale: mode", scale_view_scale, turn(5), scale_engine_change{scale::scale_mode_selected, 1}},
        {"scale: chord", scale_view_scale, turn(6), std::nullopt},
        {"scale: position", scale_view_scale, turn(7), std::nullopt},
        {"scale: 8", scale_view_scale, turn(8), std::nullopt},
        {"harmonizer: chord", scale_view_harmonizer, turn(6), scale_engine_change{scale::type_selected, 1}},
        {"harmonizer: position", scale_view_harmonizer, turn(7), scale_engine_change{scale::position_selected, 10}},
        {"harmonizer: bank", scale_view_harmonizer, turn(2, -0.07F), std::nullopt},
        {"chord set: root", scale_view_chord_set, turn(1), scale_engine_change{scale::rootnote_selected, 1}},
        {"chord set: bank", scale_view_chord_set, turn(2), std::nullopt},
        {"chord set: scale", scale_view_chord_set, turn(3), std::nullopt},
        {"chord set: mapping", scale_view_chord_set, turn(4), std::nullopt},
        {"chord set: mode", scale_view_chord_set, turn(5, -0.07F), scale_engine_change{scale::scale_mode_selected, 1}},
        {"chord set: chord", scale_view_chord_set, turn(6), scale_engine_change{scale::type_selected, 1}},
        {"touch", scale_view_scale, events::erp_touch_event{1, true}, std::nullopt},
        {"page right", scale_view_scale, events::button_page_right{true}, std::nullopt},
    });
}

TEST(PlayAssistRules, TheArpeggiatorViewsButtonsChangePagesHoldGateAndShortcuts)
{
    // Pages 0 and 1 are the two ends, so paging past either gives nothing, and note repeat doesn't
    // page right at all. Hold starts off, hence true; its parameter follows the engine mode,
    // though the controller stores both in one flag. Buttons 5 to 8 choose shortcuts 0 to 3 on the
    // press, not on the release, and not with Shift.
    expect_rules({
        {"page left on page 0", arp_page_0, events::button_page_left{true}, std::nullopt},
        {"page left on page 1", arp_page_1, events::button_page_left{true}, viewstate(arpeggiator_view, 0)},
        {"page right on page 0", arp_page_0, events::button_page_right{true}, viewstate(arpeggiator_view, 1)},
        {"page right on page 1", arp_page_1, events::button_page_right{true}, std::nullopt},
        {"page right released", arp_page_0, events::button_page_right{false}, std::nullopt},
        {"page right in note repeat", repeat_page_0, events::button_page_right{true}, std::nullopt},
        {"3: hold", arp_page_0, press(3), arp_engine_change{arp::arp_hold_changed, true}},
        {"3: note-repeat hold", repeat_page_0, press(3), arp_engine_change{arp::note_repeat_hold_changed, true}},
        {"4: gate reset", arp_page_1, press(4), arp_engine_trigger::arp_gate_reset_triggered},
        {"5", arp_page_0, press(5), arp_engine_trigger::arp_shortcut_0_triggered},
        {"6", arp_page_0, press(6), arp_engine_trigger::arp_shortcut_1_triggered},
        {"7", repeat_page_0, press(7), arp_engine_trigger::arp_shortcut_2_triggered},
        {"8", arp_page_0, press(8), arp_engine_trigger::arp_shortcut_3_triggered},
        {"Shift 5", shifted(arp_page_0), press(5), std::nullopt},
        {"5 released", arp_page_0, events::display_button{false, 5}, std::nullopt},
    });
}

TEST(PlayAssistRules, PageZerosEncodersByEngineMode)
{
    // The rate starts at index 9, so one step gives 10. Swing, dynamic and gate aren't quantized:
    // even a turn of 0.01 gives an action, whose value is the delta times 40. The table repeats
    // that product instead of a rounded literal because the floats are compared for equality.
    // Type, sequence and dynamic give nothing in note repeat.
    expect_rules({
        {"arpeggiator: mode", arp_page_0, turn(1), arp_engine_change{arp::engine_mode, 1}},
        {"arpeggiator: type", arp_page_0, turn(2), arp_engine_change{arp::arp_type_selected, 1}},
        {"arpeggiator: rate", arp_page_0, turn(3), arp_engine_change{arp::arp_rate_selected, 10}},
        {"arpeggiator: sequence", arp_page_0, turn(4), arp_engine_change{arp::arp_sequence_selected, 1}},
        {"arpeggiator: swing", arp_page_0, turn(5, 0.01F), arp_engine_change{arp::arp_swing_change_by, 0.01F * 40.0F}},
        {"arpeggiator: octaves", arp_page_0, turn(6), arp_engine_change{arp::arp_octaves_selected, 1}},
        {"arpeggiator: dynamic", arp_page_0, turn(7, -0.02F),
         arp_engine_change{arp::arp_dynamic_change_by, -0.02F * 40.0F}},
        {"arpeggiator: gate", arp_page_0, turn(8, 0.5F), arp_engine_change{arp::arp_gate_change_by, 0.5F * 40.0F}},
        {"note repeat: mode", repeat_page_0, turn(1, -0.07F), arp_engine_change{arp::engine_mode, 0}},
        {"note repeat: type", repeat_page_0, turn(2), std::nullopt},
        {"note repeat: rate", repeat_page_0, turn(3), arp_engine_change{arp::note_repeat_rate_selected, 10}},
        {"note repeat: sequence", repeat_page_0, turn(4), std::nullopt},
        {"note repeat: swing", repeat_page_0, turn(5, 0.01F),
         arp_engine_change{arp::note_repeat_swing_change_by, 0.01F * 40.0F}},
        {"note repeat: dynamic", repeat_page_0, turn(7), std::nullopt},
        {"note repeat: gate", repeat_page_0, turn(8, -0.01F),
         arp_engine_change{arp::note_repeat_gate_change_by, -0.01F * 40.0F}},
        {"touch", arp_page_0, events::erp_touch_event{3, true}, std::nullopt},
    });
}

TEST(PlayAssistRules, PageOnesEncodersInEitherMode)
{
    page_state repeat_page_1 = arp_page_1;
    repeat_page_1.mode = arpeggiator_mode::note_repeat;
    // An offset of 0 is index 8, so one step up gives 9. The keys are turned by only 0.02, enough
    // for their threshold of 0.015, and the max key goes down because it starts at the top, 127.
    expect_rules({
        {"retrigger", arp_page_1, turn(1), arp_engine_change{arp::arp_retrigger_selected, 1}},
        {"repeat", arp_page_1, turn(2), arp_engine_change{arp::arp_repeat_selected, 1}},
        {"offset", arp_page_1, turn(3), arp_engine_change{arp::arp_offset_selected, 9}},
        {"inversion", arp_page_1, turn(4), arp_engine_change{arp::arp_inversion_selected, 1}},
        {"min key", arp_page_1, turn(5, 0.02F), arp_engine_change{arp::arp_min_key_change, 1}},
        {"max key", arp_page_1, turn(6, -0.02F), arp_engine_change{arp::arp_max_key_change, 126}},
        {"7", arp_page_1, turn(7), std::nullopt},
        {"note repeat: retrigger", repeat_page_1, turn(1), arp_engine_change{arp::arp_retrigger_selected, 1}},
        {"touch", arp_page_1, events::erp_touch_event{5, true}, std::nullopt},
    });
}

TEST(PlayAssistRules, ATouchResynchronisesTheQuantizerWithTheEngines)
{
    page_fixture page(arp_page_0);
    // Changes the engine but not the quantizer, which stays at index 9 while the model is already
    // at 12.
    page.engine->data().arpeggiator_model.current_shortcut_settings().rate = models::arpeggiator_rate::sixteenth;
    // False is the finger leaving the encoder. That must not resynchronise, so the index is still
    // 9 afterwards; the touch below brings it to 12.
    EXPECT_EQ(page.controller.handle_event(events::erp_touch_event{3, false}), std::nullopt);
    EXPECT_EQ(page.controller.quantizer(9).accumulator.index, 9);
    EXPECT_EQ(page.controller.handle_event(events::erp_touch_event{3, true}), std::nullopt);
    EXPECT_EQ(page.controller.quantizer(9).accumulator.index, 12);

    // Touching encoder 1 takes the engine mode.
    page.engine->data().arpeggiator_model.mode = arpeggiator_mode::note_repeat;
    page.controller.handle_event(events::erp_touch_event{1, true});
    EXPECT_EQ(page.controller.quantizer(8).accumulator.index, 1);
}

// Engines whose swing and engine mode are fixed, as a host's may be.
class fixed_engines final : public abstract_common_play_assist_filter {
public:
    // Built without a global model, which the encoder turns in this test don't need.
    fixed_engines() : abstract_common_play_assist_filter(nullptr) {}
    std::int32_t max_key_floor() const override { return 0; }
    std::int32_t scale_value_count(scale_engine_parameter) const override { return 1; }
    std::int32_t arp_value_count(arp_engine_parameter) const override { return 1; }
    std::int32_t scale_value(scale_engine_parameter) const override { return 0; }
    std::int32_t arp_value(arp_engine_parameter) const override { return 0; }
    // This override and the next are what the test is about; play_assist_event_controller leaves
    // both to the base class.
    bool is_swing_editable() const override { return false; }
    bool is_engine_mode_editable() const override { return false; }
    std::uint8_t current_scale_mode() const override { return 0; }
    std::uint8_t view_focus() const override { return 0; }
    std::uint8_t current_engine_mode() const override { return mode; }
    std::uint8_t arp_page() const override { return 0; }
    bool is_shift_pressed() const override { return false; }
    std::uint8_t mode = 0;
};

TEST(PlayAssistRules, SwingAndEngineModeGiveNothingWhereTheEnginesFixThem)
{
    fixed_engines engines;
    EXPECT_EQ(engines.handle_event(turn(1)), std::nullopt);
    EXPECT_EQ(engines.handle_event(turn(5)), std::nullopt);
    // 1 is note repeat, where encoder 5 has a swing parameter of its own that must be refused as
    // well.
    engines.mode = 1;
    EXPECT_EQ(engines.handle_event(turn(5)), std::nullopt);
    // The gate still answers in the same mode, so the refusal above concerns swing and not the
    // whole page. The value is 0.1 times 40.
    EXPECT_EQ(engines.handle_event(turn(8, 0.1F)),
              play_assist_action(arp_engine_change{arp::note_repeat_gate_change_by, 4.0F}));
}

TEST(PlayAssistValues, TheChordCountFollowsTheChordKind)
{
    struct row {
        scale_mode mode;
        scale_selection scale;
        std::int32_t count;
    };
    // main_scale{1} and modes_scale{0} test the two halves of the chromatic rule separately: the
    // selection must be in the main bank, and it must be value 0 there. Missing either one gives
    // the 7 diatonic chords.
    for (const row& expected : {row{scale_mode::scale, main_scale{0}, 0}, row{scale_mode::harmonizer, main_scale{0}, 15},
                                row{scale_mode::harmonizer, main_scale{1}, 7},
                                row{scale_mode::harmonizer, modes_scale{0}, 7},
                                row{scale_mode::chord_set, main_scale{0}, 16}}) {
        page_fixture page(scale_view_scale);
        page.engine->data().scale_model.scale_mode = expected.mode;
        page.engine->data().scale_model.scale = expected.scale;
        EXPECT_EQ(page.controller.scale_value_count(scale::type_selected), expected.count)
            << static_cast<int>(expected.mode) << " " << expected.scale.index();
    }
    page_fixture page(scale_view_scale);
    // Numbers without a case of their own end in the default branch, which gives 19 for the scale
    // engine and 9 for the arpeggiator, the same 9 that the sequence gets.
    EXPECT_EQ(page.controller.scale_value_count(static_cast<scale>(8)), 19);
    EXPECT_EQ(page.controller.arp_value_count(arp::arp_sequence_selected), 9);
    EXPECT_EQ(page.controller.arp_value_count(static_cast<arp>(20)), 9);
}

TEST(PlayAssistValues, ThePositionIsAutomaticAtBothEnds)
{
    struct row {
        std::int32_t position;
        bool automatic;
        std::int32_t value;
    };
    // With automatic on only the sign counts, so -1 reads like -8 and 0 like 8. By hand the value
    // is the position plus 9, and 40 lies outside the list and reads as invalid.
    for (const row& expected : {row{-8, true, 0}, row{-1, true, 0}, row{0, true, 18}, row{8, true, 18},
                                row{-8, false, 1}, row{0, false, 9}, row{8, false, 17}, row{40, false, -1}}) {
        page_fixture page(scale_view_harmonizer);
        page.engine->data().scale_model.position = expected.position;
        page.engine->data().scale_model.auto_position = expected.automatic;
        EXPECT_EQ(page.controller.scale_value(scale::position_selected), expected.value)
            << expected.position << " " << expected.automatic;
    }
}

TEST(PlayAssistValues, AContinuousParameterReadsAsZeroWithAWarning)
{
    page_fixture page(arp_page_0);
    // Created after the fixture, so it holds just what the read below logs. ElementsAre needs the
    // whole list to match, which also rules out a second line.
    vq::testing::log_capture log;
    EXPECT_EQ(page.controller.arp_value(arp::arp_gate_change_by), 0);
    EXPECT_THAT(log.lines(), ::testing::ElementsAre("warning: Trying to retrieve current value of an arp float "
                                                    "parameter from a function that only returns integer values"));
}

// Values a damaged settings file may hold: each reads as an invalid state,
// the quantizer keeps its value and an error line tells of it.
TEST(PlayAssistValues, StatesOutsideTheirTablesLeaveTheQuantizersAsTheyAre)
{
    struct row {
        const char* name;
        page_state state;
        // Run on the finished fixture, because the quantizer must first hold a good index that it
        // can then keep.
        std::function<void(models::fluxplay_engine_model_data&)> damage;
        std::size_t quantizer;
        std::uint8_t encoder;
        const char* line;
    };
    const char* const arp_line = "error: update_quantizer_step (arp_quantizer) with invalid state";
    const char* const scale_line = "error: update_quantizer_step (scale_quantizer) with invalid state";
    // Each number is the first one past its table: shortcuts run from 0 to 3, rates from 0 to 21,
    // main scales from 0 to 14 and root notes from 0 to 11. Shortcut 4 reads as -1 because
    // valid_shortcut finds no entry. Rate 22 and root 12 read as their own numbers, which equal
    // the count and so lie past the last index.
    for (const row& expected : std::vector<row>{
             {"shortcut 4", arp_page_0, [](auto& data) { data.arpeggiator_model.current_shortcut = 4; }, 9, 3,
              arp_line},
             {"rate 22", arp_page_0,
              [](auto& data) {
                  data.arpeggiator_model.shortcuts[0].rate = static_cast<models::arpeggiator_rate>(22);
              },
              9, 3, arp_line},
             {"scale 15", scale_view_scale, [](auto& data) { data.scale_model.scale = main_scale{15}; }, 3, 3,
              scale_line},
             {"root 12", scale_view_scale,
              [](auto& data) { data.scale_model.root_note = static_cast<models::root_note>(12); }, 1, 1,
              scale_line}}) {
        page_fixture page(expected.state);
        // Taken before the damage, while the index still agrees with the model.
        const std::int32_t before = page.controller.quantizer(expected.quantizer).accumulator.index;
        expected.damage(page.engine->data());
        vq::testing::log_capture log;
        // Tries both ways of resynchronising, the touch of one encoder and the refresh of all
        // quantizers; neither may move the index.
        page.controller.handle_event(events::erp_touch_event{expected.encoder, true});
        page.controller.refresh_quantizers();
        EXPECT_EQ(page.controller.quantizer(expected.quantizer).accumulator.index, before) << expected.name;
        EXPECT_TRUE(log.contains(expected.line)) << expected.name;
    }
}

}  // namespace
}  // namespace vq::odr::renderer
