#pragma once

#include <cstdint>
#include <string>

// The names the descriptor dump prints for coded values.
namespace VQ::Kestrel2::USB {

// Interface and function classes: "Audio", "HID", ...; "undefined".
char const* className(std::uint8_t interfaceClass);
// bDeviceClass: "Use class information in the Interface Descriptors", ...
char const* deviceClassName(std::uint8_t deviceClass);
char const* deviceSubclassName(std::uint8_t deviceClass, std::uint8_t subclass, std::uint8_t protocol);
char const* subclassName(std::uint8_t interfaceClass, std::uint8_t subclass, std::uint8_t protocol);
// Audio terminal types; unknown ones as "Input Unknown (0x....)" and the like.
std::string terminalTypeName(std::uint16_t type);
// HID report descriptor item tags (the first byte without its size bits).
char const* reportItemName(std::uint8_t tag);
// Usages of the maker's vendor page 0xFF01; null for an unknown usage.
char const* vendorUsageName(std::uint32_t usage);

}  // namespace VQ::Kestrel2::USB
