/*
 * Shows and edits the active template's entry for the selected pedal. User actions enter through
 * handle, which deals with selection, paging and the screen buttons itself and passes other
 * actions to handle_encoders. The overrides property and edit choose by the same pair of property
 * page and encoder, so a change to one needs the matching change in the other. Both find the pedal
 * through entry, continuous and switched, which look it up again on each call. A calibration_step
 * other than 0 stops selection and paging and leaves the encoders without a property.
 */
#include "clients/midi_templates/pedals_tab.hpp"

#include "clients/midi_templates/continuous_mapping_properties.hpp"
#include "clients/midi_templates/mapping_properties.hpp"
#include "models/control_ids/control_ids.hpp"
#include "models/midi_mappings/assignment_defaults.hpp"

#include <stdexcept>
#include <utility>

namespace vq::odr::renderer {
namespace {

using namespace midi_mappings;

// Bounds view_->pedal to 0 to 3, both when stepping and before the pedal table is read.
constexpr std::uint8_t pedal_count = 4;

erp_property switch_flag(bool on)
{
    return {0, 1, false, on ? 1 : 0};
}

// Shared by property and edit_continuous, so an encoder shows and changes the same field. Encoders
// 2, 6 and 8 map to nothing and stay blank.
std::optional<continuous_property> continuous_mapping_encoder(std::uint8_t encoder)
{
    switch (encoder) {
    case 1:
        return continuous_property::kind;
    case 3:
        return continuous_property::midi_channel;
    case 4:
        return continuous_property::number;
    case 5:
        return continuous_property::low;
    case 7:
        return continuous_property::high;
    default:
        return std::nullopt;
    }
}

std::optional<erp_property> switch_mapping_property(const switch_mapping& mapping, std::uint8_t encoder)
{
    switch (encoder) {
    case 1:
        return erp_property{0, 3, false, static_cast<std::int32_t>(mapping.assignment.index())};
    case 2:
        return erp_property{0, 15, false, midi_channel_of(mapping.assignment)};
    case 3:
        // The number exists only while the assignment is a cc; with another kind the encoder has
        // nothing to show.
        if (const auto* controller = std::get_if<cc>(&mapping.assignment)) {
            return erp_property{0, 127, true, controller->midi_cc_number};
        }
        return std::nullopt;
    case 4:
        return button_behaviour_kind_property(mapping.behaviour, false);
    default:
        return button_behaviour_property(mapping.behaviour, encoder);
    }
}

// The result tells edit whether to announce a template change. A refused value must return false,
// or observers would be notified of nothing.
bool set_switch_mapping_property(switch_mapping& mapping, bool tip, std::uint8_t encoder, std::int32_t value)
{
    switch (encoder) {
    case 1:
        // Choosing the present kind again is refused, because the assignment below would replace
        // its edited channel and number with the defaults.
        if (value > 1 || static_cast<std::size_t>(value) == mapping.assignment.index()) {
            return false;
        }
        mapping.assignment = default_pedal_switch_assignment(static_cast<std::uint8_t>(value), tip);
        return true;
    case 2:
        set_midi_channel(mapping.assignment, value);
        return true;
    case 3:
        if (auto* controller = std::get_if<cc>(&mapping.assignment)) {
            controller->midi_cc_number = static_cast<std::uint8_t>(value);
            return true;
        }
        return false;
    case 4:
        return set_button_behaviour_kind(mapping.behaviour, value);
    default:
        set_button_behaviour_property(mapping.behaviour, encoder, value);
        return true;
    }
}

}  // namespace

settings_client_pedals_tab_event_handler::settings_client_pedals_tab_event_handler(
    links links, std::shared_ptr<AbstractFirmwareController> firmware)
    : midi_template_editor_tab_handler(std::move(links)), firmware_(std::move(firmware))
{
    // handle_display_button uses firmware_ without a check, so a missing controller is rejected at
    // construction.
    if (!firmware_) {
        throw std::invalid_argument("settings_client_pedals_tab_event_handler: needs the firmware controller");
    }
}

// Has two levels of absence: a null pointer means there is no entry to edit, while a pointer to an
// empty optional is an existing entry with no pedal assigned. set_mode can fill the second but not
// the first.
std::optional<pedal_assignment>* settings_client_pedals_tab_event_handler::entry()
{
    auto* midi_template = active_template();
    // The range check comes before the lookup, since the pedal number is used to read the pedal
    // table.
    if (midi_template == nullptr || view_->pedal >= pedal_count) {
        return nullptr;
    }
    const auto found = midi_template->pedal_assignments.find(pmx_mk3::pedal_table_entry(view_->pedal).symbol);
    return found == midi_template->pedal_assignments.end() ? nullptr : &found->second;
}

pedal_continuous_configuration* settings_client_pedals_tab_event_handler::continuous()
{
    auto* pedal = entry();
    // The first star follows the pointer and the second opens the optional, so both are tested
    // before. The result points into the template and must not be kept across set_mode, which may
    // replace the configuration.
    return pedal && *pedal ? std::get_if<pedal_continuous_configuration>(&**pedal) : nullptr;
}

pedal_switch_configuration* settings_client_pedals_tab_event_handler::switched()
{
    auto* pedal = entry();
    return pedal && *pedal ? std::get_if<pedal_switch_configuration>(&**pedal) : nullptr;
}

bool settings_client_pedals_tab_event_handler::handle(const client_action& action)
{
    const bool calibrating = view_->calibration_step != 0;
    bool handled = true;
    if (const auto* left = std::get_if<client_actions::joycoder_left_event>(&action)) {
        // During calibration the press does nothing but still counts as handled, as releases do.
        if (left->pressed && !calibrating) {
            select(-1);
        }
    } else if (const auto* right = std::get_if<client_actions::joycoder_right_event>(&action)) {
        if (right->pressed && !calibrating) {
            select(1);
        }
    } else if (const auto* page_left = std::get_if<client_actions::button_page_left>(&action)) {
        if (page_left->pressed && !calibrating) {
            step_property_page(-1);
        }
    } else if (const auto* page_right = std::get_if<client_actions::button_page_right>(&action)) {
        if (page_right->pressed && !calibrating) {
            step_property_page(1);
        }
    } else if (const auto* button = std::get_if<client_actions::display_button>(&action)) {
        handle_display_button(*button);
    } else {
        // While calibrating, property returns nothing for the encoders, so no check is needed
        // here.
        handled = handle_encoders(action);
    }
    if (handled) {
        refresh_leds();
    }
    return handled;
}

void settings_client_pedals_tab_event_handler::focus_released()
{
    // Publishes just when a dialog was open; otherwise the view has not changed.
    if (view_->calibration_step != 0) {
        view_->calibration_step = 0;
        publish();
    }
}

void settings_client_pedals_tab_event_handler::select(int direction)
{
    // Computed as int, so stepping back from pedal 0 gives -1 and is refused instead of wrapping
    // to 255.
    const int next = view_->pedal + direction;
    if (next < 0 || next >= pedal_count) {
        return;
    }
    view_->pedal = static_cast<std::uint8_t>(next);
    publish();
    // The page count depends on the pedal's kind. Going from a switch pedal on page 2 to an
    // unassigned one takes the count from 3 to 1 and the page back to 0.
    update_property_pages();
}

void settings_client_pedals_tab_event_handler::update_property_pages()
{
    // A continuous pedal has options and one mapping, a switch pedal has options, tip and ring,
    // and an unassigned pedal has just the page with the mode.
    const std::uint8_t count = continuous() ? 2 : switched() ? 3 : 1;
    if (count == view_->pedal_property_page_count) {
        return;
    }
    view_->pedal_property_page_count = count;
    if (view_->pedal_property_page >= count) {
        view_->pedal_property_page = count - 1;
    }
    publish();
}

void settings_client_pedals_tab_event_handler::step_property_page(int direction)
{
    // Refreshed first because the count starts at 0 in the view, and with 0 no step would pass the
    // check below.
    update_property_pages();
    const int next = view_->pedal_property_page + direction;
    if (next >= 0 && next < view_->pedal_property_page_count) {
        view_->pedal_property_page = static_cast<std::uint8_t>(next);
        publish();
    }
}

void settings_client_pedals_tab_event_handler::handle_display_button(const client_actions::display_button& button)
{
    if (!button.pressed || continuous() == nullptr) {
        return;
    }
    if (button.button == 7) {
        // Opens the dialog at step 1, or closes it from whichever step it shows without sending a
        // command.
        view_->calibration_step = view_->calibration_step == 0 ? 1 : 0;
        publish();
    } else if (button.button == 8 && view_->calibration_step >= 1 && view_->calibration_step <= 3) {
        const std::uint8_t step = view_->calibration_step;
        // Steps count from 1 and the array from 0: step 1 sends 1, step 2 sends 3, and step 3
        // sends 21 and closes the dialog.
        firmware_->sendPedalCalibrationCommand(pmx_mk3::pedal_table_entry(view_->pedal).symbol,
                                               calibration_commands[step - 1]);
        view_->calibration_step = step == 3 ? 0 : static_cast<std::uint8_t>(step + 1);
        publish();
    }
}

std::optional<erp_property> settings_client_pedals_tab_event_handler::property(std::uint8_t encoder)
{
    auto* pedal = entry();
    if (pedal == nullptr || view_->calibration_step != 0) {
        return std::nullopt;
    }
    const std::uint8_t page = view_->pedal_property_page;
    if (page == 0 && encoder == 1) {
        // Adding 1 to the variant index frees 0 for no pedal. This agrees with set_mode as long as
        // the continuous configuration is the first alternative and the switch one the second.
        return erp_property{0, 2, false, *pedal ? static_cast<std::int32_t>((*pedal)->index()) + 1 : 0};
    }
    if (auto* expression = continuous()) {
        if (page == 0) {
            return encoder == 3   ? std::optional(switch_flag(expression->configuration.invert))
                   : encoder == 5 ? std::optional(switch_flag(expression->configuration.swap_tip_ring))
                                  : std::nullopt;
        }
        const auto mapped = continuous_mapping_encoder(encoder);
        return page == 1 && mapped ? continuous_mapping_property(expression->mapping, *mapped) : std::nullopt;
    }
    if (auto* footswitch = switched()) {
        if (page == 0) {
            return encoder == 3 ? std::optional(switch_flag(footswitch->configuration.invert)) : std::nullopt;
        }
        if (page <= 2) {
            return switch_mapping_property(page == 1 ? footswitch->mapping_tip : footswitch->mapping_ring, encoder);
        }
    }
    return std::nullopt;
}

void settings_client_pedals_tab_event_handler::edit(std::uint8_t encoder, std::int32_t value)
{
    const std::uint8_t page = view_->pedal_property_page;
    // The mode is handled apart because it replaces the configuration that the other encoders
    // edit, and set_mode sends its own notification.
    if (page == 0 && encoder == 1) {
        set_mode(value);
        return;
    }
    bool changed = false;
    if (auto* expression = continuous()) {
        changed = edit_continuous(*expression, encoder, value);
    } else if (auto* footswitch = switched()) {
        changed = edit_switch(*footswitch, encoder, value);
    }
    if (changed) {
        notify_template_changed();
    }
}

void settings_client_pedals_tab_event_handler::set_mode(std::int32_t mode)
{
    auto* pedal = entry();
    if (pedal == nullptr) {
        return;
    }
    // Modes 1 and 2 act only when the pedal is not already of that kind, so choosing the current
    // mode again keeps the edited settings.
    if (mode == 0) {
        pedal->reset();
    } else if (mode == 1 && continuous() == nullptr) {
        *pedal = default_pedal_continuous_configuration();
    } else if (mode == 2 && switched() == nullptr) {
        *pedal = default_pedal_switch_configuration();
    } else {
        return;
    }
    notify_template_changed();
    // Must follow the change: from switch to continuous the pages drop from 3 to 2, and a page of
    // 2 has to become 1.
    update_property_pages();
}

bool settings_client_pedals_tab_event_handler::edit_continuous(pedal_continuous_configuration& pedal,
                                                               std::uint8_t encoder, std::int32_t value)
{
    // An encoder other than 3 lands on swap_tip_ring here, so this relies on property offering
    // just 3 and 5 besides the mode.
    if (view_->pedal_property_page == 0) {
        (encoder == 3 ? pedal.configuration.invert : pedal.configuration.swap_tip_ring) = value != 0;
        return true;
    }
    const auto mapped = continuous_mapping_encoder(encoder);
    return mapped &&
           set_continuous_mapping_property(pedal.mapping, *mapped, value, default_pedal_continuous_assignment);
}

bool settings_client_pedals_tab_event_handler::edit_switch(pedal_switch_configuration& pedal, std::uint8_t encoder,
                                                           std::int32_t value)
{
    const std::uint8_t page = view_->pedal_property_page;
    if (page == 0) {
        pedal.configuration.invert = value != 0;
        return true;
    }
    // The flag goes along with the mapping because the default assignment for a newly chosen kind
    // depends on whether it is the tip or the ring.
    const bool tip = page == 1;
    return set_switch_mapping_property(tip ? pedal.mapping_tip : pedal.mapping_ring, tip, encoder, value);
}

}  // namespace vq::odr::renderer
