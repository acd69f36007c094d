/*
 * Sends scale, arpeggiator, view, trigger and reset edits to a play_assist_event_controller and
 * checks what they leave in a real engine model. The fixture shares one model between the
 * controller and a recording observer, while a delegate counts light refreshes and a tracker keeps
 * the tracked events. Small helpers turn bare numbers into parameters, so a test can send values
 * and parameter numbers that are out of range. The notification counts matter as much as the
 * values: an out-of-range value usually still notifies, while a value of the wrong kind or a
 * missing scale does not.
 */
#include "device/play_assist/play_assist_event_controller.hpp"

#include "base/testing/log_capture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

using models::fluxplay_engine_model_data;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Counts the light refreshes, so a test can tell an edit that reaches the lights from one that
// only changes the model. Shift is reported as not held throughout.
class recording_delegate final : public abstract_play_assist_device_specific_delegate {
public:
    void refresh_leds() override { ++refreshes; }
    bool shift_held() const override { return false; }
    int refreshes = 0;
};

// The model's notifications by the part they name.
class recording_observer final : public models::fluxplay_engine_model::observer {
public:
    void model_changed(const fluxplay_engine_model_data&) override { calls.emplace_back("model"); }
    void scale_changed(const fluxplay_engine_model_data&) override { calls.emplace_back("scale"); }
    void arpeggiator_changed(const fluxplay_engine_model_data&) override { calls.emplace_back("arpeggiator"); }
    void focus_changed(const fluxplay_engine_model_data&) override { calls.emplace_back("focus"); }
    std::vector<std::string> calls;
};

// Keeps a copy of each event for later checks. The using-declaration is needed because overriding
// one record_event would otherwise hide the base class's other overloads of that name.
class recording_tracker final : public abstract_data_tracker {
public:
    using abstract_data_tracker::record_event;
    void record_event(protocol::data_tracking_event& event) override { events.push_back(event); }
    std::vector<protocol::data_tracking_event> events;
};

// Members are initialised in the order they are declared, so the engine has to stand before the
// global model and the controller, which are both built from it.
class PlayAssistEdits : public ::testing::Test {
protected:
    // Runs after all members are built, so the observer records only what happens once the fixture
    // is complete.
    PlayAssistEdits() { engine->add_observer(observer); }

    void scale(std::uint8_t parameter, parameter_value value)
    {
        controller.apply_scale_change({static_cast<scale_engine_parameter>(parameter), std::move(value)});
    }
    void arpeggiator(std::uint8_t parameter, parameter_value value)
    {
        controller.apply_arp_change({static_cast<arp_engine_parameter>(parameter), std::move(value)});
    }
    void view(std::uint8_t focus, std::uint8_t page)
    {
        controller.apply_viewstate({static_cast<models::fluxplay_focus_engine>(focus), page});
    }
    models::scale_model_data& scale_data() { return engine->data().scale_model; }
    // Looks the current shortcut up at each call. After current_shortcut changes, the same
    // expression refers to another set, so a reference must not be kept across such a change.
    models::arpeggiator_shortcut_data& shortcut() { return engine->data().arpeggiator_model.current_shortcut_settings(); }

    std::shared_ptr<models::fluxplay_engine_model> engine = std::make_shared<models::fluxplay_engine_model>();
    std::shared_ptr<recording_delegate> delegate = std::make_shared<recording_delegate>();
    std::shared_ptr<recording_tracker> tracker = std::make_shared<recording_tracker>();
    std::shared_ptr<recording_observer> observer = std::make_shared<recording_observer>();
    std::shared_ptr<models::global_play_assist_model> global = std::make_shared<models::global_play_assist_model>(engine);
    play_assist_event_controller controller{engine, global, delegate, tracker,
                                            client_odr_client_name(vq::symbol("play_assist"))};
};

TEST_F(PlayAssistEdits, TheViewStateRecordsOnlyAFocusChange)
{
    // The arpeggiator page is already 0, so the focus is the only thing that changes and the only
    // thing notified.
    view(1, 0);
    EXPECT_THAT(observer->calls, ElementsAre("focus"));
    ASSERT_EQ(tracker->events.size(), 1U);
    const auto& event = tracker->events[0];
    EXPECT_EQ(event.name, "Focus Changed");
    EXPECT_EQ(event.value, protocol::property_value{"play_assist"});
    EXPECT_EQ(event.extra_values.at("Subpage"), protocol::property_value{"scale"});
    EXPECT_EQ(event.extra_values.at("Previous Page"), protocol::property_value{"play_assist"});
    EXPECT_EQ(event.extra_values.at("Was Clicked"), protocol::property_value{std::int64_t{0}});

    // Focus already on the scale page: only the arpeggiator page changes.
    observer->calls.clear();
    // The first call moves the page from 0 to 1 and notifies; the second repeats the state and
    // must stay silent. Neither adds a tracked event, as the focus stays at 1.
    view(1, 1);
    view(1, 1);
    EXPECT_THAT(observer->calls, ElementsAre("arpeggiator"));
    EXPECT_EQ(engine->data().arpeggiator_model.page, 1);
    EXPECT_EQ(tracker->events.size(), 1U);

    // Back to focus 0, which is tracked with the subpage "arpeggiator", where focus 1 gave
    // "scale".
    view(0, 1);
    EXPECT_EQ(tracker->events.back().extra_values.at("Subpage"), protocol::property_value{"arpeggiator"});
}

