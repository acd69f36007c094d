#include "models/connection/system_command.hpp"

#include "models/codec/name_table.hpp"

namespace vq::odr::codec {

template <>
struct enum_names<system::system_command> {
    static constexpr name_list<10> names{
        "restart_renderer",   "reboot",     "set_log_level_default", "set_log_level_trace",   "request_application_log",
        "request_system_log", "request_crashdumps", "self_test",     "enable_serial_console", "reboot_for_dfu",
    };
};

}  // namespace vq::odr::codec

namespace vq::odr::system {

std::string_view system_command_name(system_command command)
{
    return codec::enum_names<system_command>::names.at(static_cast<std::size_t>(command));
}

system_command convert_system_command(const msgpack::object& object, const msgpack_support::symbol_registry* registry)
{
    return codec::enum_from_symbol<system_command>(object, registry);
}

void pack_system_command(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                         system_command command)
{
    codec::pack_enum_symbol(packer, registry, command);
}

}  // namespace vq::odr::system
