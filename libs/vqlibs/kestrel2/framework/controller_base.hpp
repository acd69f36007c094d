/*
 * Defines the contract that callers use to drive a controller without knowing how it is reached.
 * Parameter access, MIDI output and the value and text queries are pure virtual, while optional
 * abilities have neutral defaults: the interface getters give nullptr and the mode and device ID
 * setters do nothing. Queries return a bool and deliver their value through a reference argument.
 * The trace settings are plain state that derived classes write and callers read through the two
 * getters.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace VQ::Kestrel2 {

class SysExMessage;

namespace Interfaces {
class LEDs;
class LEDsV1;
class LCDDisplay;
class LEDDisplay;
class LevelMeter;
}  // namespace Interfaces

// The one interface through which every hardware controller is driven,
// whether opened directly over USB HID (ControllerDevice) or reached through
// the hardware service (Controller).
class ControllerBase {
public:
    // Trace modes that switch on the timing trace of notifications.
    static constexpr std::uint32_t kTraceModeIPC = 0x69706320;  // 'ipc '
    static constexpr std::uint32_t kTraceModeAll = 0x416C6C20;  // 'All '
    static constexpr std::uint32_t kParameterUserData = 0x46557372;  // 'FUsr'

    ControllerBase() = default;
    virtual ~ControllerBase() = default;
    ControllerBase(ControllerBase const&) = delete;
    ControllerBase& operator=(ControllerBase const&) = delete;

    // A null result from these five getters means the controller has no such interface, so test
    // the pointer before use, as the update thread does before it flushes LEDs.
    virtual Interfaces::LEDs* getLEDs() { return nullptr; }
    virtual Interfaces::LEDsV1* getLEDsV1() { return nullptr; }
    virtual Interfaces::LCDDisplay* getLCDDisplay() { return nullptr; }
    virtual Interfaces::LEDDisplay* getLEDDisplay() { return nullptr; }
    virtual Interfaces::LevelMeter* getLevelMeter() { return nullptr; }
    virtual bool getParameter(std::uint32_t code, std::uint32_t& value) = 0;
    virtual bool setParameter(std::uint32_t code, std::uint32_t value) = 0;
    virtual bool getParameter(std::uint32_t code, float& value) = 0;
    virtual bool setParameter(std::uint32_t code, float value) = 0;
    virtual void setMode(std::uint32_t /*mode*/) {}
    // Goes through the virtual setParameter, so an implementation needs no separate save path. The
    // cast selects the integer overload; a plain 1 would be ambiguous between the integer and
    // float versions.
    virtual void saveUserData() { setParameter(kParameterUserData, std::uint32_t(1)); }
    virtual bool getDeviceID(std::uint8_t& id)
    {
        // The output is set even on failure, so a caller that ignores the result reads 255 and not
        // an uninitialised byte.
        id = 255;
        return false;
    }
    virtual void setDeviceID(std::uint8_t /*id*/) {}
    virtual void sendMIDIWord(std::uint32_t const& word, std::uint64_t values) = 0;
    virtual void sendMIDIWords(std::vector<std::uint32_t> const& words, std::uint32_t value1, std::uint32_t value2) = 0;
    virtual void sendSysEx(SysExMessage const& message, std::uint32_t value1, std::uint32_t value2) = 0;
    virtual void updateMIDI(std::uint32_t value) = 0;
    virtual bool getSecondOutput() = 0;
    virtual void setSecondOutput(bool on) = 0;
    virtual bool getServiceValue(std::uint32_t& value) = 0;
    virtual bool getFactoryValue(std::int32_t& value) = 0;
    virtual bool getFirmwareVersion(std::uint32_t& version) = 0;
    virtual bool getDeviceText(std::string& text) = 0;
    virtual bool getSerialNumber(std::string& serial) = 0;
    virtual void requestControlValues() {}

    std::uint32_t traceMode() const { return traceMode_; }
    double timingThreshold() const { return timingThreshold_; }

protected:
    // Written by the service through the trace-setting notifications.
    std::uint32_t traceMode_ = 0;
    double timingThreshold_ = 0.0;  // milliseconds
};

}  // namespace VQ::Kestrel2
