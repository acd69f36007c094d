#pragma once

#include "app/core/abstract_device_display_controller.hpp"
#include "clients/midi_templates/erp_property_accumulators.hpp"
#include "clients/midi_templates/midi_templates_view_state_model.hpp"
#include "device/actions/client_action.hpp"
#include "device/delegates/abstract_device_specific_delegate.hpp"
#include "models/midi_mappings/midi_template.hpp"
#include "models/settings/settings_model.hpp"

#include <cstdint>
#include <memory>
#include <optional>

// The tabs of the MIDI template editor. Each edits the active template of the
// settings in place and notifies the settings model, whose observers store
// the template and send it to the coprocessor; it publishes the view state
// after changing it and refreshes the page's lights after every action it
// takes. Event thread.
namespace vq::odr::renderer {

// Hands a copy of the view state to the template browser and editor models.
void publish_midi_templates_view_state(AbstractDeviceDisplayController& display,
                                       const midi_templates_view_state_model& view);

class midi_template_editor_tab_handler {
public:
    struct links {
        std::shared_ptr<odr::pmx::settings::settings_model> settings;
        std::shared_ptr<AbstractDeviceDisplayController> display;
        std::shared_ptr<midi_templates_view_state_model> view;
        std::shared_ptr<abstract_midi_templates_device_specific_delegate> delegate;
    };

    // Throws std::invalid_argument when a link is missing.
    explicit midi_template_editor_tab_handler(links links);
    virtual ~midi_template_editor_tab_handler() = default;
    midi_template_editor_tab_handler(const midi_template_editor_tab_handler&) = delete;
    midi_template_editor_tab_handler& operator=(const midi_template_editor_tab_handler&) = delete;

    // Whether the tab took the action.
    virtual bool handle(const client_action& action) = 0;
    // The client lost the focus.
    virtual void focus_released() {}

protected:
    // What encoder 1 to 8 edits now; none when it edits nothing.
    virtual std::optional<erp_property> property(std::uint8_t encoder) = 0;
    virtual void edit(std::uint8_t encoder, std::int32_t value) = 0;
    // A turn edits the property when its value changed, a touch loads it.
    // True for either action.
    bool handle_encoders(const client_action& action);

    // The template being edited; null while the settings name none.
    midi_mappings::midi_template* active_template();
    void notify_template_changed() { settings_->notify_active_midi_template_changed(); }
    void publish() { publish_midi_templates_view_state(*display_, *view_); }
    void refresh_leds() { delegate_->refresh_leds(); }

    const std::shared_ptr<odr::pmx::settings::settings_model> settings_;
    const std::shared_ptr<AbstractDeviceDisplayController> display_;
    const std::shared_ptr<midi_templates_view_state_model> view_;
    const std::shared_ptr<abstract_midi_templates_device_specific_delegate> delegate_;
    erp_property_accumulators accumulators_;
};

}  // namespace vq::odr::renderer
