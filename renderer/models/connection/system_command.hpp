#pragma once

#include "base/msgpack_support/symbol_registry.hpp"
#include "models/codec/record_packer.hpp"

#include <msgpack.hpp>

#include <cstdint>
#include <string_view>

namespace vq::odr::system {

// What the agent asks of the device's system with "system_command".
enum class system_command : std::uint8_t {
    restart_renderer = 0,
    reboot = 1,
    set_log_level_default = 2,
    set_log_level_trace = 3,
    request_application_log = 4,
    request_system_log = 5,
    request_crashdumps = 6,
    self_test = 7,
    enable_serial_console = 8,
    reboot_for_dfu = 9,
};

// The command's name ("reboot_for_dfu"); a value outside the ten throws
// std::out_of_range.
std::string_view system_command_name(system_command command);

// The command's name as a STR; with a registry also the id of the name's
// symbol. Anything else throws msgpack::type_error.
system_command convert_system_command(const msgpack::object& object, const msgpack_support::symbol_registry* registry);

// The command's name: its registry id where the registry has the name, else
// the name as a STR.
void pack_system_command(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                         system_command command);

}  // namespace vq::odr::system
