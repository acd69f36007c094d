#pragma once

#include "base/semver/semver.hpp"
#include "protocol/host/host_command_handler.hpp"

#include <cstdint>
#include <optional>
#include <string>

// What the host application hears from the device. Every operation does
// nothing unless overridden. Called on the host executor, or at once on the
// receiving thread when the host calls its application directly;
// system_command_reply_with_log always comes at once.
namespace vq::odr::protocol::pmx {

struct device_info {
    semver::version protocol_version;
    std::uint64_t total_asset_space = 0;
    std::string os_version;
    std::string firmware_version;
    std::string renderer_version;
    std::string hw_model;
};

class abstract_host_listener {
public:
    virtual ~abstract_host_listener() = default;

    virtual void device_connected(const device_info&) {}
    virtual void set_active_instance_client(std::optional<client_odr_client_name>) {}
    virtual void set_focus(client_odr_client_name) {}
    virtual void plugin_action(client_odr_client_name, const raw_record&) {}
    virtual void device_owned_instance_client_state(client_odr_client_name, const raw_record&) {}
    virtual void system_command_reply_with_log(system::system_command, const std::string&) {}
    virtual void crashdump(const raw_record&) {}
    virtual void data_tracking_event(const raw_record&) {}
    virtual void data_tracking_active(bool) {}
    virtual void accessibility_event(const raw_record&) {}
    virtual void midi_template_transfer_event(const raw_record&) {}
};

}  // namespace vq::odr::protocol::pmx
