#pragma once

#include "kestrel2/hid/device_event.hpp"

#include <cstdint>
#include <span>
#include <vector>

// The two seams between the HID channel to the coprocessor and the
// application; the application's I/O mediator implements both.
namespace vq::stm32mp1::pmx_mk3 {

// Receives what the HID channel decodes, on the Event thread.
class device_event_handler {
public:
    virtual ~device_event_handler() = default;
    virtual void handleDeviceEvent(const VQ::Kestrel2::DeviceEvent& event) = 0;
    // An input report that no control handler decodes; `payload` is the
    // bytes after the report id.
    virtual void unhandledHIDReport(std::uint8_t report_id, std::span<const std::uint8_t> payload) = 0;
};

// Sends HID output reports to the coprocessor.
class hid_report_sender {
public:
    virtual ~hid_report_sender() = default;
    // One whole report, id first.
    virtual void sendHIDReport(const std::vector<std::uint8_t>& report) = 0;
};

}  // namespace vq::stm32mp1::pmx_mk3
