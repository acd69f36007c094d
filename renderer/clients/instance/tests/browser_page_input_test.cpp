/*
 * Checks how browser page events become actions and how touched encoders choose the focused filter
 * column. The first fixture sends events through browser_page_input as a focused instance and
 * compares the printed action, so an expectation is the text of what would be sent, the event
 * passed on, or "none". The second drives browser_filter_focus and reads the result from the
 * browser model and from listeners that record notifications. Both share a delegate whose Shift
 * state and touch order are plain fields, which the tests change between events.
 */
#include "clients/instance/browser_filter_focus.hpp"
#include "clients/instance/browser_page_input.hpp"

#include "clients/instance/testing/describe_instance_action.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace vq::odr::renderer::pmx {
namespace {

using testing::describe;
namespace ca = client_actions;

// Shift and the touched encoders as a test sets them.
class browser_delegate final : public abstract_instance_device_specific_delegate {
public:
    void refresh_leds() override {}
    void set_led_page(int /*page*/) override {}
    bool shift_held() const override { return shift; }
    // Fixed answers: the tests steer the code through `shift` and `order` alone.
    std::uint32_t touched_encoders() const override { return 0; }
    touched_encoder_list touch_order() const override { return order; }
    std::optional<std::uint8_t> last_touched_encoder() const override { return std::nullopt; }
    void set_page_leds(bool /*on*/) override {}
    void set_transport_leds(bool /*on*/) override {}

    bool shift = false;
    touched_encoder_list order;
};

// Starts from a state where most buttons have something to act on: the middle of three sounds is
// selected with identifier 77, and the middle of three plug-ins is current and may move both ways.
// Tests then change the models to reach the other side of a condition.
class BrowserPageInput : public ::testing::Test {
protected:
    BrowserPageInput()
    {
        auto& sounds = browser->data().sounds;
        sounds.items.resize(3);
        sounds.items[1].identifier = 77;
        sounds.selected_index = 1;
        browser->data().filters.file_types.items.resize(3);
        auto& plugins = chain->data().plugins;
        plugins.resize(3);
        plugins[1].can_move_backward = plugins[1].can_move_forward = true;
        chain->data().current_plugin_index = 1;
    }

    // The second argument says that the instance is focused; the test of the unfocused case calls
    // the input directly.
    std::string convert(const client_action& event) { return describe(input.convert(event, true)); }
    std::string turn(std::uint8_t encoder, float delta) { return convert(ca::erp_event{encoder, delta}); }
    std::string press(std::uint8_t button) { return convert(ca::display_button{true, button}); }

