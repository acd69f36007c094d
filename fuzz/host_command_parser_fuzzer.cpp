// Feeds arbitrary bytes, cut into messages, through the agent's reader of
// what the device sends: unpacking, msgpack-rpc classification and dispatch by
// method name or by the id the agent's registry gives it, to the 14
// device-to-host methods with their argument readers (the handshake reply,
// settings, system commands, device properties, client names and the records
// passed on as they came). The registry holds the method names in an order
// the input chooses, or nothing. Bad input must be logged and dropped;
// anything that escapes, and every sanitizer report, is a finding.

#include "protocol/host/host_command_parser.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace pmx = vq::odr::protocol::pmx;

// Reads what each method hands on, so that every view into the message is
// touched while the message is alive.
class reading_handler final : public pmx::abstract_host_command_handler {
public:
    void stream_corrupted() override {}
    void handshake_reply(const pmx::handshake_reply& reply) override
    {
        touch(reply.os_version);
        touch(reply.firmware_version);
        touch(reply.renderer_version);
        touch(reply.hw_model);
        sum_ += reply.assets.size();
    }
    void agent_heartbeat_request_handshake() override {}
    void set_active_instance_client(std::optional<vq::odr::client_odr_client_name>) override {}
    void set_focus(vq::odr::client_odr_client_name) override {}
    void device_setting(vq::odr::pmx::settings::settings_model_data) override {}
    void plugin_action(vq::odr::client_odr_client_name, pmx::raw_record action) override { touch(action); }
    void client_instance_set_device_owned_instance_client_state(vq::odr::client_odr_client_name,
                                                                pmx::raw_record state) override
    {
        touch(state);
    }
    void system_command_reply_with_log(vq::odr::system::system_command, std::string log) override { touch(log); }
    void crashdump(pmx::raw_record dump) override { touch(dump); }
    void device_properties(vq::odr::protocol::device_properties properties) override { sum_ += properties.size(); }
    void data_tracking_event(pmx::raw_record event) override { touch(event); }
    void data_tracking_active(bool) override {}
    void accessibility_event(pmx::raw_record event) override { touch(event); }
    void midi_template_transfer_event(pmx::raw_record event) override { touch(event); }

private:
    void touch(std::string_view text)
    {
        for (const char c : text) {
            sum_ += static_cast<unsigned char>(c);
        }
    }
    void touch(const pmx::raw_record& record) { sum_ += record ? static_cast<std::size_t>(record->get().type) : 0; }

    std::size_t sum_ = 0;
};

constexpr std::array<const char*, 14> method_names = {
    "handshake_reply", "agent_heartbeat_request_handshake", "set_active_instance_client", "set_focus",
    "device_setting", "plugin_action", "client_instance_set_device_owned_instance_client_state",
    "system_command_reply_with_log", "crashdump", "device_properties", "data_tracking_event",
    "data_tracking_active", "accessibility_event", "midi_template_transfer_event"};

}  // namespace

// The first byte: 0 leaves the registry empty, n > 0 fills it with the method
// names rotated by n - 1. Then messages, each after its length in two bytes
// (little-endian), the last one cut short by the input's end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    auto registry = std::make_shared<vq::msgpack_support::symbol_registry>();
    if (data[0] != 0) {
        std::vector<const char*> names(method_names.begin(), method_names.end());
        std::rotate(names.begin(), names.begin() + (data[0] - 1) % names.size(), names.end());
        for (const char* name : names) {
            registry->add(vq::symbol(name));
        }
    }
    const auto parser = pmx::make_host_command_parser(registry);
    reading_handler handler;
    for (std::size_t at = 1; at < size;) {
        const std::size_t length = data[at] | std::size_t{at + 1 < size ? data[at + 1] : 0u} << 8;
        at = std::min(at + 2, size);
        const std::vector<std::byte> message(reinterpret_cast<const std::byte*>(data) + at,
                                             reinterpret_cast<const std::byte*>(data) + at + std::min(length, size - at));
        parser->parse(handler, message);
        at += message.size();
    }
    return 0;
}
