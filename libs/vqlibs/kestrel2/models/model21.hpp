#pragma once

#include "kestrel2/controller/leds.hpp"
#include "kestrel2/device/controller_device.hpp"
#include "kestrel2/displays/display_implementations.hpp"
#include "kestrel2/models/flag_handler.hpp"
#include "kestrel2/models/user_data_record.hpp"

#include <cstdint>
#include <utility>

// The 21-LED keyboards: member 21 is told its key count, member 21K
// (Model21K) learns it from its product id.
namespace VQ::Kestrel2::Model21 {

constexpr std::size_t kLEDCount = 21;

// Buttons 0-20 light LEDs 0-20, all plain.
template <class Base>
class InterfaceImpl : public Base, public Interfaces::NumLEDs<kLEDCount> {
public:
    using Base::Base;

    bool describe(Interfaces::LEDDescription& d) override
    {
        if (d.index >= kLEDCount)
            return false;
        d = Interfaces::LEDDescription{.index = d.index};
        return true;
    }
    bool lookup(std::uint32_t controlKind, std::uint32_t controlId, Interfaces::LEDDescription& d) override
    {
        if (controlKind != 0 || controlId >= kLEDCount)
            return false;
        d.index = controlId;
        return describe(d);
    }
};

class Device : public InterfaceImpl<ControllerDevice>, public HIDDisplayImplementation {
public:
    // Decodes the status flags and the root key of input report 1.
    using FlagHandler = ModelDevices::FlagHandler;
    static constexpr std::uint8_t kStatusReportId = 1;
    static constexpr std::uint16_t kFamilyId = 0x1710;

    Device(ControllerDevice::HandlerMap handlers, ControllerDevice::EventCallback callback, std::uint32_t keyCount);
    ~Device() override;

    Interfaces::LEDs* getLEDs() override { return this; }
    Interfaces::LCDDisplay* getLCDDisplay() override { return this; }
    bool getParameter(std::uint32_t code, std::uint32_t& value) override;
    bool setParameter(std::uint32_t code, std::uint32_t value) override;
    void setMode(std::uint32_t mode) override;
    void reset() override;
    void readUserData() override;
    void writeUserData() override;
    void postConnect() override;
    void requestInputState() override;
    void flush(bool force) override;

    std::uint32_t keyCount() const { return m_keyCount; }
    std::uint8_t pedalConfiguration() const { return m_pedalConfiguration; }
    // Written by the status handler.
    std::uint32_t m_rootKey = 48;
    std::uint8_t m_status = 0;

protected:
    struct Variant {
        const char* category;
        std::uint16_t familyId;
        std::uint32_t inputStateSize;
        std::size_t rootKeyPosition;
        std::uint8_t defaultPedalConfiguration;
        bool keyCountFromProductId;
        bool readNeedsConnection;
    };
    Device(const Variant& variant, ControllerDevice::HandlerMap handlers, ControllerDevice::EventCallback callback,
           std::uint32_t keyCount);

private:
    Variant m_variant;
    std::uint32_t m_keyCount;
    std::uint8_t m_pedalConfiguration = 0;
    UserDataRecord m_userData;
};

}  // namespace VQ::Kestrel2::Model21

namespace VQ::Kestrel2::Model21K {

class Device : public Model21::Device {
public:
    static constexpr std::uint16_t kFamilyId = 0x1350;

    Device(ControllerDevice::HandlerMap handlers, ControllerDevice::EventCallback callback);
};

}  // namespace VQ::Kestrel2::Model21K
