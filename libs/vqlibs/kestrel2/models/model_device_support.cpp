#include "kestrel2/models/model_device_support.hpp"

#include "kestrel2/logging.hpp"

#include <vector>

namespace VQ::Kestrel2::ModelDevices {

void requestInputState(ControllerDevice& device, std::uint32_t size)
{
    HIDReport report(size - 1, 1);
    if (device.getInputReport(report))
        device.handleInputReport(report);
}

std::uint32_t keyCountFor(std::uint16_t productId,
                          std::initializer_list<std::pair<std::uint16_t, std::uint32_t>> table)
{
    for (const auto& [id, keys] : table) {
        if (id == productId)
            return keys;
    }
    return 49;
}

void handleKeyPage(const HIDReport& report, std::uint8_t& page, const char* category,
                   const ControllerDevice::EventCallback& callback)
{
    if (report.size() < 1 || report.byte(0) == page)
        return;
    page = report.byte(0);
    KESTREL2_TRACE_CATEGORY(Logging::info, category, "%s: ERP page changed to %d\n", category, page);
    if (callback) {
        DeviceEvent event(DeviceEvent::UIntProperty, kPropertyKeyPage);
        event.value.uintValue = page;
        callback(event);
    }
}

bool changeDeviceID(const ControllerDevice& device, std::uint8_t& stored, std::uint8_t id, const char* displayName)
{
    if ((id > 3 && id != 255) || id == stored)
        return false;
    KESTREL2_TRACE_CATEGORY(Logging::info, "Device", "%s: Changing DeviceID of %s (%s) from %d to %d\n", "Device",
                            displayName, device.getUSBDeviceInfo().serialNumber.c_str(), stored, id);
    stored = id;
    return true;
}

void sendBrightness(ControllerDevice& device, std::initializer_list<std::uint8_t> levels)
{
    std::vector<std::uint8_t> bytes{0xF3};
    bytes.insert(bytes.end(), levels);
    device.sendOutputReport(HIDReport(std::move(bytes)));
}

void sendConfiguration(ControllerDevice& device, std::initializer_list<std::uint8_t> bytes)
{
    HIDReport report(32, 0xF4);
    std::uint32_t index = 0;
    for (const auto byte : bytes)
        report.setByte(index++, byte);
    device.sendOutputReport(report);
}

std::uint8_t padSensitivity(float value)
{
    if (value < 0.0f)
        return 0;
    if (value >= 1.0f)
        return 100;
    return std::uint8_t(int(5.0f + 1000.0f * value) / 10);
}

bool getPadSensitivity(std::uint32_t code, std::uint8_t stored, float& value)
{
    if (code != kPadSensitivity)
        return false;
    value = stored / 100.0f;
    return true;
}

bool setPadSensitivity(ControllerDevice& device, std::uint32_t code, std::uint8_t& stored, float value)
{
    if (code != kPadSensitivity)
        return false;
    const auto sensitivity = padSensitivity(value);
    if (sensitivity != stored) {
        stored = sensitivity;
        sendConfiguration(device, {0x22, 0xFF, 0x05, 0x01, sensitivity});
    }
    return true;
}

}  // namespace VQ::Kestrel2::ModelDevices
