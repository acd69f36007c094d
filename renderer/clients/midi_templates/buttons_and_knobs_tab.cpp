/*
 * Edits the pages of the active MIDI template in response to joycoder, encoder and display button
 * actions. handle() routes each action to a method that finds its target afresh from the shared
 * view state, which holds the layer, control, template page and property page. Template edits are
 * reported with notify_template_changed(), view changes with publish(). For encoders, property()
 * gives the range and current value while edit() writes the new one, so both must agree on what
 * each encoder means. After pages are added or removed, sync_page_count() has to run before
 * refresh_selection(), so that the page index is valid again.
 */
#include "clients/midi_templates/buttons_and_knobs_tab.hpp"

#include "board/leds/led_colors.hpp"
#include "clients/midi_templates/mapping_properties.hpp"
#include "models/midi_mappings/assignment_defaults.hpp"

#include <algorithm>
#include <utility>

namespace vq::odr::renderer {
namespace {

using namespace midi_mappings;
namespace palette = vq::stm32mp1::pmx_mk3;

// These are the values kept in view_->layer: joycoder up selects the buttons, down the knobs.
constexpr std::uint8_t buttons_layer = 0;
constexpr std::uint8_t knobs_layer = 1;

bool is_note(const note_assignment& assignment)
{
    return std::holds_alternative<note_on>(assignment);
}

// This leaves custom_label alone, so a caller that replaces a custom label has to clear the flag
// itself.
void set_default_label(midi_template_button& button)
{
    button.label = assignment_short_name(button.mapping.assignment);
}

void set_default_label(midi_template_knob& knob)
{
    knob.label = assignment_short_name(knob.mapping.assignment);
}

// Keeps a generated label in step with the assignment. A label marked as custom survives every
// edit of the assignment.
template <typename Control>
void regenerate_label(Control& control)
{
    if (!control.custom_label) {
        set_default_label(control);
    }
}

}  // namespace

settings_client_buttons_and_knobs_tab_event_handler::settings_client_buttons_and_knobs_tab_event_handler(
    links links, rename_function rename)
    : midi_template_editor_tab_handler(std::move(links)), rename_(std::move(rename))
{
}

// The result points into the template's page vector, so inserting or erasing a page invalidates
// it. It is null without an active template and when the page index is past the end, which
// includes a template with no pages.
midi_template_page* settings_client_buttons_and_knobs_tab_event_handler::current_page()
{
    auto* midi_template = active_template();
    if (midi_template == nullptr || view_->template_page >= midi_template->pages.size()) {
        return nullptr;
    }
    return &midi_template->pages[view_->template_page];
}

midi_template_knob* settings_client_buttons_and_knobs_tab_event_handler::selected_knob()
{
    auto* page = current_page();
    // Controls are numbered from 1 while the arrays start at 0. Checking the range first keeps
    // control 0 from wrapping to a huge index in the subtraction below.
    if (page == nullptr || view_->layer != knobs_layer || view_->control < 1 || view_->control > controls_per_page) {
        return nullptr;
    }
    auto& knob = page->knobs[view_->control - 1U];
    return knob ? &*knob : nullptr;
}

midi_template_button* settings_client_buttons_and_knobs_tab_event_handler::selected_button()
{
    auto* page = current_page();
    // A page may have no button set at all, so its presence is tested before it is dereferenced.
    // Knobs need no such test.
    if (page == nullptr || !page->buttons || view_->layer != buttons_layer || view_->control < 1 ||
        view_->control > controls_per_page) {
        return nullptr;
    }
    auto& button = (*page->buttons)[view_->control - 1U];
    return button ? &*button : nullptr;
}

bool settings_client_buttons_and_knobs_tab_event_handler::selected_assigned()
{
    // Each lookup also requires its own layer, so at most one of the two is non-null.
    return selected_button() != nullptr || selected_knob() != nullptr;
}

// A recognised joycoder, page or display button action counts as handled even if it changes
// nothing, such as a release or a step at the end of the row.
bool settings_client_buttons_and_knobs_tab_event_handler::handle(const client_action& action)
{
    bool handled = true;
    if (const auto* up = std::get_if<client_actions::joycoder_up_event>(&action)) {
        if (up->pressed) {
            select(buttons_layer, view_->control);
        }
    } else if (const auto* down = std::get_if<client_actions::joycoder_down_event>(&action)) {
        if (down->pressed) {
            select(knobs_layer, view_->control);
        }
    } else if (const auto* left = std::get_if<client_actions::joycoder_left_event>(&action)) {
        if (left->pressed) {
            // At control 1 a further step left stays at 1. The selection is published all the
            // same.
            select(view_->layer, static_cast<std::uint8_t>(std::max(1, view_->control - 1)));
        }
    } else if (const auto* right = std::get_if<client_actions::joycoder_right_event>(&action)) {
        if (right->pressed) {
            select(view_->layer, static_cast<std::uint8_t>(std::min<int>(controls_per_page, view_->control + 1)));
        }
    } else if (const auto* push = std::get_if<client_actions::joycoder_push_event>(&action)) {
        if (push->pressed) {
            toggle_assignment();
        } else if (view_->layer == buttons_layer) {
            refresh_selection();
        }
    } else if (const auto* page_left = std::get_if<client_actions::button_page_left>(&action)) {
        if (page_left->pressed) {
            step_property_page(-1);
        }
    } else if (const auto* page_right = std::get_if<client_actions::button_page_right>(&action)) {
        if (page_right->pressed) {
            step_property_page(1);
        }
    } else if (std::holds_alternative<client_actions::button_shift>(action)) {
        // Both press and release of Shift end a page move, since the event's state is not looked
        // at. The next move then records a new starting page.
        view_->page_move_in_progress = false;
        publish();
    } else if (const auto* button = std::get_if<client_actions::display_button>(&action)) {
        handle_display_button(*button);
    } else {
        // What is left goes to the encoder handling, whose answer decides whether the action was
        // handled.
        handled = handle_encoders(action);
    }
    // The LEDs are refreshed here once per handled action, so the methods called above do not do
    // it themselves.
    if (handled) {
        refresh_leds();
    }
    return handled;
}

void settings_client_buttons_and_knobs_tab_event_handler::focus_released()
{
    // An open delete question is dropped with the focus, so it cannot be answered later by a
    // button press meant for something else.
    if (view_->delete_page_confirmation) {
        view_->delete_page_confirmation = false;
        publish();
    }
}

void settings_client_buttons_and_knobs_tab_event_handler::select(std::uint8_t layer, std::uint8_t control)
{
    view_->layer = layer;
    view_->control = control;
    // Published here because refresh_selection() can return without publishing, for example when
    // moving from one unassigned control to another.
    publish();
    refresh_selection();
}

// Fits the property pages to the selected control: none if it is unassigned, two for a button, one
// for a knob. With no template or no pages, the view is left as it is.
void settings_client_buttons_and_knobs_tab_event_handler::refresh_selection()
{
    auto* midi_template = active_template();
    if (midi_template == nullptr || midi_template->pages.empty()) {
        return;
    }
    if (!selected_assigned()) {
        // Remembering the old count avoids publishing again when there were no property pages
        // before either.
        const bool was_counted = view_->property_page_count != 0;
        view_->property_page = 0;
        view_->property_page_count = 0;
        if (was_counted) {
            publish();
        }
        return;
    }
    view_->property_page_count = view_->layer == buttons_layer ? 2 : 1;
    // The count is at least 1 here, so the subtraction cannot wrap. Going from a button's property
    // page 1 to a knob gives min(1, 0), which is page 0.
    view_->property_page = std::min<std::uint8_t>(view_->property_page, view_->property_page_count - 1);
    publish();
}

// Copies the number of pages into the view and pulls the page index back into range. It does
// nothing while the count is unchanged.
void settings_client_buttons_and_knobs_tab_event_handler::sync_page_count()
{
    auto* midi_template = active_template();
    if (midi_template == nullptr || view_->template_page_count == midi_template->pages.size()) {
        return;
    }
    view_->template_page_count = static_cast<std::uint8_t>(midi_template->pages.size());
    // With index 2 and a count that fell from 3 to 2, the index becomes 1. The maximum with 1
    // keeps the index at 0 when there are no pages.
    view_->template_page =
        std::min<std::uint8_t>(view_->template_page, std::max(1, int{view_->template_page_count}) - 1);
    publish();
}

void settings_client_buttons_and_knobs_tab_event_handler::step_property_page(int direction)
{
    // Brings the property page count up to date before it is used as the bound. With two pages, a
    // step right from page 1 gives 2 and is ignored.
    refresh_selection();
    if (!selected_assigned()) {
        return;
    }
    const int next = view_->property_page + direction;
    if (next >= 0 && next < view_->property_page_count) {
        view_->property_page = static_cast<std::uint8_t>(next);
        publish();
    }
}

void settings_client_buttons_and_knobs_tab_event_handler::toggle_assignment()
{
    // The slot is looked up directly, because selected_button() and selected_knob() return null
    // for exactly the unassigned controls that this has to fill.
    auto* page = current_page();
    if (page == nullptr || view_->control < 1 || view_->control > controls_per_page) {
        return;
    }
    const std::size_t control = view_->control - 1U;
    if (view_->layer == buttons_layer) {
        if (!page->buttons) {
            return;
        }
        auto& button = (*page->buttons)[control];
        if (button) {
            // Unassigning discards the mapping, colour and label. Assigning again starts from the
            // defaults below, not from the old values.
            button.reset();
        } else {
            button = midi_template_button{button_mapping{cc{0, 0}, toggle{0, 127}}, default_button_color(), {}, false};
            // The label is derived from the assignment, so the mapping has to be in place first.
            set_default_label(*button);
        }
        notify_template_changed();
        refresh_selection();
        return;
    }
    auto& knob = page->knobs[control];
    if (knob) {
        knob.reset();
    } else {
        knob = midi_template_knob{knob_mapping{cc{0, 0}, absolute{0, 127}}, {}, false, knob_display_mode::unipolar_int};
        set_default_label(*knob);
    }
    notify_template_changed();
}

void settings_client_buttons_and_knobs_tab_event_handler::handle_display_button(
    const client_actions::display_button& button)
{
    // Display buttons act on press; their releases are ignored.
    if (!button.pressed) {
        return;
    }
    // The open question takes precedence over the other meanings, with or without Shift: 7
    // cancels, 8 deletes, and the rest are swallowed. A second press of 8 therefore confirms even
    // while Shift is still held.
    if (view_->delete_page_confirmation) {
        if (button.button == 7) {
            hide_delete_question();
        } else if (button.button == 8) {
            delete_page();
        }
        return;
    }
    auto* midi_template = active_template();
    const std::size_t pages = midi_template ? midi_template->pages.size() : 0;
    // With Shift held, no button falls through to its plain meaning, not even those without a
    // Shift function.
    if (delegate_->shift_held()) {
        switch (button.button) {
        case 3:
            move_page(-1);
            break;
        case 4:
            move_page(1);
            break;
        case 6:
            insert_page(false);
            break;
        case 7:
            insert_page(true);
            break;
        case 8:
            // The question is not asked for a template's last page. delete_page() tests this
            // again, since the pages may have changed by the time the answer comes.
            if (pages >= 2) {
                view_->delete_page_confirmation = true;
                publish();
            }
            break;
        default:
            break;
        }
        return;
    }
    switch (button.button) {
    case 3:
        step_page(-1);
        break;
    case 4:
        step_page(1);
        break;
    case 6:
        give_default_label();
        break;
    case 7:
        rename();
        break;
    default:
        break;
    }
}

void settings_client_buttons_and_knobs_tab_event_handler::step_page(int direction)
{
    // The bound below is the count kept in the view, so it must first match the template.
    sync_page_count();
    const int next = view_->template_page + direction;
    if (next < 0 || next >= view_->template_page_count) {
        return;
    }
    view_->template_page = static_cast<std::uint8_t>(next);
    publish();
    refresh_selection();
}

// Swaps the current page with its neighbour and keeps it selected, so repeated presses carry the
// same page along. At either end the press is ignored.
void settings_client_buttons_and_knobs_tab_event_handler::move_page(int direction)
{
    auto* midi_template = active_template();
    if (midi_template == nullptr || view_->template_page >= midi_template->pages.size()) {
        return;
    }
    const int next = view_->template_page + direction;
    if (next < 0 || next >= static_cast<int>(midi_template->pages.size())) {
        return;
    }
    // The starting position is recorded once per move, counted from 1. If the third page is moved
    // left twice, moved_page stays 3 while template_page goes from 2 to 0.
    if (!view_->page_move_in_progress) {
        view_->moved_page = static_cast<std::uint8_t>(view_->template_page + 1);
        view_->page_move_in_progress = true;
    }
    std::swap(midi_template->pages[view_->template_page], midi_template->pages[static_cast<std::size_t>(next)]);
    view_->template_page = static_cast<std::uint8_t>(next);
    notify_template_changed();
    publish();
}

// Puts a copy of the current page, or a default-constructed one, right after it and selects it. A
// template that already has max_pages pages is left unchanged.
void settings_client_buttons_and_knobs_tab_event_handler::insert_page(bool duplicate)
{
    auto* midi_template = active_template();
    if (midi_template == nullptr || midi_template->pages.size() >= max_pages) {
        return;
    }
    const std::size_t current = std::min<std::size_t>(view_->template_page, midi_template->pages.size());
    midi_template_page page;
    if (duplicate && current < midi_template->pages.size()) {
        // The copy is made before the insertion, which may reallocate the vector and invalidate
        // references into it.
        page = midi_template->pages[current];
    }
    // With three pages and index 1 the new page goes to 2; from the last index it goes to the end.
    // In a template without pages the limit makes the position 0.
    const std::size_t position = std::min(current + 1, midi_template->pages.size());
    midi_template->pages.insert(midi_template->pages.begin() + static_cast<std::ptrdiff_t>(position), page);
    // The index is set after the insertion and before the count is synchronised, so the clamp
    // there sees the larger count and keeps it.
    view_->template_page = static_cast<std::uint8_t>(position);
    notify_template_changed();
    sync_page_count();
    refresh_selection();
    // Inserting ends a page move, because the recorded starting position may no longer fit the new
    // order.
    view_->page_move_in_progress = false;
    publish();
}

void settings_client_buttons_and_knobs_tab_event_handler::delete_page()
{
    auto* midi_template = active_template();
    if (midi_template != nullptr && midi_template->pages.size() >= 2 &&
        view_->template_page < midi_template->pages.size()) {
        // The index stays put, so the following page takes the place of the deleted one. If the
        // last of three pages goes, sync_page_count() lowers the index from 2 to 1.
        midi_template->pages.erase(midi_template->pages.begin() + view_->template_page);
        notify_template_changed();
        sync_page_count();
        refresh_selection();
    }
    view_->page_move_in_progress = false;
    // The question closes even if the conditions above no longer held and nothing was deleted.
    hide_delete_question();
}

void settings_client_buttons_and_knobs_tab_event_handler::hide_delete_question()
{
    view_->delete_page_confirmation = false;
    publish();
}

void settings_client_buttons_and_knobs_tab_event_handler::give_default_label()
{
    if (auto* button = selected_button()) {
        set_default_label(*button);
        // Clearing the flag lets later edits of the assignment regenerate the label.
        button->custom_label = false;
    } else if (auto* knob = selected_knob()) {
        set_default_label(*knob);
        knob->custom_label = false;
    } else {
        return;
    }
    notify_template_changed();
}

void settings_client_buttons_and_knobs_tab_event_handler::rename()
{
    if (!selected_assigned()) {
        return;
    }
    const auto kind = view_->layer == knobs_layer ? rename_handler::knob : rename_handler::button;
    // The handler gets the control number and page index rather than a pointer, which a change to
    // the pages could leave dangling during the text entry.
    rename_(std::make_shared<rename_handler>(kind, view_->control, view_->template_page, settings_));
}

// Gives the range and current value behind an encoder, or nothing if the encoder has no function
// for the selected control. Kinds are shown as the index of the active variant alternative.
std::optional<erp_property> settings_client_buttons_and_knobs_tab_event_handler::property(std::uint8_t encoder)
{
    if (auto* button = selected_button()) {
        const auto& assignment = button->mapping.assignment;
        if (view_->property_page == 1) {
            // On a button's second property page just encoder 1 is in use. A colour symbol with no
            // palette index is shown as 0.
            const auto index = palette::led_color_index_from_symbol(button->color);
            return encoder == 1 ? std::optional(erp_property{0, 16, false, index.value_or(0)}) : std::nullopt;
        }
        switch (encoder) {
        case 1:
            return erp_property{0, 3, false, static_cast<std::int32_t>(assignment.index())};
        case 2:
            return erp_property{0, 15, false, midi_channel_of(assignment)};
        case 3:
            if (const auto* note = std::get_if<note_on>(&assignment)) {
                return erp_property{0, 127, true, note->pitch};
            }
            if (const auto* controller = std::get_if<cc>(&assignment)) {
                return erp_property{0, 127, true, controller->midi_cc_number};
            }
            // A program change has neither a pitch nor a controller number, so encoder 3 is idle
            // for it.
            return std::nullopt;
        case 4:
            return button_behaviour_kind_property(button->mapping.behaviour, is_note(assignment));
        default:
            return button_behaviour_property(button->mapping.behaviour, encoder);
        }
    }
    auto* knob = selected_knob();
    if (knob == nullptr) {
        return std::nullopt;
    }
    const auto& assignment = knob->mapping.assignment;
    const auto& behaviour = knob->mapping.behaviour;
    switch (encoder) {
    case 1:
        return erp_property{0, 2, false, static_cast<std::int32_t>(assignment.index())};
    case 2:
        return erp_property{0, 15, false, midi_channel_of(assignment)};
    case 3:
        if (const auto* controller = std::get_if<cc>(&assignment)) {
            return erp_property{0, 127, true, controller->midi_cc_number};
        }
        return std::nullopt;
    case 4:
        return erp_property{0, 3, false, static_cast<std::int32_t>(behaviour.index())};
    case 5:
        if (const auto* range = std::get_if<absolute>(&behaviour)) {
            return erp_property{0, 127, true, range->min};
        }
        return erp_property{-32, 32, true,
                            std::visit(
                                [](const auto& relative_kind) -> std::int32_t {
                                    // Lets one visitor serve every behaviour: a kind without a
                                    // step member reports 0 instead of failing to compile.
                                    if constexpr (requires { relative_kind.step; }) {
                                        return relative_kind.step;
                                    } else {
                                        return 0;
                                    }
                                },
                                behaviour)};
    case 7:
        if (const auto* range = std::get_if<absolute>(&behaviour)) {
            return erp_property{0, 127, true, range->max};
        }
        return std::nullopt;
    case 8:
        return erp_property{0, 5, false, static_cast<std::int32_t>(knob->display_mode)};
    default:
        return std::nullopt;
    }
}

void settings_client_buttons_and_knobs_tab_event_handler::edit(std::uint8_t encoder, std::int32_t value)
{
    if (auto* button = selected_button()) {
        // The button or knob is looked up for each edit, so no pointer is kept between actions.
        // With nothing assigned, the edit is dropped.
        edit_button(*button, encoder, value);
    } else if (auto* knob = selected_knob()) {
        edit_knob(*knob, encoder, value);
    }
}

void settings_client_buttons_and_knobs_tab_event_handler::edit_button(midi_template_button& button,
                                                                      std::uint8_t encoder, std::int32_t value)
{
    auto& assignment = button.mapping.assignment;
    auto& behaviour = button.mapping.behaviour;
    if (view_->property_page == 1) {
        // The encoder value is a palette index. It is turned into a colour code and then into the
        // stored symbol; an index without a code changes nothing.
        const auto code = palette::led_color_code_from_index(static_cast<std::uint8_t>(value));
        if (encoder != 1 || !code) {
            return;
        }
        button.color = color_index_to_symbol(*code);
        notify_template_changed();
        return;
    }
    const auto byte = static_cast<std::uint8_t>(value);
    switch (encoder) {
    case 1:
        // Choosing the current kind again returns early, which keeps its number and avoids a
        // needless notification. The comparison relies on the variant's order: controller, program
        // change, note.
        if (value > 2 || static_cast<std::size_t>(value) == assignment.index()) {
            return;
        }
        if (value == 0) {
            // The new assignment starts from the values last set on any button in this tab. After
            // channel value 5 and controller 20 were set on one button, another one switched to a
            // controller gets cc{5, 20}.
            assignment = cc{buttons_.midi_channel, buttons_.cc_number};
        } else if (value == 1) {
            assignment = program_change{buttons_.midi_channel};
        } else {
            assignment = note_on{buttons_.midi_channel, buttons_.note, 60};
            // These two behaviours are not kept on a note and are replaced by a toggle. Other
            // behaviours carry over.
            if (std::holds_alternative<trigger>(behaviour) || std::holds_alternative<increment>(behaviour)) {
                behaviour = toggle{0, 127};
            }
        }
        regenerate_label(button);
        break;
    case 2:
        set_midi_channel(assignment, value);
        buttons_.midi_channel = byte;
        regenerate_label(button);
        break;
    case 3:
        if (auto* note = std::get_if<note_on>(&assignment)) {
            note->pitch = byte;
            buttons_.note = byte;
        } else if (auto* controller = std::get_if<cc>(&assignment)) {
            controller->midi_cc_number = byte;
            buttons_.cc_number = byte;
        } else {
            // Returning here skips the notification, as nothing was changed.
            return;
        }
        regenerate_label(button);
        break;
    case 4:
        if (!set_button_behaviour_kind(behaviour, value)) {
            return;
        }
        break;
    default:
        set_button_behaviour_property(behaviour, encoder, value);
        break;
    }
    notify_template_changed();
}

// Works like edit_button(), but remembers its channel and controller number separately, so editing
// knobs does not affect what buttons start with.
void settings_client_buttons_and_knobs_tab_event_handler::edit_knob(midi_template_knob& knob, std::uint8_t encoder,
                                                                    std::int32_t value)
{
    auto& assignment = knob.mapping.assignment;
    auto& behaviour = knob.mapping.behaviour;
    const auto byte = static_cast<std::uint8_t>(value);
    switch (encoder) {
    case 1:
        if (value > 1 || static_cast<std::size_t>(value) == assignment.index()) {
            return;
        }
        if (value == 0) {
            assignment = cc{knobs_.midi_channel, knobs_.cc_number};
        } else {
            assignment = program_change{knobs_.midi_channel};
        }
        regenerate_label(knob);
        break;
    case 2:
        set_midi_channel(assignment, value);
        knobs_.midi_channel = byte;
        regenerate_label(knob);
        break;
    case 3:
        if (auto* controller = std::get_if<cc>(&assignment)) {
            controller->midi_cc_number = byte;
            knobs_.cc_number = byte;
            regenerate_label(knob);
        }
        break;
    case 4:
        // Staying on the same kind keeps its values. Changing from absolute{10, 90} to relative
        // and back gives absolute{0, 127}, as the old range is not remembered.
        if (value > 2 || static_cast<std::size_t>(value) == behaviour.index()) {
            return;
        }
        if (value == 0) {
            behaviour = absolute{0, 127};
        } else if (value == 1) {
            behaviour = relative{1};
        } else {
            behaviour = relative_offset{1};
        }
        break;
    case 5:
        if (auto* range = std::get_if<absolute>(&behaviour)) {
            range->min = byte;
        } else {
            std::visit(
                [value](auto& relative_kind) {
                    // The visitor is compiled for each alternative, including absolute, which has
                    // no step. Kinds without one are left unchanged.
                    if constexpr (requires { relative_kind.step; }) {
                        relative_kind.step = static_cast<std::int8_t>(value);
                    }
                },
                behaviour);
        }
        break;
    case 7:
        if (auto* range = std::get_if<absolute>(&behaviour)) {
            range->max = byte;
        }
        break;
    case 8:
        // The cast does not check its input; it relies on the range 0 to 5 that property() gives
        // for this encoder.
        knob.display_mode = static_cast<knob_display_mode>(value);
        break;
    default:
        return;
    }
    notify_template_changed();
}

}  // namespace vq::odr::renderer
