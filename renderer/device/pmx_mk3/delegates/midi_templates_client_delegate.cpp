/*
 * Lights the screen buttons, page and template steps and ring for the template browser and its
 * editor. refresh_leds goes from the most to the least exclusive state: text entry, then a
 * confirmation, then the normal view, and the first two return early. Nearly everything is
 * computed from the view and settings models, but the tab and page of the previous refresh are
 * remembered as well. The editor lights compare them with the current ones, so they must be
 * updated after the lights are computed, not before.
 */
#include "device/pmx_mk3/delegates/midi_templates_client_delegate.hpp"

#include "clients/utilities/template_control_property.hpp"
#include "device/leds/ring_sets.hpp"
#include "device/pmx_mk3/delegates/standard_lights.hpp"
#include "device/pmx_mk3/delegates/text_entry_lights.hpp"

#include <algorithm>
#include <array>

namespace vq::odr::renderer::pmx_mk3 {

namespace {

using tab = midi_template_editor_tab;

constexpr std::uint8_t continuous_pedal_pages = 2;
// Pedals and strips count from 0, so these are last indices: pedal 3 has no right step. Controls
// count from 1, so control_count is also the last control.
constexpr std::uint8_t last_pedal = 3;
constexpr std::uint8_t last_strip_or_wheel = 2;
constexpr std::uint8_t control_count = 8;

}  // namespace

midi_templates_client_delegate::midi_templates_client_delegate(
    std::shared_ptr<abstract_led_hardware_controller> leds, std::shared_ptr<const button_states> buttons,
    std::shared_ptr<const erp_touch_state> touches, std::shared_ptr<const odr::pmx::settings::settings_model> settings,
    std::shared_ptr<const midi_templates_view_state_model> view, std::shared_ptr<const text_input_model> input)
    : pmx_delegate_state_helper(std::move(buttons), std::move(touches)),
      leds_(std::move(leds)),
      settings_(std::move(settings)),
      view_(std::move(view)),
      input_(std::move(input))
{
}

// Makes the remembered tab and page equal to the view, so that the next refresh sees no change of
// tab or page.
void midi_templates_client_delegate::take_editor_state()
{
    remembered_tab_ = view_->editor_tab;
    remembered_page_ = view_->template_page;
}

// Takes a screen button number from 1 to 8, not an LED number.
std::uint8_t midi_templates_client_delegate::std_light(std::uint8_t button, bool available) const
{
    return standard_light(buttons(), screen_button_led(button), available);
}

void midi_templates_client_delegate::refresh_leds()
{
    // Text entry takes over the lights, so neither the ring nor the remembered tab is updated
    // here.
    if (input_->is_active()) {
        send_text_entry_leds(*leds_, buttons(), *input_);
        return;
    }
    const midi_templates_view_state_model& view = *view_;
    if (confirmation_shown()) {
        // Button 4 is off unless it is held with the browser dialog flag set; a page deletion
        // alone does not light it.
        const bool confirm_held = view.browser_dialog_shown && buttons().is_pressed(*button_of_led(screen_button_led(4)));
        const led_pairs screen_buttons =
            screen_button_pairs({0, 0, 0, confirm_held ? white_bright : std::uint8_t{0}, 0, 0, std_light(7), std_light(8)});
        // The ring is sent here without asking ring_active_, unlike in the normal view.
        const std::array<std::span<const led_entry>, 2> lists{screen_buttons.pairs(), ring_sets::ring_available.pairs()};
        leds_->set_led_groups(lists);
        return;
    }
    if (ring_active_) {
        leds_->set_leds(ring());
    }
    leds_->set_leds(view.editor_open ? editor_screen_buttons() : browser_screen_buttons());
    // Must follow the screen buttons, which compare the old tab with the new one. Set earlier, the
    // two would always match.
    remembered_tab_ = view.editor_tab;
    leds_->set_leds(steps());
}

// In the editor the browser dialog flag is ignored, and a pending page deletion counts only on the
// tab that has pages.
bool midi_templates_client_delegate::confirmation_shown() const
{
    const midi_templates_view_state_model& view = *view_;
    if (!view.editor_open) {
        return view.browser_dialog_shown;
    }
    return view.editor_tab == tab::buttons_and_knobs && view.delete_page_confirmation;
}

led_pairs midi_templates_client_delegate::ring() const
{
    const midi_templates_view_state_model& view = *view_;
    if (!view.editor_open) {
        return ring_sets::ring_available;
    }
    switch (view.editor_tab) {
    case tab::buttons_and_knobs:
        // The layer allows one vertical direction at a time: up from a layer other than 0, down
        // from layer 0. Control 1 on layer 0 thus shows right and down.
        return ring_sets::ring_with_directions(view.layer != 0, view.control < control_count, view.layer == 0, view.control > 1);
    case tab::pedals:
        return ring_sets::ring_with_directions(false, view.pedal < last_pedal, false, view.pedal > 0);
    case tab::touchstrip_and_wheels:
        return ring_sets::ring_with_directions(false, view.strip_or_wheel < last_strip_or_wheel, false, view.strip_or_wheel > 0);
    case tab::keyzones: {
        const std::size_t zones = settings_->get_data().find_active_midi_template().keyboard_assignments.size();
        // Adding to the index avoids subtracting from a zone count that may be 0. With 3 zones,
        // zone 2 has no right step.
        return ring_sets::ring_with_directions(false, view.keyzone + 1U < zones, false, view.keyzone > 0);
    }
    case tab::general:
        break;
    }
    return ring_sets::ring_available;
}

led_pairs midi_templates_client_delegate::browser_screen_buttons() const
{
    const midi_templates_view_state_model& view = *view_;
    // Export mode is tested before a pending transfer and so wins over it. Button 8 needs at least
    // one marked template.
    if (view.export_mode) {
        return screen_button_pairs({0, 0, 0, 0, std_light(5), 0, std_light(7), std_light(8, !view.marked_templates.empty())});
    }
    if (view.transfer_state == midi_templates_view_state_model::import_pending ||
        view.transfer_state == midi_templates_view_state_model::export_pending) {
        return screen_button_pairs({0, 0, 0, 0, 0, 0, 0, std_light(8)});
    }
    const std::size_t templates = settings_->get_data().midi_templates.size();
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    const bool selection_valid = view.selected_template >= 0 && static_cast<std::size_t>(view.selected_template) < templates;
    // Button 4 needs a second template besides a valid selection; with one template it is
    // unavailable. Buttons 6 and 7 depend on the agent.
    return screen_button_pairs({std_light(1), std_light(2), std_light(3), std_light(4, templates >= 2 && selection_valid),
                               std_light(5), std_light(6, view.agent_connected), std_light(7, view.agent_connected),
                               std_light(8)});
}

// Not const, because the buttons and knobs tab also updates the remembered page.
led_pairs midi_templates_client_delegate::editor_screen_buttons()
{
    const midi_templates_view_state_model& view = *view_;
    const auto& active_template = settings_->get_data().find_active_midi_template();
    const bool shift = shift_held();
    switch (view.editor_tab) {
    case tab::buttons_and_knobs: {
        const std::size_t pages = active_template.pages.size();
        // Pages may have been removed since the last refresh: remembered page 5 with 3 pages left
        // becomes 2. With no pages it becomes 0, as 0 - 1 would wrap around.
        remembered_page_ = static_cast<std::uint8_t>(std::min<std::size_t>(remembered_page_, pages > 0 ? pages - 1 : 0));
        const bool assigned =
            get_midi_template_control_property({view.template_page, view.layer, view.control}, active_template) != 0;
        // With Shift, buttons 6 and 7 depend on room for another page; without it, on whether the
        // selected control is assigned.
        const bool control_action = shift ? pages < midi_mappings::max_pages : assigned;
        // A page change keeps the arrow buttons available for one more refresh. Going from page 1
        // to 0, button 3 still counts since the remembered page is 1; reaching page 2 of 3 from
        // page 1, button 4 still counts since the pages differ. The next refresh drops both.
        const led_pairs list = screen_button_pairs(
            {shift ? std::uint8_t{0} : std_light(1, remembered_tab_ != tab::buttons_and_knobs),
             shift ? std::uint8_t{0} : std_light(2), std_light(3, view.template_page > 0 || remembered_page_ > 0),
             std_light(4, pages > 0 && (view.template_page + 1U < pages || view.template_page != remembered_page_)), 0,
             std_light(6, control_action), std_light(7, control_action), std_light(8, !(shift && pages < 2))});
        // Only now may the page be remembered, as the list above needed the previous one.
        remembered_page_ = view.template_page;
        return list;
    }
    case tab::pedals:
        // Calibration steps matter only for a pedal with two property pages; for others the step
        // is not looked at and button 7 stays out.
        if (view.pedal_property_page_count != continuous_pedal_pages) {
            return screen_button_pairs({std_light(1), std_light(2), 0, 0, 0, 0, 0, std_light(8)});
        }
        if (view.calibration_step == 1 || view.calibration_step == 2) {
            return screen_button_pairs({0, 0, 0, 0, 0, 0, std_light(7), std_light(8)});
        }
        if (view.calibration_step == 3) {
            return screen_button_pairs({0, 0, 0, 0, 0, 0, 0, std_light(8)});
        }
        return screen_button_pairs({std_light(1), std_light(2), 0, 0, 0, 0, std_light(7), std_light(8)});
    case tab::touchstrip_and_wheels:
        return screen_button_pairs({std_light(1), std_light(2), 0, 0, 0, 0, 0, std_light(8)});
    case tab::keyzones: {
        const std::size_t zones = active_template.keyboard_assignments.size();
        // Split and remove stay bright while held, also when they can no
        // longer act.
        const auto held_or = [this](std::uint8_t button, bool available) -> std::uint8_t {
            if (buttons().is_pressed(*button_of_led(screen_button_led(button)))) {
                return white_bright;
            }
            return available ? white_dim : 0;
        };
        // Splitting stops at max_keyzones and removing needs two zones, so one zone always
        // remains. With one zone, button 4 is off unless held.
        return screen_button_pairs({std_light(1), std_light(2), held_or(3, zones < midi_mappings::max_keyzones),
                                   held_or(4, zones >= 2), 0, 0, 0, std_light(8)});
    }
    case tab::general:
        break;
    }
    return screen_button_pairs({std_light(1), std_light(2, remembered_tab_ != tab::general), 0, 0, 0, 0, 0, std_light(8)});
}

led_pairs midi_templates_client_delegate::steps() const
{
    const midi_templates_view_state_model& view = *view_;
    const auto& settings = settings_->get_data();
    // Without an active template the index reads as 0, so there is no step back.
    const std::size_t active = settings.get_active_midi_template_index().value_or(0);
    const button_states& held = buttons();
    bool page_left = false;
    bool page_right = false;
    if (view.editor_open && view.editor_tab == tab::buttons_and_knobs) {
        const bool assigned = get_midi_template_control_property({view.template_page, view.layer, view.control},
                                                                 settings.find_active_midi_template()) != 0;
        // An unassigned control has no property pages to step through, whatever count the view
        // still holds.
        if (assigned && view.property_page_count > 0) {
            page_left = view.property_page > 0;
            page_right = view.property_page + 1 < view.property_page_count;
        }
    } else if (view.editor_open && view.editor_tab == tab::pedals && view.calibration_step == 0) {
        page_left = view.pedal_property_page > 0;
        page_right = view.pedal_property_page + 1 < view.pedal_property_page_count;
    }
    led_pairs pairs;
    // Template steps work in the browser only. With 3 templates and index 2 active, 13 is
    // available and 14 is not, since 2 + 1 < 3 fails.
    pairs.append(13, standard_light(held, 13, !view.editor_open && active > 0));
    pairs.append(14, standard_light(held, 14, !view.editor_open && active + 1 < settings.midi_templates.size()));
    pairs.append(11, standard_light(held, 11, page_left));
    pairs.append(12, standard_light(held, 12, page_right));
    return pairs;
}

}  // namespace vq::odr::renderer::pmx_mk3
