/*
 * Checks the lights of the MIDI template browser, the template editor, their confirmation dialogs
 * and text entry. A plain refresh makes one call for the screen buttons and a later one for the
 * steps; an active ring comes first in its own call, while dialogs and text entry send buttons and
 * ring together in a single call. Refreshing also updates the tab and page the delegate remembers,
 * so two refreshes in a row can differ with no change to the models. For that reason the order and
 * number of refreshes matter in these tests.
 */
#include "device/pmx_mk3/delegates/midi_templates_client_delegate.hpp"

#include "device/global_state/pmx_joycoder_text_keyboard_model.hpp"
#include "device/leds/ring_sets.hpp"
#include "device/pmx_mk3/delegates/testing/delegate_fixture.hpp"

namespace vq::odr::renderer::pmx_mk3 {
namespace {

using namespace testing;
using tab = midi_template_editor_tab;

class MidiTemplatesDelegate : public delegate_fixture {
protected:
    MidiTemplatesDelegate()
    {
        auto& data = settings->data();
        // Three templates with the middle one active give it a neighbour on both sides. The active
        // template is chosen by name, and active() below returns index 1, so the two must stay in
        // step.
        data.midi_templates.resize(3);
        for (std::size_t i = 0; i < data.midi_templates.size(); ++i) {
            data.midi_templates[i].template_name = "template " + std::to_string(i);
        }
        data.active_midi_template = "template 1";
        auto& active = data.midi_templates[1];
        active.pages.resize(2);
        active.pages[0].knobs[2] = midi_mappings::midi_template_knob{};  // knob 3 of page 1
        active.keyboard_assignments.resize(2);
    }

    midi_mappings::midi_template& active() { return settings->data().midi_templates[1]; }

    // The lists of one refresh.
    std::vector<call> refresh()
    {
        delegate.refresh_leds();
        return leds->take();
    }
    // The screen buttons of one refresh without the ring.
    list screen_buttons()
    {
        const auto calls = refresh();
        // Two calls are right only while the ring is off; an active ring would add a call in front
        // and the first list would be the ring.
        EXPECT_EQ(calls.size(), 2U);
        return calls.empty() ? list{} : calls.front().front();
    }
    list steps()
    {
        const auto calls = refresh();
        return calls.empty() ? list{} : calls.back().front();
    }

