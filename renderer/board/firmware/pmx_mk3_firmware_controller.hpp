#pragma once

#include "board/firmware/abstract_firmware_controller.hpp"
#include "board/firmware/control_group_configuration.hpp"
#include "board/io/abstract_io_mediator.hpp"
#include "board/leds/template_lights.hpp"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

namespace vq::odr::renderer {

// The firmware controller of the keyboard. Each call becomes HID output
// reports (always sent from the Event thread through the mediator), control
// frames or a write of the display backlight; the controller keeps the state
// later reports are computed from.
//
// Threads: the start-up calls run on the IntercoreIO thread, everything else
// on the Event thread. Only the control-group configuration is shared between
// the two; it is locked, and each report 0xA0 carries the configuration as it
// is when the report leaves on the Event thread, so the last report sent
// always carries the newest configuration.
class PMXMk3FirmwareController final : public AbstractFirmwareController {
public:
    static constexpr std::uint8_t default_led_color_code = 11;  // Blue

    PMXMk3FirmwareController(std::shared_ptr<AbstractIOMediator> mediator,
                             std::shared_ptr<abstract_template_lights> template_lights);
    ~PMXMk3FirmwareController() override;

    PMXMk3FirmwareController(const PMXMk3FirmwareController&) = delete;
    PMXMk3FirmwareController& operator=(const PMXMk3FirmwareController&) = delete;

    void sendVersion(const coprocessor_start_settings& settings) override;
    void sendPersistentData(std::span<const std::uint8_t> image) override;
    void requestInputReports() override;
    void setControlGroupConfiguration() override;
    void setUSBHostConnected(bool connected) override;
    void setLEDBrightness(float brightness) override;
    void setDisplayBrightness(float brightness) override;
    void setStandaloneMIDIEnabled(bool enabled) override;
    void setKeyLedsFromRenderer(bool enabled) override;
    bool keyLedsFromRenderer() const override;
    void setCurrentMIDIPage(std::uint8_t page) override;
    void setMIDITemplate(const midi_mappings::midi_template& midi_template,
                         const pmx::midi::midi_state_model* state) override;
    void setVelocityCurve(vq::odr::pmx::settings::velocity_curve curve) override;
    void setAftertouchMode(midi_mappings::aftertouch_mode mode) override;
    void setAftertouchCurve(float curve) override;
    void setAftertouchSensitivity(float sensitivity) override;
    void setAftertouchThreshold(float threshold) override;
    void setAftertouchDelay(std::chrono::milliseconds delay) override;
    void setFixedVelocity(bool enabled) override;
    void setDefaultLedColor(vq::symbol color) override;
    void setKeyglowEnabled(bool enabled) override;
    void setKeybedDirectOutput(bool enabled) override;
    void setPluginFocus(bool focus) override;
    void setMIDIOutputPort(vq::odr::pmx::settings::midi_output_port port) override;
    void sendPedalCalibrationCommand(vq::symbol pedal, VQ::Kestrel2::CalibrationCommand command) override;
    void setPedalCalibration(vq::symbol pedal, std::uint16_t first, std::uint16_t second) override;
    void setPedalCalibrations(std::span<const pedal_calibration> calibrations) override;

    // Given the device's LED hardware controller once after the application is
    // built and, with an empty pointer, first when it is torn down.
    void setLedHardwareController(std::shared_ptr<abstract_template_lights> lights);

    // Sends the key-zone report of the stored template, if any.
    void applyKeyzoneMappings();

    // A copy of the current configuration bytes.
    control_group_configuration controlGroupConfiguration() const;

private:
    enum class configuration_update { silent, send_when_changed };

    struct shared_configuration {
        std::mutex mutex;
        control_group_configuration bytes{};
    };

    bool updateKeyboardGroupDestinations();
    void updateControlGroupConfiguration(configuration_update mode);
    midi_mappings::midi_output_preference effectivePreference() const;
    control_routing routing() const;
    // The stored template's colour when it is a known colour, else the default.
    std::uint8_t templateColorCode() const;
    bool templateHasKnownColor() const;
    void sendLedColorToHardware(std::uint8_t color_code);
    void sendConfigItems(std::uint8_t first_item, std::size_t count, std::uint8_t value);
    void sendReport(std::span<const std::uint8_t> report);

    std::shared_ptr<AbstractIOMediator> mediator_;
    std::shared_ptr<abstract_template_lights> template_lights_;
    std::uint8_t current_midi_page_ = 0;
    std::uint8_t midi_page_count_ = 0;
    bool standalone_midi_ = false;
    bool usb_host_connected_ = false;
    bool key_leds_from_renderer_ = false;
    std::atomic<bool> initialised_{false};
    std::uint8_t default_led_color_code_ = default_led_color_code;
    bool keyglow_enabled_ = true;
    bool keybed_direct_output_ = true;
    bool plugin_focus_ = false;
    vq::odr::pmx::settings::midi_output_port midi_output_port_ = vq::odr::pmx::settings::midi_output_port::usb_priority;
    std::optional<midi_mappings::midi_template> midi_template_;
    vq::odr::pmx::settings::velocity_curve velocity_curve_ = vq::odr::pmx::settings::velocity_curve::linear;
    bool fixed_velocity_ = false;
    // Shared with the queued sends of report 0xA0.
    std::shared_ptr<shared_configuration> configuration_;
};

}  // namespace vq::odr::renderer
