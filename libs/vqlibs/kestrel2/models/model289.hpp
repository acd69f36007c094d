#pragma once

#include "kestrel2/controller/color_db.hpp"
#include "kestrel2/controller/leds.hpp"
#include "kestrel2/device/controller_device.hpp"
#include "kestrel2/displays/display_implementations.hpp"
#include "kestrel2/models/flag_handler.hpp"
#include "kestrel2/models/led_report_copy.hpp"
#include "kestrel2/models/led_group.hpp"
#include "kestrel2/models/user_data_record.hpp"

#include <array>
#include <cstdint>

// The 289-LED keyboard: 25 button LEDs and one RGB LED per key (three state
// bytes each), with a footswitch and an extended pedal input.
namespace VQ::Kestrel2::Model289 {

constexpr std::size_t kMaxKeys = 88;
constexpr std::size_t kFirstKeyLED = 25;
constexpr std::size_t kLEDCount = kFirstKeyLED + 3 * kMaxKeys;

template <class Base>
class InterfaceImpl : public Base, public Interfaces::NumLEDsV1<kLEDCount> {
public:
    using Base::Base;

    const std::uint32_t* colorTable() override { return ColorDB::palette(5); }

    bool describe(Interfaces::LEDDescription& d) override
    {
        const auto index = d.index;
        if (index >= kLEDCount)
            return false;
        d = Interfaces::LEDDescription{.index = index};
        if (index >= 21 && index <= 24) {
            ModelDevices::setGroup(d, 1, 2, (index - 21) % 2);
        } else if (index >= kFirstKeyLED) {
            d.kind = 1;
            d.component = std::uint8_t((index - kFirstKeyLED) % 3);
        }
        return true;
    }
    bool lookup(std::uint32_t controlKind, std::uint32_t controlId, Interfaces::LEDDescription& d) override
    {
        // Button to LED; buttons 6 and 7 light the two LED pairs.
        static constexpr std::array<std::uint8_t, 23> kButtonLEDs{2,  12, 3,  4,  5,  6,  21, 23, 7,  8,  9, 10,
                                                                  11, 13, 14, 15, 0,  1,  16, 17, 18, 19, 20};
        if (controlKind == 0 && controlId < kButtonLEDs.size())
            d.index = kButtonLEDs[controlId];
        else if (controlKind == 7 && controlId < kMaxKeys)
            d.index = std::uint32_t(kFirstKeyLED + 3 * controlId);
        else
            return false;
        return describe(d);
    }
};

class Device : public InterfaceImpl<ControllerDevice>, public HIDDisplayImplementation {
public:
    // Decodes the status flags and the root key of input report 1.
    using FlagHandler = ModelDevices::FlagHandler;
    static constexpr std::uint8_t kStatusReportId = 1;
    static constexpr std::uint16_t kFamilyId = 0x1620;
    static constexpr std::uint8_t kUnset = 255;

    Device(ControllerDevice::HandlerMap handlers, ControllerDevice::EventCallback callback);
    ~Device() override;

    Interfaces::LEDs* getLEDs() override { return this; }
    Interfaces::LCDDisplay* getLCDDisplay() override { return this; }
    Interfaces::LEDsV1* getLEDsV1() override { return this; }
    bool getParameter(std::uint32_t code, std::uint32_t& value) override;
    bool setParameter(std::uint32_t code, std::uint32_t value) override;
    using ControllerDevice::getParameter;
    using ControllerDevice::setParameter;
    void setMode(std::uint32_t mode) override;
    bool getDeviceID(std::uint8_t& id) override;
    void setDeviceID(std::uint8_t id) override;
    bool getFactoryValue(std::int32_t& value) override;
    void reset() override;
    bool sendConfigCommand(CalibrationCommand command, std::uint8_t a, std::uint8_t b) override;
    void readUserData() override;
    void writeUserData() override;
    void postConnect() override;
    void requestInputState() override;
    void handleInputReport(const HIDReport& report) override;
    void setEventCallback(ControllerDevice::EventCallback callback) override;
    void flush(bool force) override;

    std::uint32_t keyCount() const { return m_keyCount; }
    std::uint8_t onLevel() const { return m_onLevel; }
    std::uint8_t dimLevel() const { return m_dimLevel; }
    std::uint8_t factoryValue() const { return m_factoryValue; }

    // Written by the status handler.
    std::uint32_t m_rootKey = 48;
    std::uint8_t m_status = 0;

private:
    bool extendedPedal() const;
    bool firmwareAbove(std::uint16_t version) const;
    void setLEDPercent(bool dim, std::uint32_t value);
    void setTouchStripSetting(std::uint8_t& setting, std::uint32_t value);
    bool setFlag(std::uint8_t& flags, std::uint8_t bit, bool on);
    void sendPedalConfiguration();
    void readFactoryData();

    std::uint32_t m_keyCount = 49;
    std::uint8_t m_deviceId = 0;
    std::uint8_t m_factoryValue = 0;
    std::uint8_t m_onLevel = 127;
    std::uint8_t m_dimLevel = 0;
    std::uint8_t m_ets = kUnset;
    std::uint8_t m_tss = kUnset;
    std::uint8_t m_pedalFlags = 0;
    std::uint8_t m_footswitchFlags = 0;
    std::uint8_t m_keyPage = 0;
    ControllerDevice::EventCallback m_eventCallback;
    LEDReportCopy m_sent{kLEDCount};
    UserDataRecord m_userData;
};

}  // namespace VQ::Kestrel2::Model289
