/*
 * Puts Fluxplay engine settings into a shared model and checks what the page filter answers from
 * them, then which action it makes of each encoder or button event. The first test writes whole
 * settings after the filter is built and reads counts, values and flags back, so the answers must
 * follow the live model. The second runs a table of events, each on a fresh host: the row's setup
 * changes the model or the Shift key, the quantizers are refreshed, and the event is converted
 * once focused and once unfocused. Results are compared as text.
 */
#include "clients/instance/fluxplay_page_event_filter.hpp"

#include "base/testing/log_capture.hpp"
#include "clients/instance/testing/describe_instance_action.hpp"
#include "engines/models/fluxplay_engine_model.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vq::odr::renderer::pmx {
namespace {

using testing::describe;
using scale = scale_engine_parameter;
using arp = arp_engine_parameter;
namespace ca = client_actions;

// A fake device: the LED calls do nothing, no encoder is reported as touched, and the Shift key is
// the one input a test can set.
class shift_delegate final : public abstract_instance_device_specific_delegate {
public:
    void refresh_leds() override {}
    void set_led_page(int /*page*/) override {}
    bool shift_held() const override { return shift; }
    std::uint32_t touched_encoders() const override { return 0; }
    touched_encoder_list touch_order() const override { return {}; }
    std::optional<std::uint8_t> last_touched_encoder() const override { return std::nullopt; }
    void set_page_leds(bool /*on*/) override {}
    void set_transport_leds(bool /*on*/) override {}
    bool shift = false;
};

// The selection is stored without a check against the count, so options(4, 7) gives four entries
// with a selection past their end, which one check below relies on.
models::item_selection_list options(std::size_t count, std::uint32_t selection)
{
    models::item_selection_list list;
    list.items.resize(count, "Option");
    list.selection = selection;
    return list;
}

// Members are initialised in the order they are declared. The filter is built from both models and
// the delegate, so it has to stay below them.
struct host_engines {
    std::shared_ptr<models::fluxplay_model> model = std::make_shared<models::fluxplay_model>();
    // This model gets an engine model of its own. Engine settings written through state() go to
    // `model` and do not reach it.
    std::shared_ptr<models::global_play_assist_model> global = std::make_shared<models::global_play_assist_model>(
        std::make_shared<models::fluxplay_engine_model>());
    shift_delegate delegate;
    fluxplay_page_event_filter filter{model, global, delegate};