    std::shared_ptr<models::device_browser_model> browser = std::make_shared<models::device_browser_model>();
    std::shared_ptr<models::plugin_chain_model> chain = std::make_shared<models::plugin_chain_model>();
    bool accessibility = false;
    browser_delegate delegate;
    // Declared last because it is built from the members above. Tests change Shift,
    // `accessibility` and the models after this, so the input has to look at them on each event
    // and not keep copies.
    browser_page_input input{browser, chain, accessibility, delegate};
};

TEST_F(BrowserPageInput, NothingWhileTheInstanceIsNotFocused)
{
    const std::vector<client_action> events{ca::erp_event{3, 0.5F}, ca::display_button{true, 5},
                                            ca::button_page_right{true}, ca::button_play{true},
                                            ca::erp_touch_event{1, true}};
    for (const auto& event : events) {
        EXPECT_EQ(describe(input.convert(event, false)), "none") << fmt::format("{}", event);
    }
    // And no partial turn was kept meanwhile.
    EXPECT_EQ(input.accumulator(2).remainder, 0.0F);
}

TEST_F(BrowserPageInput, EncodersCountTwentyFourthsKeepTheirRemainderUntilReleasedAndShiftMultipliesBySeven)
{
    // One step is 1/24, about 0.0417, so 0.05 gives one step and leaves 0.0083. The next 0.03
    // makes 0.0383, slightly under a full step, and is still expected to count.
    EXPECT_EQ(turn(3, 0.05F), R"({"browser_navigate_bank":1})");
    EXPECT_NEAR(input.accumulator(2).remainder, 0.0083F, 0.0001F);
    EXPECT_EQ(input.accumulator(2).index, 0);
    EXPECT_EQ(turn(3, 0.03F), R"({"browser_navigate_bank":1})");
    // Too little for a step. Were it kept past the release, the second 0.02 would bring it to
    // 0.04, more than the 0.0383 that counted above.
    EXPECT_EQ(turn(5, 0.02F), "none");
    // Releasing the encoder drops its 0.02; the touch itself is passed on.
    EXPECT_EQ(convert(ca::erp_touch_event{5, false}), R"(erp_touch_event<index: part_5: touched: false>)");
    EXPECT_EQ(turn(5, 0.02F), "none");
    // 1/12 is two steps of 1/24; with Shift the same turn below gives 2 * 7 = 14.
    EXPECT_EQ(turn(1, 1.0F / 12.0F), R"({"browser_navigate_brand":2})");
    EXPECT_EQ(turn(8, -0.05F), R"({"browser_navigate_sound":-1})");

    delegate.shift = true;
    EXPECT_EQ(turn(2, 1.0F / 12.0F), R"({"browser_navigate_product":14})");
    // Seven times the largest count stops at the 32-bit range.
    EXPECT_EQ(turn(4, 1e12F), R"({"browser_navigate_subbank":2147483647})");
    EXPECT_EQ(turn(4, -1e12F), R"({"browser_navigate_subbank":-2147483648})");

    // Encoders are numbered 1 to 8, so both neighbours of the range have to be ignored and not
    // reach an accumulator.
    for (const std::uint8_t outside : {0, 9}) {
        EXPECT_EQ(turn(outside, 1.0F), "none");
    }
    // Not a number must yield no action instead of an arbitrary count.
    EXPECT_EQ(turn(6, std::numeric_limits<float>::quiet_NaN()), "none");
}

TEST_F(BrowserPageInput, EachJoycoderDetentIsOneSoundOrSevenWithShiftOnTheEighthEncodersCount)
{
    EXPECT_EQ(convert(ca::joycoder_encoder_event{1}), R"({"browser_navigate_sound":1})");
    EXPECT_EQ(convert(ca::joycoder_encoder_event{-1}), R"({"browser_navigate_sound":-1})");
    EXPECT_EQ(convert(ca::joycoder_encoder_event{3}), R"({"browser_navigate_sound":3})");
    EXPECT_EQ(convert(ca::joycoder_encoder_event{0}), "none");
    delegate.shift = true;
    EXPECT_EQ(convert(ca::joycoder_encoder_event{-1}), R"({"browser_navigate_sound":-7})");
    delegate.shift = false;
    // Encoder 8's partial turn back and the joycoder's detent share one
    // count: together less than a step.
    EXPECT_EQ(turn(8, -0.03F), "none");
    EXPECT_EQ(convert(ca::joycoder_encoder_event{1}), "none");
}

TEST_F(BrowserPageInput, PageButtonsAndTheJoycoderPushActOnPressOnlyAndOtherEventsPassUnchanged)
{
    // The page buttons move by eight products at once, and only the press counts; the release must
    // not move a second time.
    EXPECT_EQ(convert(ca::button_page_right{true}), R"({"browser_navigate_product":8})");
    EXPECT_EQ(convert(ca::button_page_right{false}), "none");
    EXPECT_EQ(convert(ca::button_page_left{true}), R"({"browser_navigate_product":-8})");
    EXPECT_EQ(convert(ca::button_page_left{false}), "none");
    EXPECT_EQ(convert(ca::joycoder_push_event{true}), R"({"browser_load":77})");
    EXPECT_EQ(convert(ca::joycoder_push_event{false}), "none");
    EXPECT_EQ(convert(ca::display_button{false, 8}), "none");
    EXPECT_EQ(convert(ca::button_mute{true}), R"(button_mute<pressed: "true">)");
    EXPECT_EQ(convert(ca::erp_touch_event{2, true}), R"(erp_touch_event<index: part_2: touched: true>)");

    // No current sound: without a selection, past the list, before it.
    for (const std::optional<std::int32_t> selection : {std::optional<std::int32_t>{}, std::optional{3},
                                                        std::optional{-1}}) {
        browser->data().sounds.selected_index = selection;
        EXPECT_EQ(convert(ca::joycoder_push_event{true}), "none");
        EXPECT_EQ(press(7), "none");
        EXPECT_EQ(press(8), "none");
    }
}

// One press and its expected action; `what` is printed when the case fails, since the loop gives
// no other hint of which one it was.
struct button_case {
    const char* what;
    std::uint8_t button;
    bool shift;
    std::string expected;
};

TEST_F(BrowserPageInput, ScreenButtonsWithAndWithoutShiftNeedTheirConditions)
{
    // The identifier prints only as its size, so these texts check the direction of the move but
    // not which plug-in is moved.
    const std::string move_back = R"x({"plugin_chain_entry_move":[-1,"BIN(size:16)"]})x";
    const std::string move_on = R"x({"plugin_chain_entry_move":[1,"BIN(size:16)"]})x";
    const std::vector<button_case> ready{
        {"previous plug-in", 1, false, R"({"plugin_chain_navigate":-1})"},
        {"next plug-in", 2, false, R"({"plugin_chain_navigate":1})"},
        {"previous file type", 3, false, "none"},
        {"next file type", 4, false, R"({"browser_navigate_filetype":1})"},
        {"user presets", 5, false, R"({"browser_toggle_filter_user_presets":null})"},
        {"favourite presets", 6, false, R"({"browser_toggle_filter_favorite_presets":null})"},
        {"favourite", 7, false, R"({"browser_toggle_favorite":77})"},
        {"load", 8, false, R"({"browser_load":77})"},
        {"move back", 1, true, move_back},
        {"move on", 2, true, move_on},
        {"quick browse off", 3, true, "none"},
        {"speak preset without the screen reader", 4, true, "none"},
        {"5 with Shift", 5, true, "none"},
        {"6 with Shift", 6, true, "none"},
        {"reset off", 7, true, "none"},
        {"prehear", 8, true, R"({"browser_toggle_prehear":null})"},
        {"no button 9", 9, false, "none"},
    };
    for (const auto& test : ready) {
        delegate.shift = test.shift;
        EXPECT_EQ(press(test.button), test.expected) << test.what;
    }

    // The other side of each condition.
    chain->data().current_plugin_index = 2;
    browser->data().filters.file_types.selected_index = 2;
    auto& settings = browser->settings();
    // These settings and the accessibility flag turn the "none" of Shift with 3, 4 and 7 in the
    // first table into actions.
    settings.quickbrowse_enabled = settings.reset_filters_enabled = true;
    accessibility = true;
    const std::vector<button_case> other{
        {"previous plug-in from the last", 1, false, R"({"plugin_chain_navigate":-1})"},
        {"last plug-in", 2, false, "none"},
        {"previous file type", 3, false, R"({"browser_navigate_filetype":-1})"},
        {"last file type", 4, false, "none"},
        {"the last may not move", 1, true, "none"},
        {"the last cannot move on", 2, true, "none"},
        {"quick browse", 3, true, R"({"browser_quick_browse":null})"},
        {"speak preset", 4, true, R"({"browser_toggle_speak_preset":null})"},
        {"reset", 7, true, R"({"browser_reset_filters":null})"},
    };
    for (const auto& test : other) {
        delegate.shift = test.shift;
        EXPECT_EQ(press(test.button), test.expected) << test.what;
    }

    // Only the lists are emptied; the plug-in and file type indexes stay at 2. Going back must
    // therefore look at the list and not merely at an index above 0.
    chain->data().plugins.clear();
    browser->data().filters.file_types.items.clear();
    delegate.shift = false;
    for (const std::uint8_t button : {1, 2, 3, 4}) {
        EXPECT_EQ(press(button), "none") << "nothing to act on: " << int{button};
    }
}

// Counts the focused-filter notifications.
class focus_listener final : public models::device_browser_model::observer {
public:
    void data_changed(const models::device_browser_model& /*model*/) override {}
    void settings_changed(const models::browser_settings& /*settings*/) override {}
    void focused_filter_changed(std::uint8_t filter) override { told.push_back(filter); }

