#pragma once

#include "kestrel2/device/controller_device.hpp"
#include "kestrel2/framework/message.hpp"

#include <cstdint>
#include <initializer_list>
#include <utility>

// What several model devices do alike.
namespace VQ::Kestrel2::ModelDevices {

constexpr std::uint32_t kModeApp = fourCC("APP ");
constexpr std::uint32_t kModeMIDI = fourCC("MIDI");
constexpr std::uint32_t kParameterSave = fourCC("FUsr");
constexpr std::uint32_t kPropertyKeyPage = fourCC("CPag");
constexpr std::uint32_t kPadSensitivity = fourCC("PadS");

// Reads input report 1 (`size` bytes with the id) and dispatches it, so that
// every handler reports the current state of its controls.
void requestInputState(ControllerDevice& device, std::uint32_t size);

// The key count for the connected product id; 49 for any id not listed.
std::uint32_t keyCountFor(std::uint16_t productId,
                          std::initializer_list<std::pair<std::uint16_t, std::uint32_t>> table);

// Key-page report 0x0F: stores a changed page, traces it and sends "CPag".
void handleKeyPage(const HIDReport& report, std::uint8_t& page, const char* category,
                   const ControllerDevice::EventCallback& callback);

// Device ids 0-3 and 255 are accepted; true when `stored` changed (traced
// when the "Device" category is allowed).
bool changeDeviceID(const ControllerDevice& device, std::uint8_t& stored, std::uint8_t id, const char* displayName);

// Brightness report 0xF3 and the 33-byte configuration report 0xF4.
void sendBrightness(ControllerDevice& device, std::initializer_list<std::uint8_t> levels);
void sendConfiguration(ControllerDevice& device, std::initializer_list<std::uint8_t> bytes);

// min(value, 100)
inline std::uint8_t percent(std::uint32_t value)
{
    return std::uint8_t(value > 100 ? 100 : value);
}

// The pad sensitivity for a float value: 0 below 0, 100 from 1 on.
std::uint8_t padSensitivity(float value);

// Float parameter "PadS" (0-1) over the stored percentage; false for any
// other code. A changed value is stored and sent as configuration 0x22.
bool getPadSensitivity(std::uint32_t code, std::uint8_t stored, float& value);
bool setPadSensitivity(ControllerDevice& device, std::uint32_t code, std::uint8_t& stored, float value);

}  // namespace VQ::Kestrel2::ModelDevices
