/*
 * Maps controls to LED indices, describes each LED, and builds the device class on that mapping.
 * InterfaceImpl adds the LED side to the base it is given; Device joins it with ControllerDevice
 * and the bulk display, so that one object serves as controller, LEDs and display. The settings
 * members are shared by the parameter calls, the user data record and reset. A protected
 * constructor taking a Variant lets the second model reuse all of this.
 */
#pragma once

#include "kestrel2/controller/leds.hpp"
#include "kestrel2/device/controller_device.hpp"
#include "kestrel2/displays/display_implementations.hpp"
#include "kestrel2/models/flag_handler.hpp"
#include "kestrel2/models/led_report_copy.hpp"
#include "kestrel2/models/led_group.hpp"
#include "kestrel2/models/user_data_record.hpp"

#include <cstdint>

// The 103-LED pad controllers: member 103 and member 103D (Model103D), which
// also detects its DC input and always keeps its headphone mode in the record.
namespace VQ::Kestrel2::Model103 {

// The index ranges below and the two LED reports add up to this count, so they must change with
// it.
constexpr std::size_t kLEDCount = 103;

template <class Base>
class InterfaceImpl : public Base, public Interfaces::NumLEDs<kLEDCount> {
public:
    using Base::Base;

    // Takes its input from d.index; an index of 103 or more returns false and leaves d as it was.
    bool describe(Interfaces::LEDDescription& d) override
    {
        const auto index = d.index;
        if (index >= kLEDCount)
            return false;
        // Resets the other fields, so nothing the caller left in d survives.
        d = Interfaces::LEDDescription{.index = index};
        // Indices 5, 29 to 36 and 58 upwards are the ones that get kind 2.
        const bool plain = index <= 4 || (index >= 6 && index <= 28) || (index >= 37 && index <= 57);
        d.kind = plain ? 0 : 2;
        // LEDs 58 to 61 form a group of 4 and 62 to 86 one of 25, so index 70 is position 8 of the
        // second. The rest are given no group.
        if (index >= 58 && index <= 61) {
            ModelDevices::setGroup(d, 1, 4, index - 58);
        } else if (index >= 62 && index <= 86) {
            ModelDevices::setGroup(d, 2, 25, index - 62);
        }
        return true;
    }
    // Only picks the index and lets describe fill in the rest. Kinds 3 and 6 accept id 0 alone and
    // give the first LED of a group; kind 4 maps ids 0 to 15 to LEDs 87 to 102, so id 5 is LED 92.
    // An unknown control leaves d untouched.
    bool lookup(std::uint32_t controlKind, std::uint32_t controlId, Interfaces::LEDDescription& d) override
    {
        if (controlKind == 0 && controlId < 58)
            d.index = controlId;
        else if (controlKind == 3 && controlId == 0)
            d.index = 58;
        else if (controlKind == 4 && controlId < 16)
            d.index = 87 + controlId;
        else if (controlKind == 6 && controlId == 0)
            d.index = 62;
        else
            return false;
        return describe(d);
    }
};

class Device : public InterfaceImpl<ControllerDevice>, public BulkDisplayImplementation {
public:
    // Decodes the status flags and the root key of input report 1.
    using FlagHandler = ModelDevices::FlagHandler;
    static constexpr std::uint8_t kStatusReportId = 1;
    static constexpr std::uint16_t kFamilyId = 0x1650;

    Device(ControllerDevice::HandlerMap handlers, ControllerDevice::EventCallback callback);
    ~Device() override;

    // The device is its own LED and display interface, so these pointers are valid only as long as
    // it lives and must not be deleted.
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
    void beforeDisconnect() override;
    void requestInputState() override;
    void flush(bool force) override;

    std::uint8_t pedalConfiguration() const { return m_pedalConfiguration; }
    std::uint8_t padSensitivity() const { return m_padSensitivity; }
    std::uint8_t ledBrightness() const { return m_ledBrightness; }
    bool headphoneMode() const { return m_headphoneMode != 0; }

    // Written by the status handler.
    std::uint8_t m_pedalDetect = 0;
    std::uint8_t m_micDetect = 0;
    // The status handler writes this only in the variant with a DC input.
    std::uint8_t m_dcInDetect = 0;

protected:
    // What sets the models apart. Only the category pointer is kept, so its string must outlive
    // the device.
    struct Variant {
        const char* category;
        std::uint16_t familyId;
        std::uint8_t version;
        bool hasDCInput;
    };
    Device(const Variant& variant, ControllerDevice::HandlerMap handlers, ControllerDevice::EventCallback callback);

private:
    Variant m_variant;
    // Bits 0 and 1 hold PdlM, bit 2 holds PdlI.
    std::uint8_t m_pedalConfiguration = 0x03;
    // A parameter call stores 0 or 1, but the record may supply another byte, so readers test it
    // against 0.
    std::uint8_t m_headphoneMode = 1;
    std::uint8_t m_padSensitivity = 75;
    std::uint8_t m_ledBrightness = 100;
    LEDReportCopy m_sent{kLEDCount};
    UserDataRecord m_userData;
};

}  // namespace VQ::Kestrel2::Model103

namespace VQ::Kestrel2::Model103D {

// Adds no behaviour of its own; its constructor passes a different Variant.
class Device : public Model103::Device {
public:
    // Hides the base class constant; Model103::Device::kFamilyId remains 0x1650.
    static constexpr std::uint16_t kFamilyId = 0x1660;

    Device(ControllerDevice::HandlerMap handlers, ControllerDevice::EventCallback callback);
};

}  // namespace VQ::Kestrel2::Model103D