    std::shared_ptr<odr::pmx::settings::settings_model> settings =
        std::make_shared<odr::pmx::settings::settings_model>();
    std::shared_ptr<midi_templates_view_state_model> view = std::make_shared<midi_templates_view_state_model>();
    std::shared_ptr<text_input_model> input =
        std::make_shared<text_input_model>(std::make_shared<pmx::joycoder_text_keyboard_model>());
    // Declared last because members are constructed in order and the delegate takes the three
    // models above.
    midi_templates_client_delegate delegate{leds, buttons, touches, settings, view, input};
};

TEST_F(MidiTemplatesDelegate, BrowserRows)
{
    view->selected_template = 1;
    EXPECT_EQ(screen_buttons(), screen({124, 124, 124, 124, 124, 0, 0, 124}));
    view->agent_connected = true;
    view->selected_template = 7;  // no such template
    // Button 4 goes dark because no template 7 exists, while buttons 6 and 7 light up with the
    // connected agent.
    EXPECT_EQ(screen_buttons(), screen({124, 124, 124, 0, 124, 124, 124, 124}));

    view->transfer_state = midi_templates_view_state_model::export_pending;
    EXPECT_EQ(screen_buttons(), screen({0, 0, 0, 0, 0, 0, 0, 124}));

    view->export_mode = true;
    // Export mode takes precedence over the pending transfer, and button 8 stays dark until at
    // least one template is marked.
    EXPECT_EQ(screen_buttons(), screen({0, 0, 0, 0, 124, 0, 124, 0}));
    view->marked_templates.insert(0);
    EXPECT_EQ(screen_buttons(), screen({0, 0, 0, 0, 124, 0, 124, 124}));

    // Previous and next template around the active one.
    EXPECT_EQ(steps(), (list{{13, 124}, {14, 124}, {11, 0}, {12, 0}}));
}

TEST_F(MidiTemplatesDelegate, ConfirmationDialogsReplaceThePage)
{
    delegate.set_ring_active(true);
    view->browser_dialog_shown = true;
    hold(23);  // screen button 4 confirms
    const list ring = pairs_of(ring_sets::ring_available);
    EXPECT_EQ(refresh(), (std::vector<call>{{screen({0, 0, 0, 126, 0, 0, 124, 124}), ring}}));

    view->browser_dialog_shown = false;
    view->editor_open = true;
    view->delete_page_confirmation = true;
    // Button 4 is still held but dark, since this dialog does not use it.
    EXPECT_EQ(refresh(), (std::vector<call>{{screen({0, 0, 0, 0, 0, 0, 124, 124}), ring}}));
}

TEST_F(MidiTemplatesDelegate, ButtonsAndKnobsTabRemembersTabAndPage)
{
    view->editor_open = true;
    view->layer = 1;
    view->control = 3;
    // Stores the current tab and page, so the first refresh shows the settled lights and not those
    // of a change.
    delegate.take_editor_state();
    // First page, knob 3 assigned; the remembered tab is this tab.
    EXPECT_EQ(screen_buttons(), screen({0, 124, 0, 124, 0, 124, 124, 124}));

    // Moving to the last page: Next page stays lit for one refresh, and
    // Previous page the same way on the way back.
    view->template_page = 1;
    // Button 4 (Next page) is lit once more because the remembered page is still the first; the
    // refresh then stores page 1 and the next one turns it off. Buttons 6 and 7 go dark because
    // knob 3 is assigned on the first page only.
    EXPECT_EQ(screen_buttons(), screen({0, 124, 124, 124, 0, 0, 0, 124}));
    EXPECT_EQ(screen_buttons(), screen({0, 124, 124, 0, 0, 0, 0, 124}));
    view->template_page = 0;
    EXPECT_EQ(screen_buttons(), screen({0, 124, 124, 124, 0, 124, 124, 124}));
    EXPECT_EQ(screen_buttons(), screen({0, 124, 0, 124, 0, 124, 124, 124}));

    // Shift: page actions; a template of one page cannot lose it.
    hold(12);
    EXPECT_EQ(screen_buttons(), screen({0, 0, 0, 124, 0, 124, 124, 124}));
    active().pages.resize(1);
    EXPECT_EQ(screen_buttons(), screen({0, 0, 0, 0, 0, 124, 124, 0}));
}

TEST_F(MidiTemplatesDelegate, TheFirstTabStaysLitOnceAfterComingFromAnother)
{
    view->editor_open = true;
    view->editor_tab = tab::general;
    // No editor state was taken beforehand, so the general tab counts as just entered and button 2
    // stays lit for this one refresh.
    EXPECT_EQ(screen_buttons(), screen({124, 124, 0, 0, 0, 0, 0, 124}));
    EXPECT_EQ(screen_buttons(), screen({124, 0, 0, 0, 0, 0, 0, 124}));
    view->editor_tab = tab::buttons_and_knobs;
    EXPECT_EQ(screen_buttons()[0], (led_entry{15, 124}));
    EXPECT_EQ(screen_buttons()[0], (led_entry{15, 0}));
}

TEST_F(MidiTemplatesDelegate, PedalStripAndKeyzoneRows)
{
    view->editor_open = true;
    view->editor_tab = tab::pedals;
    view->pedal_property_page_count = 1;
    EXPECT_EQ(screen_buttons(), screen({124, 124, 0, 0, 0, 0, 0, 124}));
    view->pedal_property_page_count = 2;
    EXPECT_EQ(screen_buttons(), screen({124, 124, 0, 0, 0, 0, 124, 124}));
    EXPECT_EQ(steps(), (list{{13, 0}, {14, 0}, {11, 0}, {12, 124}}));
    for (const std::uint8_t step : {1, 2}) {
        view->calibration_step = step;
        EXPECT_EQ(screen_buttons(), screen({0, 0, 0, 0, 0, 0, 124, 124}));
    }
    view->calibration_step = 3;
    // In step 3 only button 8 is left, and the steps are dark although there are still two
    // property pages.
    EXPECT_EQ(screen_buttons(), screen({0, 0, 0, 0, 0, 0, 0, 124}));
    EXPECT_EQ(steps(), (list{{13, 0}, {14, 0}, {11, 0}, {12, 0}}));

    view->editor_tab = tab::touchstrip_and_wheels;
    EXPECT_EQ(screen_buttons(), screen({124, 124, 0, 0, 0, 0, 0, 124}));

    view->editor_tab = tab::keyzones;
    EXPECT_EQ(screen_buttons(), screen({124, 124, 124, 124, 0, 0, 0, 124}));
    active().keyboard_assignments.resize(16);
    hold(22);  // split held
    // Split remains available with 16 assignments. With a single one left, button 4 goes dark
    // below.
    EXPECT_EQ(screen_buttons(), screen({124, 124, 126, 124, 0, 0, 0, 124}));
    active().keyboard_assignments.resize(1);
    hold(22, false);
    EXPECT_EQ(screen_buttons(), screen({124, 124, 124, 0, 0, 0, 0, 124}));
}

TEST_F(MidiTemplatesDelegate, RingShowsWhereTheTabCanMove)
{
    delegate.set_ring_active(true);
    view->editor_open = true;
    view->control = 1;
    // The first two flags allow moving back and forward along the controls and the last two
    // changing the layer. Control 1 can only go forward; control 8 on layer 1 can only go back.
    EXPECT_EQ(refresh().front().front(), pairs_of(ring_sets::ring_with_directions(false, true, true, false)));
    view->layer = 1;
    view->control = 8;
    EXPECT_EQ(refresh().front().front(), pairs_of(ring_sets::ring_with_directions(true, false, false, true)));
    view->editor_tab = tab::keyzones;
    view->keyzone = 0;
    // Keyzone 0 of two can only move forward, and this tab has no layers to change.
    EXPECT_EQ(refresh().front().front(), pairs_of(ring_sets::ring_with_directions(false, true, false, false)));
    view->editor_tab = tab::general;
    EXPECT_EQ(refresh().front().front(), pairs_of(ring_sets::ring_available));
}

TEST_F(MidiTemplatesDelegate, PropertyPagesOfTheSelectedControl)
{
    view->editor_open = true;
    view->layer = 1;
    view->control = 3;
    view->property_page_count = 2;
    EXPECT_EQ(steps(), (list{{13, 0}, {14, 0}, {11, 0}, {12, 124}}));
    view->property_page = 1;
    EXPECT_EQ(steps(), (list{{13, 0}, {14, 0}, {11, 124}, {12, 0}}));
    view->control = 4;  // unassigned
    // Without an assignment there are no properties to page through, although the page count is
    // still 2. Controls count from 1, so the assigned control 3 is knobs[2].
    EXPECT_EQ(steps(), (list{{13, 0}, {14, 0}, {11, 0}, {12, 0}}));
}

TEST_F(MidiTemplatesDelegate, TextEntryLightsOnly)
{
    struct any_name final : text_input_handler {
        text_input_validation validate(std::string_view /*text*/) const override
        {
            return text_input_validation::accept();
        }
        std::string initial_text(std::string_view /*current*/) const override { return "name"; }
        std::string title() const override { return {}; }
        void commit(std::string /*text*/) override {}
    };
    input->begin(std::make_shared<any_name>());
    // The direction ring is sent even though set_ring_active was not called, and no step lights
    // follow.
    EXPECT_EQ(refresh(), (std::vector<call>{{screen({124, 124, 124, 0, 0, 0, 124, 124}),
                                             pairs_of(ring_sets::ring_directions)}}));
}

}  // namespace
}  // namespace vq::odr::renderer::pmx_mk3
