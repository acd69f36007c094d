#pragma once

#include "clients/midi_templates/midi_template_browser_handler.hpp"
#include "clients/utilities/erp_delta_accumulator.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The template browser: the screen buttons New, Edit, Duplicate, Delete,
// Rename, Import, Export and Load (in export mode Tick, Back and Export; in a
// dialog only its own buttons), the joycoder and encoder 8 moving the
// selection, its push loading the selected template (ticking it in export
// mode), the preset buttons stepping the active template, and the agent's
// answers to imports and exports. Every change is published to the screen
// and the page's lights follow. Event thread.
namespace vq::odr::renderer {

class midi_template_browser_event_handler final : public abstract_midi_template_browser_event_handler {
public:
    // Throws std::invalid_argument when the settings, text input, view state,
    // display, delegate or action links are missing. Without the agent link
    // nothing is sent.
    explicit midi_template_browser_event_handler(midi_template_browser_links links);

    bool handle(const client_action& action) override;
    // Hides the delete question; a transfer under way stays open for the
    // agent's answer.
    void drop_pending_state() override;
    void handle_midi_template_transfer_response(const protocol::midi_template_transfer_event& event) override;

private:
    void handle_display_button(const client_actions::display_button& button);
    void handle_normal_button(std::uint8_t button);
    void handle_export_button(std::uint8_t button);
    void handle_joycoder_push();
    void scroll(float delta);
    // One step, or seven while Shift is held.
    void move_selection(bool forward);
    void step_active_template(bool next);
    void edit();
    void load();
    void start_import();
    void toggle_export_mark();
    void set_export_mode(bool on);
    void export_marked();
    void close_transfer_dialog();
    void send(protocol::midi_template_transfer_command command, std::vector<midi_mappings::midi_template> data = {});
    void record(std::string name);
    void renew_navigation_texts();
    void publish();
    void publish_and_refresh();

    midi_template_browser_links links_;
    // Encoder 8: a cursor move after a little more than 0.06 of a turn, then
    // one per further 0.1; at most one move per event.
    erp_delta_accumulator scrollPosition_{0.1F, 0.06F, -0.06F, -1, 1, 0, 0.0F};
};

// The maker the MIDI templates client uses unless given another.
std::unique_ptr<abstract_midi_template_browser_event_handler> make_midi_template_browser_event_handler(
    midi_template_browser_links links);

}  // namespace vq::odr::renderer
