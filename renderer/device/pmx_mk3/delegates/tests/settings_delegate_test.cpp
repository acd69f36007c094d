/*
 * Checks the settings page's lights tab by tab, then with a dialog open, with the ring active and
 * during a text entry. The fixture shares its settings, view and input models with the delegate,
 * so a test changes a model and the next refresh shows it. An ordinary refresh makes two calls,
 * screen buttons then step LEDs; an active ring adds one in front, and a text entry sends a single
 * call with two lists instead.
 */
#include "device/pmx_mk3/delegates/settings_client_delegate.hpp"

#include "device/global_state/pmx_joycoder_text_keyboard_model.hpp"
#include "device/leds/ring_sets.hpp"
#include "device/pmx_mk3/delegates/testing/delegate_fixture.hpp"

namespace vq::odr::renderer::pmx_mk3 {
namespace {

using namespace testing;

class SettingsDelegate : public delegate_fixture {
protected:
    // The screen-button list of one refresh, checking the lists around it.
    list screen_buttons()
    {
        // Takes the calls straight after the refresh, so each use of this method sees one refresh
        // and leaves nothing for the next.
        delegate.refresh_leds();
        const auto calls = leds->take();
        EXPECT_EQ(calls.size(), 2U);
        EXPECT_EQ(calls.back(), (call{{{13, 0}, {14, 0}, {11, 0}, {12, 0}}}));
        return calls.empty() ? list{} : calls.front().front();
    }

    std::shared_ptr<pmx::global_state_model> global = std::make_shared<pmx::global_state_model>();
    std::shared_ptr<odr::pmx::settings::settings_model> settings =
        std::make_shared<odr::pmx::settings::settings_model>();
    std::shared_ptr<settings_page_view_state_model> view = std::make_shared<settings_page_view_state_model>();
    std::shared_ptr<pmx::joycoder_text_keyboard_model> keyboard = std::make_shared<pmx::joycoder_text_keyboard_model>();
    // Built on keyboard, so characters entered there become the entry's text.
    std::shared_ptr<text_input_model> input = std::make_shared<text_input_model>(keyboard);
    settings_client_delegate delegate{leds, buttons, touches, global, settings, view, input};
};

TEST_F(SettingsDelegate, HardwareTabShowsTheChosenOutputPortOnlyWithAHost)
{
    EXPECT_EQ(screen_buttons(), screen({0, 124, 0, 0, 0, 0, 126, 124}));
    // Three changes land in one refresh: buttons 4 and 5, dark until now, come up as 124 and 126,
    // and the bright value moves from button 7 to button 8.
    global->set_host_connected(true);
    settings->data().midi_output_port = odr::pmx::settings::midi_output_port::dual;
    settings->data().usb_midi_2_enabled = true;
    EXPECT_EQ(screen_buttons(), screen({0, 124, 0, 124, 126, 0, 124, 126}));
    view->restart_dialog_open = true;
    EXPECT_EQ(screen_buttons(), screen({0, 0, 0, 0, 0, 0, 124, 124}));
}

TEST_F(SettingsDelegate, GeneralTabDialogsAndTheExperimentalSwitchWithShift)
{
    view->tab = settings_tab::general;
    EXPECT_EQ(screen_buttons(), screen({124, 124, 0, 0, 0, 0, 0, 124}));
    hold(12);
    EXPECT_EQ(screen_buttons(), screen({124, 124, 0, 0, 0, 124, 0, 124}));
    settings->data().experimental_features_enabled = true;
    EXPECT_EQ(screen_buttons(), screen({124, 124, 0, 0, 0, 126, 0, 124}));
    // Opens one dialog at a time, with Shift still held and the experimental switch still on:
    // button 6 goes dark all the same, and both dialogs light just buttons 7 and 8.
    for (const bool reset : {true, false}) {
        view->reset_dialog_open = reset;
        view->experimental_dialog_open = !reset;
        EXPECT_EQ(screen_buttons(), screen({0, 0, 0, 0, 0, 0, 124, 124}));
    }
}

TEST_F(SettingsDelegate, OtherTabsStepBetweenTabsTheLastOnlyBack)
{
    view->tab = settings_tab::keybed;
    EXPECT_EQ(screen_buttons(), screen({124, 124, 0, 0, 0, 0, 0, 0}));
    view->tab = settings_tab::license;
    EXPECT_EQ(screen_buttons(), screen({124, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(SettingsDelegate, RingWhileActive)
{
    delegate.set_ring_active(true);
    delegate.refresh_leds();
    const auto calls = leds->take();
    // ASSERT rather than EXPECT, so that front() is not reached on an empty vector.
    ASSERT_EQ(calls.size(), 3U);
    EXPECT_EQ(calls.front(), (call{pairs_of(ring_sets::ring_available)}));
}

TEST_F(SettingsDelegate, TextEntryLightsReplaceThePage)
{
    // Saves texts of two characters or more.
    struct two_characters final : text_input_handler {
        text_input_validation validate(std::string_view text) const override
        {
            return text.size() >= 2 ? text_input_validation::accept()
                                    : text_input_validation::refuse(text_input_error::input_empty);
        }
        std::string initial_text(std::string_view /*current*/) const override { return {}; }
        std::string title() const override { return {}; }
        void commit(std::string /*text*/) override {}
    };
    input->begin(std::make_shared<two_characters>());
    // The ring is active here too, yet the entry's directions are expected in place of
    // ring_available.
    delegate.set_ring_active(true);
    delegate.refresh_leds();
    const list directions = pairs_of(ring_sets::ring_directions);
    EXPECT_EQ(leds->take(), (std::vector<call>{{screen({124, 0, 0, 0, 0, 0, 124, 0}), directions}}));
    // One character lights buttons 2 and 3, but button 8 stays dark because the handler refuses a
    // text shorter than two.
    keyboard->enter_character(U'a');
    delegate.refresh_leds();
    EXPECT_EQ(leds->take(), (std::vector<call>{{screen({124, 124, 124, 0, 0, 0, 124, 0}), directions}}));
    keyboard->enter_character(U'b');
    delegate.refresh_leds();
    EXPECT_EQ(leds->take(), (std::vector<call>{{screen({124, 124, 124, 0, 0, 0, 124, 124}), directions}}));
}

}  // namespace
}  // namespace vq::odr::renderer::pmx_mk3
