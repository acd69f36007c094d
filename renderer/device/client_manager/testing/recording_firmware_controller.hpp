/*
 * Answers the firmware interface without any hardware: a call either does nothing or appends to a
 * public vector that a test reads afterwards. Setters whose argument matters to the tests keep the
 * values in a vector of their own. The others append a short name to one shared list, which
 * therefore shows which settings were sent and in which order, but not their values.
 */
#pragma once

#include "board/firmware/abstract_firmware_controller.hpp"

#include <string>
#include <utility>
#include <vector>

// A firmware controller that records the flags the focus road and the engine
// settings set, the standalone switch and the template pages, the pedal
// calibrations and calibration commands and the names of the settings it is
// given, and ignores everything else. Event thread (or the test's thread).
namespace vq::odr::renderer::testing {

class recording_firmware_controller final : public AbstractFirmwareController {
public:
    void sendVersion(const coprocessor_start_settings&) override {}
    void sendPersistentData(std::span<const std::uint8_t>) override {}
    void requestInputReports() override {}
    void setControlGroupConfiguration() override {}
    void setUSBHostConnected(bool) override {}
    void setLEDBrightness(float) override { settings.emplace_back("led brightness"); }
    void setDisplayBrightness(float) override { settings.emplace_back("display brightness"); }
    void setStandaloneMIDIEnabled(bool enabled) override { standalone_midi.push_back(enabled); }
    void setKeyLedsFromRenderer(bool) override {}
    // A fixed answer: the setter above does not change it.
    bool keyLedsFromRenderer() const override { return false; }
    void setCurrentMIDIPage(std::uint8_t page) override { midi_pages.push_back(page); }
    // Neither argument is read, so a null state model makes no difference here.
    void setMIDITemplate(const midi_mappings::midi_template&, const pmx::midi::midi_state_model*) override
    {
        settings.emplace_back("template");
    }
    void setVelocityCurve(vq::odr::pmx::settings::velocity_curve) override { settings.emplace_back("velocity curve"); }
    void setAftertouchMode(midi_mappings::aftertouch_mode) override { settings.emplace_back("aftertouch mode"); }
    void setAftertouchCurve(float) override { settings.emplace_back("aftertouch curve"); }
    void setAftertouchSensitivity(float) override { settings.emplace_back("aftertouch sensitivity"); }
    void setAftertouchThreshold(float) override { settings.emplace_back("aftertouch threshold"); }
    void setAftertouchDelay(std::chrono::milliseconds) override { settings.emplace_back("aftertouch delay"); }
    void setFixedVelocity(bool enabled) override { fixed_velocity.push_back(enabled); }
    void setDefaultLedColor(vq::symbol) override { settings.emplace_back("led colour"); }
    void setKeyglowEnabled(bool) override { settings.emplace_back("key glow"); }
    void setKeybedDirectOutput(bool enabled) override { keybed_direct_output.push_back(enabled); }
    void setPluginFocus(bool focus) override { plugin_focus.push_back(focus); }
    void setMIDIOutputPort(vq::odr::pmx::settings::midi_output_port) override { settings.emplace_back("output port"); }
    void sendPedalCalibrationCommand(vq::symbol pedal, VQ::Kestrel2::CalibrationCommand command) override
    {
        // The pedal and its command are kept as a pair, so a test can check that they belong
        // together.
        calibration_commands.emplace_back(pedal, command);
    }
    // Leaves no record; pedal ranges show up here only when the whole list is sent.
    void setPedalCalibration(vq::symbol, std::uint16_t, std::uint16_t) override {}
    void setPedalCalibrations(std::span<const pedal_calibration> calibrations) override
    {
        // A span does not own its elements, so they are copied. Each call adds one inner vector,
        // even when the list is empty.
        pedal_calibrations.emplace_back(calibrations.begin(), calibrations.end());
    }

    // The vectors keep every call rather than the latest value, so a needless repeat is visible:
    // sending true twice gives two entries.
    std::vector<bool> standalone_midi;
    std::vector<std::uint8_t> midi_pages;
    std::vector<bool> fixed_velocity;
    std::vector<bool> plugin_focus;
    std::vector<bool> keybed_direct_output;
    std::vector<std::vector<pedal_calibration>> pedal_calibrations;
    std::vector<std::pair<vq::symbol, VQ::Kestrel2::CalibrationCommand>> calibration_commands;
    // One list for many setters, because tests compare the order across different settings.
    std::vector<std::string> settings;
};

}  // namespace vq::odr::renderer::testing
