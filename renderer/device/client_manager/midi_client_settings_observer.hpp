#pragma once

#include "board/firmware/abstract_firmware_controller.hpp"
#include "models/settings/settings_model.hpp"

#include <memory>
#include <utility>

// Keeps the coprocessor's settings in step with the settings model: each
// notification sends what it names, a whole record and every other
// notification everything. The firmware controller sends a value only when
// it changed. The standalone MIDI
// client's page joins with that client. Event thread.
namespace vq::odr::renderer {

class midi_client_settings_observer final : public odr::pmx::settings::settings_model::observer {
public:
    using settings_model_data = odr::pmx::settings::settings_model_data;

    explicit midi_client_settings_observer(std::shared_ptr<AbstractFirmwareController> firmware)
        : firmware_(std::move(firmware))
    {
    }

    void model_changed(const settings_model_data& settings) override;
    void brightness_changed(const settings_model_data& settings) override;
    void global_led_color_changed(const settings_model_data& settings) override;
    void midi_templates_changed(const settings_model_data& settings) override;
    void active_midi_template_changed(const settings_model_data& settings) override;
    void velocity_curve_changed(const settings_model_data& settings) override;
    void aftertouch_mode_changed(const settings_model_data& settings) override;
    void aftertouch_configuration_changed(const settings_model_data& settings) override;

private:
    void send_active_template(const settings_model_data& settings);

    std::shared_ptr<AbstractFirmwareController> firmware_;
};

}  // namespace vq::odr::renderer