    models::fluxplay_engine_state& state() { return model->engine_state(); }
    void show(models::fluxplay_focus_engine focus, std::uint8_t page = 0)
    {
        // Replaces the focus and the page together, so a call that names just the focus also goes
        // back to page 0.
        model->device_owned_viewstate() = {focus, page};
    }
    std::string convert(const client_action& event, bool focused = true)
    {
        return describe(filter.convert(event, focused));
    }
};

TEST(FluxplayPageEventFilter, AnswersThePageRulesFromTheHostsOptionListsRangesAndFlags)
{
    host_engines host;
    models::fluxplay_arpeggiator_settings arpeggiator;
    arpeggiator.rate = options(6, 4);
    arpeggiator.min_key = {10, 20, 12};
    arpeggiator.max_key = {30, 127, 100};
    // The first flag is read back below as `enabled`, the last as whether the engine mode can be
    // edited.
    host.state().arpeggiator_engine = {true, arpeggiator, false};
    host.state().scale_engine.engine_model =
        models::fluxplay_harmonizer_settings{options(12, 3), {options(2, 1), options(9, 8)}, options(3, 0),
                                             options(5, 2), options(4, 7)};
    auto& filter = host.filter;
    EXPECT_EQ(filter.arp_value_count(arp::arp_rate_selected), 6);
    EXPECT_EQ(filter.arp_value(arp::arp_rate_selected), 4);
    // Both ends of the range count: 20 - 10 + 1 = 11 keys. The value is the key itself, 12, and
    // not its place within the range, which would be 2.
    EXPECT_EQ(filter.arp_value_count(arp::arp_min_key_change), 11);
    EXPECT_EQ(filter.arp_value(arp::arp_min_key_change), 12);
    EXPECT_EQ(filter.min_key_floor(), 10);
    EXPECT_EQ(filter.max_key_floor(), 30);
    // Counted from the upper key's own floor: 127 - 30 + 1 = 98.
    EXPECT_EQ(filter.arp_value_count(arp::arp_max_key_change), 98);
    EXPECT_EQ(filter.arp_value_count(arp::arp_gate_change_by), 1);
    EXPECT_EQ(filter.arp_value_count(arp::arp_hold_changed), 2);
    EXPECT_EQ(filter.arp_value(arp::enabled), 1);
    // The note repeat's list is not the arpeggiator's.
    EXPECT_EQ(filter.arp_value_count(arp::note_repeat_rate_selected), 0);
    EXPECT_FALSE(filter.is_swing_editable());
    EXPECT_FALSE(filter.is_engine_mode_editable());
    EXPECT_EQ(filter.scale_value_count(scale::scale_mode_selected), 4);
    EXPECT_EQ(filter.scale_value(scale::scale_mode_selected), 1);
    EXPECT_EQ(filter.scale_value_count(scale::scale_type_selected), 9);
    EXPECT_EQ(filter.scale_value(scale::scale_type_selected), 8);
    EXPECT_EQ(filter.scale_value_count(scale::position_selected), 4);
    // A selection the host sent past its list is an invalid state, as sent.
    EXPECT_EQ(filter.scale_value(scale::position_selected), 7);
    {
        // The capture must exist before the call that logs. ElementsAre also fails on an
        // additional line, so exactly one warning is expected along with the value 0.
        const vq::testing::log_capture log;
        EXPECT_EQ(filter.arp_value(arp::arp_swing_change_by), 0);
        EXPECT_THAT(log.lines(), ::testing::ElementsAre("warning: Trying to retrieve current value of an arp float "
                                                        "parameter from a function that only returns integer values"));
    }

    models::fluxplay_note_repeat_settings repeat;
    repeat.rate = options(3, 2);
    repeat.swing = models::fluxplay_value_range{0.0F, 1.0F, 0.5F};
    repeat.hold = true;
    // Swapping in the other kind of settings changes which questions have an answer. Note repeat
    // has a rate list and swing but no key range, so the minimum key now counts 0 values and its
    // floor falls back to 0.
    host.state().arpeggiator_engine = {false, repeat, true};
    host.state().scale_engine.engine_model = models::fluxplay_chord_set_settings{options(12, 0), options(8, 5), {}};
    EXPECT_EQ(filter.arp_value_count(arp::note_repeat_rate_selected), 3);
    EXPECT_EQ(filter.arp_value(arp::note_repeat_hold_changed), 1);
    EXPECT_EQ(filter.arp_value_count(arp::arp_min_key_change), 0);
    EXPECT_EQ(filter.min_key_floor(), 0);
    EXPECT_TRUE(filter.is_swing_editable());
    // Note repeat is mode 1, which agrees with the table below, where one step from the
    // arpeggiator gives "note_repeat".
    EXPECT_EQ(filter.current_engine_mode(), 1);
    EXPECT_EQ(filter.scale_value_count(scale::scale_bank_selected), 0);
    EXPECT_EQ(filter.scale_value(scale::type_selected), 5);
}

TEST(FluxplayPageEventFilter, ChangesGoToTheHostAsPluginActionsWithModesByName)
{
    using models::fluxplay_focus_engine;
    struct row {
        const char* what;
        std::function<void(host_engines&)> setup;
        client_action event;
        std::string expected;
    };
    const auto scale_mode = [](models::fluxplay_scale_engine_model mode) {
        // The inner function runs later, from the loop, when the outer parameter is gone. The
        // settings are therefore captured by value.
        return [mode](host_engines& host) {
            host.state().scale_engine.engine_model = mode;
            host.show(fluxplay_focus_engine::scale);
        };
    };
    const auto arpeggiator_page = [](bool mode_editable) {
        return [mode_editable](host_engines& host) {
            host.state().arpeggiator_engine.mode_interactable = mode_editable;
            host.show(fluxplay_focus_engine::arpeggiator);
        };
    };
    const std::string passed_on = "passed on";
    // A turn of 0.1 moves a list by one entry, so selection 2 of 8 becomes 3, while 0.35 takes the
    // scale mode from index 0 to index 3, "user_chord". Modes are sent by name, other selections
    // by index.
    const std::vector<row> rows{
        {"the fourth scale mode is the user chord", scale_mode(models::fluxplay_scale_settings{}),
         ca::erp_event{5, 0.35F}, R"({"fluxplay_scale_engine_change":["scale_mode_selected","user_chord"]})"},
        {"user chords take the chord set's encoders",
         scale_mode(models::fluxplay_user_chord_settings{options(12, 0), options(8, 2), options(3, 0)}),
         ca::erp_event{6, 0.1F}, R"({"fluxplay_scale_engine_change":["type_selected",3]})"},
        {"and not the scale's", scale_mode(models::fluxplay_user_chord_settings{}), ca::erp_event{2, 0.1F},
         passed_on},
        {"the engine mode by name", arpeggiator_page(true), ca::erp_event{1, 0.1F},
         R"({"fluxplay_arp_engine_change":["engine_mode","note_repeat"]})"},
        {"an engine mode the host keeps", arpeggiator_page(false), ca::erp_event{1, 0.1F}, passed_on},
        {"continuous parameters as deltas", arpeggiator_page(true), ca::erp_event{7, 0.05F},
         R"({"fluxplay_arp_engine_change":["arp_dynamic_change_by",2]})"},
        {"the page", arpeggiator_page(true), ca::button_page_right{true},
         R"({"fluxplay_device_owned_viewstate_changed":[{"focus":"arpeggiator","page":1}]})"},
        {"a shortcut", arpeggiator_page(true), ca::display_button{true, 6},
         R"({"fluxplay_arp_engine_trigger":["arp_shortcut_1_triggered"]})"},
        {"a reset stays here", [](host_engines& host) { host.delegate.shift = true; }, ca::display_button{true, 4},
         "none"},
    };
    for (const row& row : rows) {
        host_engines host;
        row.setup(host);
        // Setup changed the model after the filter was built, so the quantizers are brought up to
        // date before the first event.
        host.filter.refresh_quantizers();
        // The marker means that the event comes out unchanged. Its text is made from the row's own
        // event here, so the table need not repeat it.
        const std::string expected = row.expected == passed_on ? describe(instance_client_action{row.event}) : row.expected;
        EXPECT_EQ(host.convert(row.event), expected) << row.what;
        // Without focus even an event that would be passed on gives nothing.
        EXPECT_EQ(host.convert(row.event, false), "none") << row.what << " unfocused";
    }
}

}  // namespace
}  // namespace vq::odr::renderer::pmx