TEST_F(PlayAssistEdits, ScaleParametersTakeTheirChoicesAndAlwaysNotify)
{
    scale(0, true);
    EXPECT_TRUE(scale_data().enabled);
    EXPECT_EQ(delegate->refreshes, 1);
    // Root notes count from 0, so 11 is b, the last one, and 12 leaves it in place.
    scale(1, 11);
    EXPECT_EQ(scale_data().root_note, models::root_note::b);
    scale(1, 12);  // refused
    EXPECT_EQ(scale_data().root_note, models::root_note::b);
    // Choosing a bank selects its first scale: bank 3 gives world_scale{0}. Parameter 3 then picks
    // within that bank, here scale 14.
    scale(2, 3);
    EXPECT_EQ(scale_data().scale, scale_selection{world_scale{0}});
    scale(3, 14);
    EXPECT_EQ(scale_data().scale, scale_selection{world_scale{14}});
    scale(2, 8);  // no such bank
    EXPECT_EQ(scale_data().scale, scale_selection{world_scale{14}});
    // 3 selects learn, and the -1 after it is refused without disturbing that choice.
    scale(4, 3);
    scale(4, -1);
    EXPECT_EQ(scale_data().mapping_mode, models::mapping_mode::learn);
    scale(5, 3);
    EXPECT_EQ(scale_data().scale_mode, models::scale_mode::scale);
    // Nine edits, nine notifications: the refused root note 12, bank 8 and mapping mode -1 are
    // counted too.
    EXPECT_EQ(observer->calls, std::vector<std::string>(9, "scale"));
}

// A scale index outside the bank is the exception to the rule that refused values still notify: it
// leaves a warning with the index and no notification.
TEST_F(PlayAssistEdits, AMissingScaleIsWarnedOfWithoutNotification)
{
    vq::testing::log_capture log;
    scale(3, 15);
    scale(3, -1);
    EXPECT_THAT(observer->calls, IsEmpty());
    EXPECT_THAT(log.lines(), ElementsAre("warning: Invalid index: no scale in bank of index 15",
                                         "warning: Invalid index: no scale in bank of index -1"));
}

// Parameter 6 writes to one of three chord fields, chosen by the scale mode and, for the
// harmonizer, by the selected scale. Each part sends the last valid index and then the one after
// it, which must change nothing.
TEST_F(PlayAssistEdits, TheChordFollowsTheScaleMode)
{
    scale(6, 3);  // scale mode "scale": nothing, not even a notification
    EXPECT_THAT(observer->calls, IsEmpty());

    scale(5, 1);  // harmonizer on main scale 0: chromatic chords
    scale(6, 14);
    scale(6, 15);
    EXPECT_EQ(scale_data().chromatic_chord, models::chromatic_chord::trichord);
    // The harmonizer mode stays; only the move away from main scale 0 redirects parameter 6 to the
    // diatonic chords, where 6 is the last index.
    scale(3, 1);  // another scale: diatonic chords
    scale(6, 6);
    scale(6, 7);
    EXPECT_EQ(scale_data().diatonic_chord, models::diatonic_chord::root_4th_7th);
    scale(5, 2);
    scale(6, 15);
    scale(6, 16);
    EXPECT_EQ(scale_data().chord_set, models::chord_set::minor_8);
    // The chord chosen earlier survives the later edits, since each chord kind has a field of its
    // own.
    EXPECT_EQ(scale_data().chromatic_chord, models::chromatic_chord::trichord);
    // All the edits but the very first notify, including the three refused chords.
    EXPECT_EQ(observer->calls.size(), 9U);
}

// The position is the value less 9, held to -8 to 8. Values 1 to 17 set it by hand, for example 17
// - 9 = 8, and anything outside turns the automatic position on with the nearest end stored.
TEST_F(PlayAssistEdits, ThePositionIsManualWithinItsRangeAndAutomaticBeyond)
{
    struct row {
        std::int32_t value;
        std::int32_t position;
        bool automatic;
    };
    // The extreme rows catch arithmetic that overflows: the smallest 32-bit value less 9 does not
    // fit in 32 bits. That value is written as a subtraction because its positive counterpart is
    // no valid int literal.
    for (const row& expected : {row{0, -8, true}, row{-2147483647 - 1, -8, true}, row{1, -8, false},
                                row{9, 0, false}, row{17, 8, false}, row{18, 8, true}, row{2147483647, 8, true}}) {
        scale(7, expected.value);
        EXPECT_EQ(scale_data().position, expected.position) << expected.value;
        EXPECT_EQ(scale_data().auto_position, expected.automatic) << expected.value;
    }
    // The loop ends with position 8, so the 0 shows that the unlisted parameter 200 is handled as
    // a position: 9 - 9 = 0.
    scale(200, 9);
    EXPECT_EQ(scale_data().position, 0);
}

