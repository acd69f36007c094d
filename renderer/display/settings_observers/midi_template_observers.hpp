#pragma once

#include "app/core/abstract_device_display_controller.hpp"
#include "models/settings/settings_model.hpp"

#include <memory>

// The MIDI template pages: each observer copies the whole settings record
// (every template and the name of the active one) and posts one job with the
// copy. Every settings notification reaches model_changed through the
// interface's defaults, so any change of the settings refreshes the page.
namespace vq::odr::renderer {

// The template list of the MIDI template browser.
class DeviceDisplayMidiTemplateBrowserObserver final : public odr::pmx::settings::settings_model::observer {
public:
    explicit DeviceDisplayMidiTemplateBrowserObserver(std::shared_ptr<AbstractDeviceDisplayController> display)
        : display_(std::move(display))
    {
    }

    void model_changed(const odr::pmx::settings::settings_model_data& settings) override;
    void active_midi_template_changed(const odr::pmx::settings::settings_model_data& settings) override;

private:
    std::shared_ptr<AbstractDeviceDisplayController> display_;
};

// The template data of the MIDI template editor.
class DeviceDisplayMidiTemplateEditorObserver final : public odr::pmx::settings::settings_model::observer {
public:
    explicit DeviceDisplayMidiTemplateEditorObserver(std::shared_ptr<AbstractDeviceDisplayController> display)
        : display_(std::move(display))
    {
    }

    void model_changed(const odr::pmx::settings::settings_model_data& settings) override;
    void active_midi_template_changed(const odr::pmx::settings::settings_model_data& settings) override;

private:
    std::shared_ptr<AbstractDeviceDisplayController> display_;
};

}  // namespace vq::odr::renderer
