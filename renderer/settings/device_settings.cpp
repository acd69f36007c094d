/*
 * Builds the models, fills them from their files and then connects the savers that observe them.
 * Pedal calibration takes a separate path: it has no saver here, so its setter writes the file
 * itself.
 */
#include "settings/device_settings.hpp"

#include "settings/play_assist_files.hpp"
#include "settings/settings_files.hpp"
#include "settings/user_settings_file.hpp"

namespace vq::odr::renderer {

// Members are initialized in the order the class declares them, so `engineModel_` must stay
// declared before `globalPlayAssistModel_`, which is built from it.
DeviceSettings::DeviceSettings(std::unique_ptr<AbstractDeviceSpecificSettings> deviceSpecificSettings)
    : deviceSpecificSettings_(std::move(deviceSpecificSettings)),
      settingsModel_(std::make_shared<odr::pmx::settings::settings_model>()),
      pedalCalibrationModel_(std::make_shared<renderer::pedal_calibration_model>()),
      engineModel_(std::make_shared<models::fluxplay_engine_model>()),
      globalPlayAssistModel_(std::make_shared<models::global_play_assist_model>(engineModel_)),
      settingsSaver_(std::make_shared<settings_saver>()),
      playAssistSaver_(std::make_shared<play_assist_engine_saver>())
{
    loadSettings();
    pedalCalibrationModel_->set_entries(load_pedal_calibrations(deviceSpecificSettings_->pedal_count()));
    load_play_assist_data(engineModel_->data());
    load_global_play_assist_focus(globalPlayAssistModel_->data());

    // Each saver gets the loaded data before it is added as an observer. The play-assist saver
    // observes two models but is handed only the engine's data here.
    settingsSaver_->remember_loaded(settingsModel_->data());
    settingsModel_->add_observer(settingsSaver_);
    playAssistSaver_->remember_loaded(engineModel_->data());
    engineModel_->add_observer(playAssistSaver_);
    globalPlayAssistModel_->add_observer(playAssistSaver_);
}

void DeviceSettings::loadSettings()
{
    load_user_settings(settingsModel_->data(), *deviceSpecificSettings_);
}

void DeviceSettings::setPedalCalibration(vq::symbol pedal, std::uint16_t min, std::uint16_t max)
{
    // An unknown pedal gives no index, so `set_entry` is not called and `entries` stays empty, as
    // it also does when `set_entry` returns nothing; either way the file is left alone.
    const auto index = deviceSpecificSettings_->pedal_index(pedal);
    const auto entries = index ? pedalCalibrationModel_->set_entry(*index, {min, max}) : std::nullopt;
    if (!entries) {
        return;
    }
    // Packs the whole list that `set_entry` returned, not just the changed pedal.
    settings_files::write_file(settings_files::pedal_calibration_path(),
                               [&](codec::record_packer& packer) { pack_pedal_calibrations(packer, *entries); });
}

}  // namespace vq::odr::renderer
