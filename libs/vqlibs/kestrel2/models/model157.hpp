#pragma once

#include "kestrel2/controller/leds.hpp"
#include "kestrel2/device/controller_device.hpp"
#include "kestrel2/displays/display_implementations.hpp"
#include "kestrel2/models/flag_handler.hpp"
#include "kestrel2/models/led_report_copy.hpp"
#include "kestrel2/models/led_group.hpp"
#include "kestrel2/models/user_data_record.hpp"

#include <cstdint>
#include <functional>

// The 157-LED keyboard: buttons, a 25-LED strip and one colour LED per key,
// two pedal inputs and a raw-data report.
namespace VQ::Kestrel2::Model157 {

constexpr std::size_t kLEDCount = 157;
constexpr std::uint32_t kFirstKeyLED = 69;

template <class Base>
class InterfaceImpl : public Base, public Interfaces::NumLEDs<kLEDCount> {
public:
    using Base::Base;

    bool describe(Interfaces::LEDDescription& d) override
    {
        const auto index = d.index;
        if (index >= kLEDCount)
            return false;
        d = Interfaces::LEDDescription{.index = index};
        d.kind = index >= 14 && index <= 43 ? 0 : 2;
        if (index >= 10 && index <= 13) {
            ModelDevices::setGroup(d, 1, 4, index - 10);
        } else if (index >= 44 && index <= 68) {
            ModelDevices::setGroup(d, 2, 25, index - 44);
        }
        return true;
    }
    bool lookup(std::uint32_t controlKind, std::uint32_t controlId, Interfaces::LEDDescription& d) override
    {
        if (controlKind == 0 && controlId < 69)
            d.index = buttonLED(controlId);
        else if (controlKind == 3 && controlId == 0)
            d.index = 11;
        else if (controlKind == 6 && controlId == 0)
            d.index = 44;
        else if (controlKind == 7 && controlId < 88)
            d.index = kFirstKeyLED + controlId;
        else
            return false;
        return describe(d);
    }

private:
    // Buttons 0-3 light LEDs 6-9, 4-7 LEDs 2-5, 24-25 LEDs 0-1, 56 LED 42;
    // the others follow in order.
    static std::uint32_t buttonLED(std::uint32_t button)
    {
        if (button < 4)
            return 6 + button;
        if (button < 8)
            return button - 2;
        if (button == 24 || button == 25)
            return button - 24;
        if (button == 56)
            return 42;
        return button;
    }
};

class Device : public InterfaceImpl<ControllerDevice>, public BulkDisplayImplementation {
public:
    // Decodes the status flags and the root key of input report 1.
    using FlagHandler = ModelDevices::FlagHandler;
    static constexpr std::uint8_t kStatusReportId = 1;
    static constexpr std::uint16_t kFamilyId = 0x2100;
    using RawReportCallback = std::function<void(const std::uint8_t*)>;

    Device(ControllerDevice::HandlerMap handlers, ControllerDevice::EventCallback callback);
    ~Device() override;

    Interfaces::LEDs* getLEDs() override { return this; }
    Interfaces::LCDDisplay* getLCDDisplay() override { return this; }
    bool getParameter(std::uint32_t code, std::uint32_t& value) override;
    bool setParameter(std::uint32_t code, std::uint32_t value) override;
    void setMode(std::uint32_t mode) override;
    bool getDeviceID(std::uint8_t& id) override;
    void setDeviceID(std::uint8_t id) override;
    void reset() override;
    void readUserData() override;
    void writeUserData() override;
    void postConnect() override;
    void beforeDisconnect() override;
    void requestInputState() override;
    void handleInputReport(const HIDReport& report) override;
    void setEventCallback(ControllerDevice::EventCallback callback) override;
    void flush(bool force) override;

    // Receives the 50 data bytes of report 0xAA.
    void setRawReportCallback(RawReportCallback callback) { m_rawReportCallback = std::move(callback); }

    std::uint32_t keyCount() const { return m_keyCount; }
    std::uint8_t keyPage() const { return m_keyPage; }
    std::uint8_t ledBrightness() const { return m_ledBrightness; }
    std::uint8_t pedalConfiguration(bool pedalA) const { return pedalA ? m_pedalA : m_pedalB; }

    // Written by the status handler.
    std::uint32_t m_rootKey = 48;
    std::uint8_t m_status = 0;

private:
    void setPedal(bool pedalA, std::uint8_t configuration);

    std::uint8_t m_deviceId = 0;
    std::uint32_t m_keyCount = 49;
    std::uint8_t m_keyPage = 0;
    std::uint8_t m_ledBrightness = 100;
    std::uint8_t m_pedalB = 0x01;
    std::uint8_t m_pedalA = 0x03;
    RawReportCallback m_rawReportCallback;
    // The event callback, for the key-page events sent outside the dispatch.
    ControllerDevice::EventCallback m_eventCallback;
    LEDReportCopy m_sent{kLEDCount};
    UserDataRecord m_userData;
};

}  // namespace VQ::Kestrel2::Model157