TEST_F(PlayAssistEdits, ArpeggiatorParametersChangeTheCurrentShortcutAndAlwaysNotify)
{
    engine->data().arpeggiator_model.current_shortcut = 2;
    arpeggiator(0, true);
    arpeggiator(15, true);
    arpeggiator(19, false);
    EXPECT_TRUE(engine->data().arpeggiator_model.enabled);
    EXPECT_FALSE(engine->data().arpeggiator_model.hold);
    EXPECT_EQ(delegate->refreshes, 3);

    arpeggiator(1, 0);
    arpeggiator(1, 2);
    arpeggiator(1, 256);
    EXPECT_EQ(engine->data().arpeggiator_model.mode, models::arpeggiator_mode::arpeggiator);
    arpeggiator(2, 4);
    arpeggiator(2, 5);
    EXPECT_EQ(shortcut().type, models::arpeggiator_type::chord);
    arpeggiator(3, 21);
    arpeggiator(16, 22);
    EXPECT_EQ(shortcut().rate, models::arpeggiator_rate::onehundredandtwentyeighth);
    // Some fields are stored shifted from the value sent: octaves and repeat are one higher (2
    // gives 3, 1 gives 2) and the offset is 8 lower (0 gives -8). Retrigger, inversion and the key
    // limits are stored as sent.
    arpeggiator(6, 2);
    arpeggiator(9, 3);
    arpeggiator(10, 1);
    arpeggiator(11, 0);
    arpeggiator(12, 2);
    arpeggiator(13, -5);
    arpeggiator(14, 100);
    EXPECT_EQ(shortcut().octaves, 3);
    EXPECT_EQ(shortcut().retrigger, 3);
    EXPECT_EQ(shortcut().repeat, 2);
    EXPECT_EQ(shortcut().offset, -8);
    EXPECT_EQ(shortcut().inversion, 2);
    EXPECT_EQ(shortcut().min_key, -5);
    EXPECT_EQ(shortcut().max_key, 100);
    // Shortcut 2 is current, so shortcut 0 must still hold its default settings.
    EXPECT_EQ(engine->data().arpeggiator_model.shortcuts[0], models::shortcut_with_rate(models::arpeggiator_rate::eighth));
    EXPECT_EQ(observer->calls, std::vector<std::string>(17, "arpeggiator"));
}

// The range has to be checked on the shifted result, not on the value sent: octaves 255 would
// become 256, offset 136 would become 128 and offset -121 would become -129. A narrowing cast
// would wrap these silently.
TEST_F(PlayAssistEdits, ByteFieldsRefuseValuesThatDoNotFit)
{
    // A copy, not a reference, or the comparison below would hold whatever the edits did.
    const auto before = shortcut();
    for (const auto& [parameter, value] : std::vector<std::pair<std::uint8_t, std::int32_t>>{
             {6, 255}, {9, 256}, {9, -1}, {10, 255}, {11, 136}, {11, -121}, {12, 300}, {13, 128}, {14, -129},
             {4, 257}, {4, -1}, {6, 2147483647}}) {
        arpeggiator(parameter, value);
    }
    EXPECT_EQ(shortcut(), before);
    // Each of the twelve refused values still notifies.
    EXPECT_EQ(observer->calls.size(), 12U);

    // The upper edge that still fits: 135 - 8 = 127, the largest signed byte.
    arpeggiator(11, 135);
    EXPECT_EQ(shortcut().offset, 127);
}

TEST_F(PlayAssistEdits, TheSequenceNumberIsSetAndCleared)
{
    arpeggiator(4, 0);
    EXPECT_FALSE(shortcut().sequence_number.has_value());
    // Sequence numbers are sent counting from 1 and stored counting from 0, so 3 is kept as 2; 0
    // is left free to mean no sequence.
    arpeggiator(4, 3);
    EXPECT_EQ(shortcut().sequence_number, std::optional<std::uint8_t>(2));
    arpeggiator(4, 0);
    EXPECT_FALSE(shortcut().sequence_number.has_value());
}

