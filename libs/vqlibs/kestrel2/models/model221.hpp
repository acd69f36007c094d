#pragma once

#include "kestrel2/controller/leds.hpp"
#include "kestrel2/controller/level_meter.hpp"
#include "kestrel2/device/controller_device.hpp"
#include "kestrel2/models/led_report_copy.hpp"
#include "kestrel2/models/led_group.hpp"
#include "kestrel2/models/user_data_record.hpp"

#include <cstdint>

// The 221-LED mixer controller: buttons, two level meters of eight LEDs and
// eight colour strips of eleven LEDs; no display.
namespace VQ::Kestrel2::Model221 {

constexpr std::size_t kLEDCount = 221;
constexpr std::uint32_t kMeterFirstLED = 37;
constexpr std::uint32_t kMeterLEDs = 8;

template <class Base>
class InterfaceImpl : public Base, public Interfaces::NumLEDsV1<kLEDCount>, public Interfaces::LevelMeter {
public:
    using Base::Base;

    bool describe(Interfaces::LEDDescription& d) override
    {
        const auto index = d.index;
        if (index >= kLEDCount)
            return false;
        d = Interfaces::LEDDescription{.index = index};
        if (index >= 37 && index <= 52) {
            ModelDevices::setGroup(d, 2, 8, (index + 3) % 8);
        } else if (index >= 53) {
            d.kind = 2;
            if (index >= 133) {
                ModelDevices::setGroup(d, 2, 11, (index - 133) % 11);
            }
        }
        return true;
    }
    bool lookup(std::uint32_t controlKind, std::uint32_t controlId, Interfaces::LEDDescription& d) override
    {
        if (controlKind == 0 && controlId >= 1 && controlId <= 80)
            d.index = 52 + controlId;  // the colour buttons
        else if (controlKind == 0 && (controlId == 0 || (controlId > 80 && controlId <= 116)))
            d.index = controlId == 0 ? 0 : controlId - 80;  // the plain buttons
        else if (controlKind == 6 && controlId < 8)
            d.index = 133 + 11 * controlId;
        else
            return false;
        return describe(d);
    }

    std::uint32_t meterCount() override { return 2; }
    // The first round(level * 8) LEDs of the meter lit, the others off.
    bool setLevel(std::uint32_t meter, bool /*overload*/, float level) override
    {
        if (meter > 1)
            return false;
        const float scaled = 0.5f + level * float(kMeterLEDs);
        const std::uint32_t lit = scaled > 0.0f ? std::uint32_t(std::min(scaled, float(kMeterLEDs))) : 0;
        const std::uint32_t first = kMeterFirstLED + kMeterLEDs * meter;
        bool changed = false;
        for (std::uint32_t i = 0; i < kMeterLEDs; ++i) {
            Interfaces::LEDDescription d{.index = first + i};
            describe(d);
            const std::uint8_t on = d.kind == 2 ? std::uint8_t((m_state[d.index] & 0x7C) | 2) : 0xE4;
            changed |= setState(d.index, i < lit ? on : 0);
        }
        return changed;
    }
};

class Device : public InterfaceImpl<ControllerDevice> {
public:
    static constexpr std::uint16_t kFamilyId = 0x1500;

    Device(ControllerDevice::HandlerMap handlers, ControllerDevice::EventCallback callback);
    ~Device() override;

    Interfaces::LEDs* getLEDs() override { return this; }
    Interfaces::LEDsV1* getLEDsV1() override { return this; }
    Interfaces::LevelMeter* getLevelMeter() override { return this; }
    bool getDeviceID(std::uint8_t& id) override;
    void setDeviceID(std::uint8_t id) override;
    void reset() override;
    void readUserData() override;
    void writeUserData() override;
    void requestInputState() override;
    void flush(bool force) override;

    std::uint8_t ledBrightness() const { return m_ledBrightness; }

private:
    std::uint8_t m_deviceId = 0;
    std::uint8_t m_ledBrightness = 100;
    LEDReportCopy m_sent{kLEDCount};
    UserDataRecord m_userData;
};

}  // namespace VQ::Kestrel2::Model221
