#pragma once

#include "kestrel2/controller/leds.hpp"
#include "kestrel2/device/controller_device.hpp"
#include "kestrel2/displays/display_implementations.hpp"
#include "kestrel2/models/flag_handler.hpp"
#include "kestrel2/models/led_report_copy.hpp"
#include "kestrel2/models/led_group.hpp"
#include "kestrel2/models/user_data_record.hpp"

#include <array>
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
        if (controlKind == 0 && controlId < kButtonLEDs.size() && kButtonLEDs[controlId] != kNoLED)
            d.index = kButtonLEDs[controlId];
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
    static constexpr std::uint8_t kNoLED = 0xFF;
    // Button to LED, one button per LED: buttons 0-3 light LEDs 6-9, 4-7 LEDs
    // 2-5, 8-23 LEDs 14-29, 24-25 LEDs 0-1, 26-37 LEDs 30-41, 56 LED 42 and
    // 57 LED 43. LEDs 10-13 and the strip belong to other controls.
    static constexpr auto kButtonLEDs = [] {
        std::array<std::uint8_t, 58> leds{};
        leds.fill(kNoLED);
        const auto run = [&](std::size_t firstButton, std::size_t count, std::uint8_t firstLED) {
            for (std::size_t i = 0; i < count; ++i)
                leds[firstButton + i] = std::uint8_t(firstLED + i);
        };
        run(0, 4, 6);
        run(4, 4, 2);
        run(8, 16, 14);
        run(24, 2, 0);
        run(26, 12, 30);
        run(56, 2, 42);
        return leds;
    }();
};

class Device : public InterfaceImpl<ControllerDevice>, public BulkDisplayImplementation {
public:
    // Decodes the status flags and the root key of input report 1.
    using FlagHandler = ModelDevices::FlagHandler;
    static constexpr std::uint8_t kStatusReportId = 1;
    // Placeholder product ids of the 49-, 61- and 88-key models: this kind
    // has no row in the device table, and the placeholders collide with none.
    static constexpr std::uint16_t kProductId49 = 0x1F10;
    static constexpr std::uint16_t kProductId61 = 0x1F20;
    static constexpr std::uint16_t kProductId88 = 0x1F30;
    static constexpr std::uint16_t kFamilyId = kProductId49;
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
