/*
 * Turns a device event into text for fmt. The event's type picks both the printed name and the
 * member of event.value that is read, so each case must read the member that belongs to its kind.
 * Each case returns the iterator behind what it wrote, as fmt requires of a formatter.
 */
#include "device/pmx_mk3/device_event_format.hpp"

#include "kestrel2/usb/hid_report.hpp"

#include <spdlog/fmt/bin_to_hex.h>

#include <string_view>

// Parsing comes from the string_view base, but the parsed options are not applied here: a width in
// the format string is accepted and has no effect.
fmt::format_context::iterator fmt::formatter<VQ::Kestrel2::DeviceEvent>::format(
    const VQ::Kestrel2::DeviceEvent& event, format_context& context) const
{
    using VQ::Kestrel2::DeviceEvent;
    auto out = context.out();
    // Common form for a kind with an ID and one value; the generic parameter takes the pressed or
    // released text and the numeric values alike.
    const auto valued = [&](std::string_view name, auto value) {
        return fmt::format_to(out, "{}: ID {}, Value {}", name, event.id, value);
    };
    switch (event.type) {
    case DeviceEvent::HIDReport:
        // Without a report there are no bytes to dump, so the text ends after the word Report.
        if (event.value.report == nullptr) {
            return fmt::format_to(out, "HIDReport: ID {}, Report", event.id);
        }
        return fmt::format_to(out, "HIDReport: ID {}, Report {}", event.id,
                              spdlog::to_hex(event.value.report->bytes().begin(), event.value.report->bytes().end()));
    case DeviceEvent::TransactionBegin:
        return fmt::format_to(out, "TransactionBegin: ID {}, Transaction {}", event.id, event.value.transaction);
    case DeviceEvent::TransactionEnd:
        return fmt::format_to(out, "TransactionEnd: ID {}, Transaction {}", event.id, event.value.transaction);
    case DeviceEvent::Button:
        return valued("Button", event.value.pressed ? "pressed" : "released");
    case DeviceEvent::Encoder:
        return valued("Encoder", event.value.steps);
    case DeviceEvent::ERP:
        return valued("ERP", event.value.value);
    case DeviceEvent::Poti:
        return valued("Poti", event.value.value);
    case DeviceEvent::Fader:
        return valued("Fader", event.value.value);
    case DeviceEvent::Pedal:
        return valued("Pedal", event.value.value);
    case DeviceEvent::PadSwitchOn:
        return valued("PadSwitchOn", event.value.value);
    case DeviceEvent::PadHitOn:
        return valued("PadHitOn", event.value.value);
    // The two off kinds print just the ID, as no value is read for them.
    case DeviceEvent::PadSwitchOff:
        return fmt::format_to(out, "PadSwitchOff: ID {}", event.id);
    case DeviceEvent::PadHitOff:
        return fmt::format_to(out, "PadHitOff: ID {}", event.id);
    case DeviceEvent::PadPressure:
        return valued("PadPressure", event.value.value);
    case DeviceEvent::Jogwheel:
        return valued("Jogwheel", event.value.steps);
    case DeviceEvent::Touchstrip:
        return fmt::format_to(out, "Touchstrip: ID {}, First {}, Second {}", event.id, event.value.touch.first,
                              event.value.touch.second);
    case DeviceEvent::UIntProperty:
        return valued("UIntProperty", event.value.uintValue);
    case DeviceEvent::FloatProperty:
        return valued("FloatProperty", event.value.floatValue);
    case DeviceEvent::InvalidType:
        return fmt::format_to(out, "InvalidType");
    // A kind without a case of its own ends here, so a new one needs a case to show its ID and
    // value.
    default:
        return fmt::format_to(out, "Invalid DeviceEvent");
    }
}
