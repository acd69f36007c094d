#pragma once

#include "board/firmware/abstract_firmware_controller.hpp"
#include "clients/midi_templates/buttons_and_knobs_tab.hpp"
#include "clients/midi_templates/general_tab.hpp"
#include "clients/midi_templates/keyzones_tab.hpp"
#include "clients/midi_templates/midi_template_browser_handler.hpp"
#include "clients/midi_templates/pedals_tab.hpp"
#include "clients/midi_templates/touchstrip_wheels_tab.hpp"
#include "clients/text_input/joycoder_text_keyboard_controller.hpp"
#include "clients/text_input/text_input_controller.hpp"
#include "clients/text_input/text_input_model.hpp"
#include "device/client_manager/on_device_clients.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace vq::odr::renderer {

// The MIDI templates page: the template browser and the editor of the active
// template with its five tabs. A text entry in progress takes the actions
// first, even while the client is not focused; then the browser or, in the
// editor, the tab switcher (screen buttons 1 and 2 change the tab, 8 leaves
// for the standalone MIDI client) and the tab shown. The MIDI Templates
// button closes the editor. Every edit changes the active template in place
// and notifies the settings model, whose observers store it and send it to
// the coprocessor. Event thread.
class midi_templates_client final : public abstract_midi_templates_client {
public:
    struct links {
        std::shared_ptr<AbstractDeviceDisplayController> display;
        std::shared_ptr<AbstractParserRendererMediator> parser;
        std::shared_ptr<AbstractFirmwareController> firmware;
        std::shared_ptr<odr::pmx::settings::settings_model> settings;
        // The on-screen keyboard the names are typed on, and what moves on it.
        std::shared_ptr<joycoder_text_keyboard_model> keyboard;
        std::shared_ptr<joycoder_text_keyboard_controller> keyboard_controller;
        std::shared_ptr<abstract_data_tracker> tracker;
        std::shared_ptr<accessibility_hub> accessibility;
    };

    // Without a browser maker the client makes its own template browser. Throws
    // std::invalid_argument when the display, firmware, settings or keyboard
    // links are missing.
    midi_templates_client(links links, pmx::pmx_device_specific_delegate_factory& factory,
                          const midi_template_browser_maker& make_browser = {});
    ~midi_templates_client() override;

    // "midi_templates".
    static client_odr_client_name client_name();

    void handle_client_action(const client_action& action, bool focused) override;
    bool handle_unfocused_action(const client_action& action) override;
    bool can_acquire_focus() const override { return true; }
    bool can_release_focus() const override { return view_->calibration_step == 0; }
    void focus_acquired() override;
    void focus_released() override;

    // Publishes every time; a lost agent also ends the export mode.
    void set_agent_connected(bool connected) override;
    void handle_midi_template_transfer_response(const protocol::midi_template_transfer_event& event) override;

    // The editor opens on the active template's first tab as it was left.
    void open_editor();

    const midi_templates_view_state_model& view_state() const { return *view_; }
    const text_input_model& text_input() const { return *textInput_; }

private:
    // Shows the text entry's page while it runs and the client's page after.
    class entry_observer;

    // Screen buttons 1, 2 and 8 of the editor; true when it took the action.
    bool switch_tab(const client_actions::display_button& button);
    bool takes_tab_switch() const;
    void handle_editor_action(const client_action& action);
    void start_rename(std::shared_ptr<rename_handler> handler);
    void show_page(std::string_view page);
    // The screen watches the text entry while the page has the focus.
    void publish_text_input(bool shown);
    void publish();

    std::shared_ptr<odr::pmx::settings::settings_model> settings_;
    std::shared_ptr<text_input_model> textInput_;
    text_input_controller textInputController_;
    std::shared_ptr<joycoder_text_keyboard_controller> keyboard_;
    std::shared_ptr<AbstractDeviceDisplayController> display_;
    std::shared_ptr<midi_templates_view_state_model> view_;
    std::shared_ptr<accessibility_hub> accessibility_;
    std::shared_ptr<abstract_midi_templates_device_specific_delegate> delegate_;
    std::unique_ptr<abstract_midi_template_browser_event_handler> browser_;
    settings_client_buttons_and_knobs_tab_event_handler buttonsAndKnobs_;
    settings_client_pedals_tab_event_handler pedals_;
    settings_client_touchstrip_wheels_tab_event_handler touchstripWheels_;
    settings_client_keyzones_tab_event_handler keyzones_;
    midi_template_general_tab_event_handler general_;
    std::shared_ptr<entry_observer> entryObserver_;
    bool joycoderSecondaryFocus_ = false;
    bool focused_ = false;
    std::string lastSeenTemplate_;
};

}  // namespace vq::odr::renderer
