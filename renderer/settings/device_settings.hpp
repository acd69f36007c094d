#pragma once

#include "engines/models/fluxplay_engine_model.hpp"
#include "engines/models/global_play_assist_model.hpp"
#include "models/settings/abstract_device_specific_settings.hpp"
#include "models/settings/settings_model.hpp"
#include "settings/pedal_calibration.hpp"
#include "settings/play_assist_engine_saver.hpp"
#include "settings/settings_saver.hpp"

#include "vqcore/symbol.hpp"

#include <cstdint>
#include <memory>

// The one holder of the device's persistent models. It loads their files
// under /vq/registry/ when it is built, on the GUI thread before any other
// thread uses the models, so that every reader sees what the previous run
// stored; nothing it loads is written back at start. Only then are the two
// savers registered, which write every later change back; a saver writes
// what is still waiting when it goes, with the last model that holds it.
namespace vq::odr::renderer {

class DeviceSettings {
public:
    explicit DeviceSettings(std::unique_ptr<AbstractDeviceSpecificSettings> deviceSpecificSettings);

    DeviceSettings(const DeviceSettings&) = delete;
    DeviceSettings& operator=(const DeviceSettings&) = delete;

    // The same models on every call, from any thread.
    std::shared_ptr<odr::pmx::settings::settings_model> settings_model() const { return settingsModel_; }
    std::shared_ptr<renderer::pedal_calibration_model> pedal_calibration_model() const
    {
        return pedalCalibrationModel_;
    }
    std::shared_ptr<models::fluxplay_engine_model> fluxplay_engine_model() const { return engineModel_; }
    std::shared_ptr<models::global_play_assist_model> global_play_assist_model() const { return globalPlayAssistModel_; }

    // Stores one pedal's measured range and rewrites the calibration file at
    // once; a symbol that names none of the pedals changes nothing. GUI
    // thread, which alone writes the file, while the Event thread may read
    // the guarded list; nobody is notified.
    void setPedalCalibration(vq::symbol pedal, std::uint16_t min, std::uint16_t max);

private:
    void loadSettings();

    const std::unique_ptr<AbstractDeviceSpecificSettings> deviceSpecificSettings_;
    const std::shared_ptr<odr::pmx::settings::settings_model> settingsModel_;
    const std::shared_ptr<renderer::pedal_calibration_model> pedalCalibrationModel_;
    const std::shared_ptr<models::fluxplay_engine_model> engineModel_;
    const std::shared_ptr<models::global_play_assist_model> globalPlayAssistModel_;
    const std::shared_ptr<settings_saver> settingsSaver_;
    const std::shared_ptr<play_assist_engine_saver> playAssistSaver_;
};

}  // namespace vq::odr::renderer
