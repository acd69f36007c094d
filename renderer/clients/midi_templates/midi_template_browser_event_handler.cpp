/*
 * Runs the template browser: moving the selection, loading, editing, naming, deleting, importing
 * and exporting. What a screen button does depends on the view state, tested in the order delete
 * dialog, running transfer, export mode, normal mode. Handlers change the settings or the view
 * state first, then publish the view and have the delegate refresh the lights. A transfer spans
 * two calls: a request sets a pending state, and the answer arrives later in
 * handle_midi_template_transfer_response().
 */
#include "clients/midi_templates/midi_template_browser_event_handler.hpp"

#include "clients/midi_template_browser/midi_template_list.hpp"
#include "clients/midi_template_browser/midi_template_naming.hpp"
#include "clients/midi_template_browser/template_navigation_texts.hpp"
#include "clients/midi_templates/midi_template_editor_tab_handler.hpp"

#include <spdlog/spdlog.h>

#include <stdexcept>
#include <utility>
#include <variant>

namespace vq::odr::renderer {
namespace {

using protocol::midi_template_transfer_command;
using view_state = midi_templates_view_state_model;
namespace naming = midi_templates_detail;

// List entries moved by one step while shift is held.
constexpr std::int32_t shifted_step = 7;

midi_template_browser_links checked(midi_template_browser_links links)
{
    // The parser, the tracker and the accessibility link may be null and are tested where they are
    // used.
    if (!links.settings || !links.text_input || !links.view || !links.display || !links.delegate ||
        !links.perform_action || !links.open_editor) {
        throw std::invalid_argument(
            "midi_template_browser_event_handler: needs the settings model, the text entry, the view state, a "
            "display controller, a delegate and the client's actions");
    }
    return links;
}

}  // namespace

midi_template_browser_event_handler::midi_template_browser_event_handler(midi_template_browser_links links)
    : links_(checked(std::move(links)))
{
}

std::unique_ptr<abstract_midi_template_browser_event_handler> make_midi_template_browser_event_handler(
    midi_template_browser_links links)
{
    return std::make_unique<midi_template_browser_event_handler>(std::move(links));
}

bool midi_template_browser_event_handler::handle(const client_action& action)
{
    if (const auto* button = std::get_if<client_actions::display_button>(&action)) {
        handle_display_button(*button);
    } else if (const auto* push = std::get_if<client_actions::joycoder_push_event>(&action)) {
        if (push->pressed) {
            handle_joycoder_push();
        }
    } else if (const auto* turn = std::get_if<client_actions::joycoder_encoder_event>(&action)) {
        // The sign of the delta gives the direction; its size is ignored.
        move_selection(turn->delta > 0);
    } else if (const auto* erp = std::get_if<client_actions::erp_event>(&action)) {
        // Turns of the other encoders count as handled but do nothing.
        if (erp->encoder == 8) {
            scroll(erp->delta);
        }
    } else if (const auto* previous = std::get_if<client_actions::button_preset_previous>(&action)) {
        // Done for press and release alike, while the template steps on the press.
        links_.delegate->refresh_leds();
        if (previous->pressed) {
            step_active_template(false);
        }
    } else if (const auto* next = std::get_if<client_actions::button_preset_next>(&action)) {
        links_.delegate->refresh_leds();
        if (next->pressed) {
            step_active_template(true);
        }
    } else {
        return false;
    }
    return true;
}

void midi_template_browser_event_handler::handle_display_button(const client_actions::display_button& button)
{
    view_state& view = *links_.view;
    if (!button.pressed) {
        links_.delegate->refresh_leds();
        return;
    }
    // While the dialog is open, 7 cancels, 8 deletes and the other buttons do nothing.
    if (view.browser_dialog_shown) {
        if (button.button == 7) {
            view.browser_dialog_shown = false;
            publish_and_refresh();
        } else if (button.button == 8) {
            view.browser_dialog_shown = false;
            if (delete_selected_template(*links_.settings, view)) {
                publish();
                // The deleted template may have been the one being edited, so the delegate takes
                // the editor state again before the lights are refreshed.
                links_.delegate->take_editor_state();
                links_.delegate->refresh_leds();
                renew_navigation_texts();
            } else {
                publish_and_refresh();
            }
        }
        return;
    }
    // A running transfer can be aborted with 8; the other buttons are swallowed until it ends.
    if (view.transfer_state != view_state::no_transfer) {
        if (button.button == 8) {
            send(midi_template_transfer_command::abort);
            close_transfer_dialog();
        }
        return;
    }
    if (view.export_mode) {
        handle_export_button(button.button);
    } else {
        handle_normal_button(button.button);
    }
}

void midi_template_browser_event_handler::handle_normal_button(std::uint8_t button)
{
    view_state& view = *links_.view;
    // Passed to the text entry and run when a name has been confirmed, long after this method
    // returned. It captures this, so the handler has to outlive the entry.
    const auto finish = [this](midi_mappings::midi_template added, std::string name) {
        finish_adding_new_template(*links_.settings, *links_.view, std::move(added), std::move(name));
        publish_and_refresh();
        record("Create MIDI Template");
    };
    switch (button) {
    case 1:
        links_.text_input->begin(std::make_shared<naming::new_template_name_text_handler>(links_.settings, finish));
        return;
    case 2:
        edit();
        return;
    case 3:
        links_.text_input->begin(std::make_shared<naming::duplicate_template_name_text_handler>(
            links_.settings, finish, view.selected_template));
        return;
    case 4:
        // Deleting is offered from two templates on, so that one is left.
        if (links_.settings->get_data().midi_templates.size() >= 2) {
            view.browser_dialog_shown = true;
            publish_and_refresh();
        }
        return;
    case 5:
        links_.text_input->begin(
            std::make_shared<naming::rename_template_name_text_handler>(links_.settings, links_.view));
        return;
    case 6:
        if (view.agent_connected) {
            start_import();
        }
        return;
    case 7:
        if (view.agent_connected) {
            set_export_mode(true);
        }
        return;
    case 8:
        load();
        return;
    default:
        return;
    }
}

void midi_template_browser_event_handler::handle_export_button(std::uint8_t button)
{
    const view_state& view = *links_.view;
    if (button == 5) {
        toggle_export_mark();
    } else if (button == 7 && view.agent_connected) {
        // Leaves export mode; the marks are reset to the selected template on the way.
        set_export_mode(false);
    } else if (button == 8 && !view.marked_templates.empty()) {
        export_marked();
    }
}

void midi_template_browser_event_handler::handle_joycoder_push()
{
    if (links_.view->export_mode) {
        toggle_export_mark();
        return;
    }
    load();
    renew_navigation_texts();
}

void midi_template_browser_event_handler::scroll(float delta)
{
    const auto moved = scrollPosition_.accumulate(delta);
    if (!moved) {
        return;
    }
    // Put back to 0 so that the next result shows its direction by its sign. If the index stayed
    // at 2, a step back would give 1 and be taken for a step forward.
    scrollPosition_.index = 0;
    move_selection(*moved > 0);
}

void midi_template_browser_event_handler::move_selection(bool forward)
{
    const std::int32_t step = links_.delegate->shift_held() ? shifted_step : 1;
    // Publishes only if the selection moved, so turning on at the end of the list causes no
    // updates.
    if (move_template_selection(links_.settings->get_data(), *links_.view, forward ? step : -step)) {
        publish_and_refresh();
    }
}

void midi_template_browser_event_handler::step_active_template(bool next)
{
    const std::int32_t step = links_.delegate->shift_held() ? shifted_step : 1;
    // The qualifier is needed because this method's own name hides the free function.
    if (renderer::step_active_template(*links_.settings, *links_.view, next ? step : -step)) {
        publish_and_refresh();
        renew_navigation_texts();
    }
}

void midi_template_browser_event_handler::edit()
{
    make_template_active(*links_.settings, links_.view->selected_template);
    update_page_count(links_.settings->get_data(), *links_.view);
    // Has to come before open_editor(), which already publishes and lights the page.
    links_.delegate->take_editor_state();
    // Sets the editor open, publishes, shows its page and lights it.
    links_.open_editor();
    record("Edit MIDI Template");
}

void midi_template_browser_event_handler::load()
{
    make_template_active(*links_.settings, links_.view->selected_template);
    update_page_count(links_.settings->get_data(), *links_.view);
    publish();
    // Built on the first load and reused, so the symbol is made once.
    static const client_odr_client_name standalone_midi(vq::symbol("standalone_midi"));
    links_.perform_action(actions::device_actions::request_focus{standalone_midi});
    links_.delegate->take_editor_state();
    // Recorded after the switch, because record() attaches the template that is active at that
    // moment.
    record("Load MIDI Template");
}

void midi_template_browser_event_handler::start_import()
{
    send(midi_template_transfer_command::import_request);
    // Without the pending state the answer would be ignored when it arrives.
    links_.view->transfer_state = view_state::import_pending;
    publish_and_refresh();
    renew_navigation_texts();
}

void midi_template_browser_event_handler::toggle_export_mark()
{
    auto& marked = links_.view->marked_templates;
    // erase() returns how many entries it removed, so 0 means the template was not marked and gets
    // its mark now.
    if (marked.erase(links_.view->selected_template) == 0) {
        marked.insert(links_.view->selected_template);
    }
    // Export's light follows whether anything is ticked.
    publish_and_refresh();
}

void midi_template_browser_event_handler::set_export_mode(bool on)
{
    // Entering and leaving both reset the marks to the selected template, so export mode starts
    // with one mark.
    links_.view->marked_templates = {links_.view->selected_template};
    links_.view->export_mode = on;
    publish_and_refresh();
}

void midi_template_browser_event_handler::export_marked()
{
    // Collected before export mode is left, since that replaces the marks: with templates 1 and 3
    // marked and 3 selected, only 3 would remain.
    auto exported = collect_templates_for_export(links_.settings->get_data(), links_.view->marked_templates);
    set_export_mode(false);
    if (exported.empty()) {
        return;
    }
    send(midi_template_transfer_command::export_request, std::move(exported));
    links_.view->transfer_state = view_state::export_pending;
    publish_and_refresh();
}

void midi_template_browser_event_handler::handle_midi_template_transfer_response(
    const protocol::midi_template_transfer_event& event)
{
    spdlog::trace("midi_template_browser_event_handler::handle_midi_template_transfer_response: {}", event);
    const std::uint8_t state = links_.view->transfer_state;
    // An answer that comes after the user aborted finds no pending transfer and is dropped, so a
    // late import changes nothing.
    if (state != view_state::import_pending && state != view_state::export_pending) {
        spdlog::warn(
            "midi_template_browser_event_handler::handle_midi_template_transfer_response ignored since device dialog "
            "not visible: {}",
            event);
        return;
    }
    const auto answer = state == view_state::import_pending ? midi_template_transfer_command::import_response
                                                            : midi_template_transfer_command::export_response;
    // The answer has to fit the request: an export response during an import is logged and the
    // dialog stays open. An abort is accepted in both cases.
    if (event.command != answer && event.command != midi_template_transfer_command::abort) {
        spdlog::warn("midi_template_browser_event_handler: command not handled ({})",
                     protocol::midi_template_transfer_command_name(event.command));
        return;
    }
    // An import is the one answer that changes the settings; an export response or an abort just
    // closes the dialog.
    if (event.command == midi_template_transfer_command::import_response) {
        import_templates(*links_.settings, event.data);
    }
    close_transfer_dialog();
}

void midi_template_browser_event_handler::close_transfer_dialog()
{
    links_.view->transfer_state = view_state::no_transfer;
    publish_and_refresh();
}

void midi_template_browser_event_handler::drop_pending_state()
{
    // Drops the open delete question. A pending transfer and export mode are kept.
    if (links_.view->browser_dialog_shown) {
        links_.view->browser_dialog_shown = false;
        publish();
    }
}

void midi_template_browser_event_handler::send(midi_template_transfer_command command,
                                               std::vector<midi_mappings::midi_template> data)
{
    if (links_.parser) {
        links_.parser->sendMidiTemplateTransferEvent({command, std::move(data)});
    }
}

void midi_template_browser_event_handler::record(std::string name)
{
    if (links_.tracker) {
        // The event carries the active template, which need not be the selected one.
        links_.tracker->record_event(std::move(name),
                                     protocol::property_value{links_.settings->get_data().active_midi_template});
    }
}

void midi_template_browser_event_handler::renew_navigation_texts()
{
    if (links_.accessibility) {
        update_template_navigation_texts(links_.settings->get_data(), *links_.accessibility);
    }
}

void midi_template_browser_event_handler::publish()
{
    publish_midi_templates_view_state(*links_.display, *links_.view);
}

void midi_template_browser_event_handler::publish_and_refresh()
{
    publish();
    links_.delegate->refresh_leds();
}

}  // namespace vq::odr::renderer