    std::vector<int> told;
};

// Records each value told by the spoken preset notification alone; general setting changes are
// ignored, so the list shows exactly how often that one was sent.
class speak_listener final : public odr::pmx::settings::settings_model::observer {
public:
    void model_changed(const odr::pmx::settings::settings_model_data& /*settings*/) override {}
    void speak_browser_preset_changed(const odr::pmx::settings::settings_model_data& settings) override
    {
        told.push_back(settings.speak_browser_preset);
    }

    std::vector<bool> told;
};

class BrowserFilterFocus : public ::testing::Test {
protected:
    // The starting column 3 is none of the results expected below, so a recompute that did not
    // happen would show. Only the brands list is filled, which leaves encoder 1 as the sole one
    // able to choose a column.
    BrowserFilterFocus()
    {
        browser->set_observer(listener);
        browser->data().filters.brands.items.resize(1);
        browser->set_focused_filter(3);
    }
    // Encoders touched, the last first; any touch or release recomputes.
    void touch(touched_encoder_list order)
    {
        delegate.order = order;
        // The event names encoder 1 whatever the order is: the column has to come from the
        // delegate's touch order, and the event merely triggers the recompute.
        focus.apply(instance_client_action{client_action{ca::erp_touch_event{1, true}}});
    }

    browser_delegate delegate;
    std::shared_ptr<models::device_browser_model> browser = std::make_shared<models::device_browser_model>();
    std::shared_ptr<odr::pmx::settings::settings_model> settings =
        std::make_shared<odr::pmx::settings::settings_model>(odr::pmx::settings::settings_model_data{});
    std::shared_ptr<focus_listener> listener = std::make_shared<focus_listener>();
    browser_filter_focus focus{delegate, browser, settings};
};

TEST_F(BrowserFilterFocus, TheMostRecentlyTouchedEncoderWithAFilledListChoosesTheColumn)
{
    // With nothing touched the value is 6, which also results when every touched encoder has an
    // empty list, as with encoder 2 below.
    touch({});
    EXPECT_EQ(browser->focused_filter(), 6);
    // Encoder 3's list is empty: encoder 1, touched before it, chooses.
    touch({3, 1});
    EXPECT_EQ(browser->focused_filter(), 0);
    // Encoder 8 stands for no column: the value stays.
    touch({8});
    EXPECT_EQ(browser->focused_filter(), 0);
    touch({2});
    EXPECT_EQ(browser->focused_filter(), 6);
    browser->data().filters.characters.items.resize(1);
    // Characters now have an entry, so encoder 7, touched last, chooses column 5 before encoder 2
    // is considered.
    touch({7, 2});
    EXPECT_EQ(browser->focused_filter(), 5);
    // Four entries for five touches: encoder 8 left the value at 0 and so told nobody.
    EXPECT_EQ(listener->told, (std::vector<int>{6, 0, 6, 5}));

    // A touch that changes nothing tells nobody.
    touch({7});
    EXPECT_EQ(listener->told.size(), 4U);
}

TEST_F(BrowserFilterFocus, EnteringThePageTellsTheFocusedFilterEvenUnchangedAndUpdatesMayStaySilent)
{
    delegate.order = {1};
    // False keeps the update silent: the column moves from 3 to 0 without a notification. Entering
    // the page then tells 0 both times, although the value no longer changes.
    focus.update(false);
    EXPECT_EQ(browser->focused_filter(), 0);
    EXPECT_TRUE(listener->told.empty());
    focus.page_entered();
    focus.page_entered();
    EXPECT_EQ(listener->told, (std::vector<int>{0, 0}));
}

TEST_F(BrowserFilterFocus, TogglingSpokenPresetsSwitchesTheSettingAndOtherRequestsDoNothing)
{
    auto speech = std::make_shared<speak_listener>();
    settings->add_observer(speech);
    // Read first so that the test holds whichever way the setting starts.
    const bool before = settings->get_data().speak_browser_preset;
    focus.apply(make_plugin_action<protocol::plugin_action_kind::browser_toggle_speak_preset>());
    focus.apply(make_plugin_action<protocol::plugin_action_kind::browser_toggle_prehear>());
    // The raw press of button 4 must not toggle by itself; only the action made from it does. A
    // second toggle would restore the old value and add another entry to `told`.
    focus.apply(instance_client_action{client_action{ca::display_button{true, 4}}});
    EXPECT_EQ(settings->get_data().speak_browser_preset, !before);
    EXPECT_EQ(speech->told, std::vector<bool>{!before});
    EXPECT_TRUE(listener->told.empty());
    settings->remove_observer(speech);
}

}  // namespace
}  // namespace vq::odr::renderer::pmx
