#pragma once

#include "kestrel2/hid/calibration_command.hpp"
#include "models/midi_mappings/midi_state_model.hpp"
#include "models/midi_mappings/midi_template.hpp"
#include "models/settings/settings_values.hpp"
#include "vqcore/symbol.hpp"

#include <chrono>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace vq::odr::renderer {

// What the coprocessor is told first: the USB device version text (at most
// five characters, "1.23") and whether USB MIDI 2.0 is on.
struct coprocessor_start_settings {
    std::string_view usb_version_text;
    bool usb_midi_2 = false;
};

using pedal_calibration = std::pair<std::uint16_t, std::uint16_t>;

// The one place where the renderer changes how the coprocessor firmware
// behaves: LED and display brightness, keybed settings, the routing of each
// control group's output, the active MIDI template and the pedal calibration.
// Fractions run from 0.0 to 1.0.
class AbstractFirmwareController {
public:
    virtual ~AbstractFirmwareController() = default;

    // Start-up, in this order, on the IntercoreIO thread.
    virtual void sendVersion(const coprocessor_start_settings& settings) = 0;
    virtual void sendPersistentData(std::span<const std::uint8_t> image) = 0;
    virtual void requestInputReports() = 0;
    virtual void setControlGroupConfiguration() = 0;

    virtual void setUSBHostConnected(bool connected) = 0;
    virtual void setLEDBrightness(float brightness) = 0;
    virtual void setDisplayBrightness(float brightness) = 0;
    virtual void setStandaloneMIDIEnabled(bool enabled) = 0;
    virtual void setKeyLedsFromRenderer(bool enabled) = 0;
    virtual bool keyLedsFromRenderer() const = 0;
    virtual void setCurrentMIDIPage(std::uint8_t page) = 0;
    // `state` may be null.
    virtual void setMIDITemplate(const midi_mappings::midi_template& midi_template,
                                 const pmx::midi::midi_state_model* state) = 0;
    virtual void setVelocityCurve(vq::odr::pmx::settings::velocity_curve curve) = 0;
    virtual void setAftertouchMode(midi_mappings::aftertouch_mode mode) = 0;
    virtual void setAftertouchCurve(float curve) = 0;
    virtual void setAftertouchSensitivity(float sensitivity) = 0;
    virtual void setAftertouchThreshold(float threshold) = 0;
    virtual void setAftertouchDelay(std::chrono::milliseconds delay) = 0;
    virtual void setFixedVelocity(bool enabled) = 0;
    virtual void setDefaultLedColor(vq::symbol color) = 0;
    virtual void setKeyglowEnabled(bool enabled) = 0;
    virtual void setKeybedDirectOutput(bool enabled) = 0;
    virtual void setPluginFocus(bool focus) = 0;
    virtual void setMIDIOutputPort(vq::odr::pmx::settings::midi_output_port port) = 0;
    // `pedal` is one of "PedalSustain", "PedalExpression", "PedalAssign1", "PedalAssign2".
    virtual void sendPedalCalibrationCommand(vq::symbol pedal, VQ::Kestrel2::CalibrationCommand command) = 0;
    virtual void setPedalCalibration(vq::symbol pedal, std::uint16_t first, std::uint16_t second) = 0;
    // Entry i calibrates pedal i; at most four entries.
    virtual void setPedalCalibrations(std::span<const pedal_calibration> calibrations) = 0;
};

}  // namespace vq::odr::renderer
