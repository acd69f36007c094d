#pragma once

#include "kestrel2/controller/leds.hpp"
#include "kestrel2/device/controller_device.hpp"
#include "kestrel2/displays/display_implementations.hpp"
#include "kestrel2/models/led_group.hpp"
#include "kestrel2/models/user_data_record.hpp"

#include <cstdint>

// The 80-LED pad controller: 39 buttons, sixteen colour pads and a 25-LED
// strip.
namespace VQ::Kestrel2::Model80 {

constexpr std::size_t kLEDCount = 80;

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
        if (index >= 39)
            d.kind = 2;
        if (index >= 55) {
            ModelDevices::setGroup(d, 2, 25, index - 55);
        }
        return true;
    }
    bool lookup(std::uint32_t controlKind, std::uint32_t controlId, Interfaces::LEDDescription& d) override
    {
        if (controlKind == 0 && controlId < 39)
            d.index = controlId;
        else if (controlKind == 4 && controlId < 16)
            d.index = 39 + controlId;
        else if (controlKind == 6 && controlId == 0)
            d.index = 55;
        else
            return false;
        return describe(d);
    }
};

class Device : public InterfaceImpl<ControllerDevice>, public HIDDisplayImplementation {
public:
    static constexpr std::uint16_t kFamilyId = 0x1510;

    Device(ControllerDevice::HandlerMap handlers, ControllerDevice::EventCallback callback);
    ~Device() override;

    Interfaces::LEDs* getLEDs() override { return this; }
    Interfaces::LCDDisplay* getLCDDisplay() override { return this; }
    bool getParameter(std::uint32_t code, std::uint32_t& value) override;
    bool setParameter(std::uint32_t code, std::uint32_t value) override;
    bool getParameter(std::uint32_t code, float& value) override;
    bool setParameter(std::uint32_t code, float value) override;
    void reset() override;
    void readUserData() override;
    void writeUserData() override;
    void postConnect() override;
    void requestInputState() override;
    void flush(bool force) override;

    std::uint8_t padSensitivity() const { return m_padSensitivity; }
    std::uint8_t ledBrightness() const { return m_ledBrightness; }

private:
    std::uint8_t m_padSensitivity = 75;
    std::uint8_t m_ledBrightness = 100;
    UserDataRecord m_userData;
};

}  // namespace VQ::Kestrel2::Model80
