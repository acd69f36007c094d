#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

// What identifies this device and this run in the usage data.
namespace vq::odr::renderer {

using session_id = std::array<std::uint8_t, 16>;

// A random version-4 UUID from four 32-bit draws, each filling four bytes
// little-endian, bytes 0 to 15 in order.
session_id draw_session_id(const std::function<std::uint32_t()>& draw);
// 36 characters: lowercase hexadecimal in groups 8-4-4-4-12.
std::string session_id_text(const session_id& id);

// The 16 bytes of the system's machine id for this program, or the negative
// error number of the failure.
using machine_id_source = std::function<int(std::array<std::uint8_t, 16>& id)>;
// The system's answer, derived from /etc/machine-id with the program's key.
int system_machine_id(std::array<std::uint8_t, 16>& id);
// 32 lowercase hexadecimal digits, or "unknown" when the source fails (an
// error is logged).
std::string machine_id_text(const machine_id_source& source);

}  // namespace vq::odr::renderer