// Only the sign of the value counts, not its size: above 0 steps up by 0.01, anything else steps
// down. Swing 0.995 sent 0.3 becomes 1.005 and is clamped to 1.0.
TEST_F(PlayAssistEdits, FloatStepsAreHundredthsClampedAfterTheStep)
{
    shortcut().swing = 0.995F;
    arpeggiator(5, 0.3F);
    EXPECT_EQ(shortcut().swing, 1.0F);
    arpeggiator(17, -1.0F);
    // Written as the same float subtraction the step performs, because the literal 0.99F need not
    // compare equal to it.
    EXPECT_EQ(shortcut().swing, 1.0F - 0.01F);
    shortcut().gate = 0.01F;
    arpeggiator(8, -0.5F);
    EXPECT_EQ(shortcut().gate, 0.01F);
    shortcut().gate = 1.995F;
    arpeggiator(18, 1.0F);
    EXPECT_EQ(shortcut().gate, 2.0F);
    shortcut().dynamic = 0.015F;
    arpeggiator(7, 0.0F);  // not above 0: a step down
    EXPECT_EQ(shortcut().dynamic, 0.01F);
}

// The kind is logged as a number, 1 for a bool and 2 for a float. Unlike a value out of range, a
// wrong kind neither notifies nor refreshes the lights, and no exception may reach the caller.
TEST_F(PlayAssistEdits, AValueOfTheWrongKindIsLoggedAndDropped)
{
    vq::testing::log_capture log;
    EXPECT_NO_THROW(scale(0, 3));
    EXPECT_NO_THROW(scale(1, true));
    EXPECT_NO_THROW(arpeggiator(5, 1));
    EXPECT_NO_THROW(arpeggiator(15, 1.0F));
    EXPECT_THAT(observer->calls, IsEmpty());
    EXPECT_EQ(delegate->refreshes, 0);
    EXPECT_TRUE(log.contains("error: play_assist_event_controller: scale parameter 1 refuses a value of kind 1"));
    EXPECT_TRUE(log.contains("error: play_assist_event_controller: arpeggiator parameter 15 refuses a value of kind 2"));
}

TEST_F(PlayAssistEdits, AShortcutChosenAgainNotifiesNobodyAndTheGateResetIsOne)
{
    // Shortcut 0 is current in a new model, so choosing it changes nothing.
    controller.apply_trigger(arp_engine_trigger::arp_shortcut_0_triggered);
    EXPECT_THAT(observer->calls, IsEmpty());
    controller.apply_trigger(arp_engine_trigger::arp_shortcut_3_triggered);
    EXPECT_EQ(engine->data().arpeggiator_model.current_shortcut, 3);
    EXPECT_THAT(observer->calls, ElementsAre("arpeggiator"));

    shortcut().gate = 0.3F;
    controller.apply_trigger(arp_engine_trigger::arp_gate_reset_triggered);
    // Checked by index to show that the reset reached shortcut 3, the current one.
    EXPECT_EQ(engine->data().arpeggiator_model.shortcuts[3].gate, 1.0F);
    EXPECT_THAT(observer->calls, ElementsAre("arpeggiator", "arpeggiator"));
}

TEST_F(PlayAssistEdits, AResetKeepsTheSwitchesModeHoldShortcutAndPage)
{
    auto& data = engine->data();
    // Writing to the model directly notifies nobody, so the two notifications at the end come from
    // the resets alone.
    data.scale_model = {true, models::root_note::e, minor_scale{3}, models::scale_mode::chord_set,
                        models::mapping_mode::learn, models::chromatic_chord::quartal, models::diatonic_chord::root_5th,
                        models::chord_set::minor_2, 4, true};
    // true resets the scale part and false, further down, the arpeggiator part.
    controller.apply_reset({true});
    models::scale_model_data expected;
    expected.enabled = true;
    EXPECT_EQ(data.scale_model, expected);

    // This local hides the fixture's helper of the same name for the rest of the test.
    auto& arpeggiator = data.arpeggiator_model;
    arpeggiator = {true, models::arpeggiator_mode::arpeggiator, true, {}, 2, 1};
    for (auto& set : arpeggiator.shortcuts) {
        set.swing = 0.5F;
        set.max_key = 90;
        set.rate = models::arpeggiator_rate::whole;
    }
    controller.apply_reset({false});
    models::arpeggiator_model_data reset;
    reset.enabled = true;
    reset.mode = models::arpeggiator_mode::arpeggiator;
    reset.hold = true;
    reset.current_shortcut = 2;
    reset.page = 1;
    EXPECT_EQ(arpeggiator, reset);
    // The shortcuts do not share one default rate: shortcut 2 returns to a sixteenth triplet,
    // while shortcut 0 starts at an eighth.
    EXPECT_EQ(arpeggiator.shortcuts[2].rate, models::arpeggiator_rate::sixteenth_triplet);
    EXPECT_THAT(observer->calls, ElementsAre("scale", "arpeggiator"));
}

}  // namespace
}  // namespace vq::odr::renderer
