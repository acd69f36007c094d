#pragma once

#include "kestrel2/hid/device_event.hpp"

#include <fmt/format.h>

// The printed form of a device event, by kind: "Button: ID 10, Value pressed",
// "ERP: ID 2, Value -0.25", "UIntProperty: ID 1380673913, Value 5",
// "HIDReport: ID 1, Report" followed by the report's hex dump, "InvalidType";
// a kind outside the known ones prints "Invalid DeviceEvent".
template <>
struct fmt::formatter<VQ::Kestrel2::DeviceEvent> : fmt::formatter<std::string_view> {
    format_context::iterator format(const VQ::Kestrel2::DeviceEvent& event, format_context& context) const;
};
