#pragma once

#include "app/core/abstract_device_display_controller.hpp"
#include "app/core/abstract_parser_renderer_mediator.hpp"
#include "clients/midi_templates/midi_templates_view_state_model.hpp"
#include "clients/text_input/text_input_model.hpp"
#include "device/accessibility/accessibility_hub.hpp"
#include "device/actions/client_action.hpp"
#include "device/actions/device_action.hpp"
#include "device/data_tracking/abstract_data_tracker.hpp"
#include "device/delegates/abstract_device_specific_delegate.hpp"
#include "models/settings/settings_model.hpp"
#include "models/template_transfer/midi_template_transfer.hpp"

#include <functional>
#include <memory>

// What the MIDI templates client asks of its template browser, the mode that
// lists the templates. Event thread.
namespace vq::odr::renderer {

class abstract_midi_template_browser_event_handler {
public:
    virtual ~abstract_midi_template_browser_event_handler() = default;
    // An action while the browser shows; true when the browser took it.
    virtual bool handle(const client_action& action) = 0;
    // The client lost the focus: a pending question is dropped.
    virtual void drop_pending_state() = 0;
    virtual void handle_midi_template_transfer_response(const protocol::midi_template_transfer_event& event) = 0;
};

// What the client gives its browser. The view state and the text entry are
// the client's; the browser writes its own fields of the view state and
// publishes them.
struct midi_template_browser_links {
    std::shared_ptr<odr::pmx::settings::settings_model> settings;
    std::shared_ptr<text_input_model> text_input;
    std::shared_ptr<midi_templates_view_state_model> view;
    std::shared_ptr<AbstractDeviceDisplayController> display;
    std::shared_ptr<abstract_midi_templates_device_specific_delegate> delegate;
    std::shared_ptr<abstract_data_tracker> tracker;
    std::shared_ptr<accessibility_hub> accessibility;
    std::shared_ptr<AbstractParserRendererMediator> parser;
    // Carries out a device action as the client.
    std::function<void(const device_action& action)> perform_action;
    // Opens the editor on the active template.
    std::function<void()> open_editor;
};

using midi_template_browser_maker =
    std::function<std::unique_ptr<abstract_midi_template_browser_event_handler>(midi_template_browser_links links)>;

}  // namespace vq::odr::renderer
