#pragma once

#include <cstdint>

namespace VQ::Kestrel2 {

class HIDReport;

// One decoded change of a controller: passed by constant reference to an
// event callback and valid only during that call.
struct DeviceEvent {
    // The numbers are fixed: receivers store and print them.
    enum Type : std::uint32_t {
        HIDReport = 0,         // value: the report being dispatched
        TransactionBegin = 1,  // id: report id or 0; value: transaction
        TransactionEnd = 2,    // id: report id or 0; value: transaction
        Button = 3,            // value: pressed
        Encoder = 4,           // value: steps
        ERP = 5,               // value: change in positions / 1000
        Poti = 6,              // value: 0.0 to 1.0
        Fader = 7,             // value: 0.0 to 1.0
        Pedal = 8,             // value: 0.0 to 1.0
        PadSwitchOn = 9,       // id: pad number; value: 0.0 to 1.0
        PadHitOn = 10,         // id: pad number; value: velocity 0.0 to 1.0
        PadSwitchOff = 11,     // id: pad number; value: 0.0
        PadHitOff = 12,        // id: pad number; value: 0.0
        PadPressure = 13,      // id: pad number; value: 0.0 to 1.0
        Jogwheel = 14,         // value: steps; extra: 22-bit time; extraByte: wheel byte
        Touchstrip = 15,       // value: touch; extra: first word of the record
        UIntProperty = 16,     // id: four-character code; value: uintValue
        FloatProperty = 17,    // id: four-character code; value: floatValue
        InvalidType = 18,
    };

    struct Touch {
        std::uint16_t first;
        std::uint16_t second;
    };

    // Read the member that belongs to `type`.
    union Value {
        const ::VQ::Kestrel2::HIDReport* report;
        std::uint32_t transaction;
        bool pressed;
        std::int32_t steps;
        float value;
        Touch touch;
        std::uint32_t uintValue;
        float floatValue;
    };

    static DeviceEvent transaction(Type type, std::uint32_t id, std::uint32_t transaction)
    {
        DeviceEvent event(type, id);
        event.value.transaction = transaction;
        return event;
    }
    static DeviceEvent button(std::uint32_t id, bool pressed)
    {
        DeviceEvent event(Button, id);
        event.value.pressed = pressed;
        return event;
    }
    static DeviceEvent steps(Type type, std::uint32_t id, std::int32_t steps)
    {
        DeviceEvent event(type, id);
        event.value.steps = steps;
        return event;
    }
    static DeviceEvent scalar(Type type, std::uint32_t id, float value)
    {
        DeviceEvent event(type, id);
        event.value.value = value;
        return event;
    }

    DeviceEvent() : DeviceEvent(InvalidType, 0) {}
    DeviceEvent(Type eventType, std::uint32_t eventId) : type(eventType), id(eventId)
    {
        value.report = nullptr;  // clears every byte of the value
    }

    std::uint32_t type;
    std::uint32_t id;
    Value value;
    std::uint32_t extra = 0;
    std::uint8_t extraByte = 0;
};

}  // namespace VQ::Kestrel2
