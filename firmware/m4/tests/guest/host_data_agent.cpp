// In the guest: the computer's agent on the keyboard's host-data interface,
// through the kernel's usbfs. It sends its handshake on Sync OUT, again
// every few seconds until the renderer's reply has come on Sync IN, and
// prints the device as the reply describes it.
//
//   vq-m4-guest-agent <vendor id> <product id>     (hexadecimal)
//
// Exit code 0 once answered, 1 when no answer came within 30 seconds or the
// interface could not be claimed, 2 on a bad command line.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include "protocol/host/host.hpp"
#include "protocol/host/testing/manual_host_executor.hpp"
#include "tests/testbed/agent_usb_pipes.hpp"

#include <libusb.h>

namespace {

using namespace std::chrono_literals;
namespace pmx = vq::odr::protocol::pmx;

constexpr auto answer_limit = 30s;
constexpr auto handshake_again_after = 3s;

class quiet_listener final : public pmx::abstract_host_listener {};

std::optional<std::uint16_t> parse_id(const char* text)
{
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 16);
    if (end == text || *end != '\0' || value > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

int talk(libusb_device_handle* handle)
{
    pmx::testing::manual_host_executor executor;
    pmx::host_options options;
    options.agent_version = "agent 7";
    pmx::host agent(executor, std::make_shared<quiet_listener>(), std::move(options));
    agent.set_message_sender(std::make_unique<m4_test::BulkSender>(handle));
    m4_test::BulkReader reader(handle, agent);
    const auto start = std::chrono::steady_clock::now();
    auto next_handshake = start;
    while (!agent.device().has_value() && reader.reading()) {
        const auto now = std::chrono::steady_clock::now();
        if (now - start > answer_limit) {
            break;
        }
        if (now >= next_handshake) {
            agent.send_handshake();
            next_handshake = now + handshake_again_after;
        }
        timeval wait{0, 10000};
        (void)libusb_handle_events_timeout_completed(nullptr, &wait, nullptr);
        executor.run_pending();
    }
    if (!agent.device().has_value()) {
        std::fprintf(stderr, "vq-m4-guest-agent: %s\n",
                     reader.reading() ? "no answer to the handshake" : "reading Sync IN failed");
        return 1;
    }
    const auto& device = *agent.device();
    std::printf("device: protocol %s, renderer \"%s\", firmware %s, model %s\n",
                device.protocol_version.to_string().c_str(), device.renderer_version.c_str(),
                device.firmware_version.c_str(), device.hw_model.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const auto vendor = argc == 3 ? parse_id(argv[1]) : std::nullopt;
    const auto product = argc == 3 ? parse_id(argv[2]) : std::nullopt;
    if (!vendor || !product) {
        std::fprintf(stderr, "usage: vq-m4-guest-agent <vendor id> <product id>\n");
        return 2;
    }
    if (libusb_init(nullptr) != 0) {
        std::fprintf(stderr, "vq-m4-guest-agent: libusb_init failed\n");
        return 1;
    }
    int status = 1;
    libusb_device_handle* handle = libusb_open_device_with_vid_pid(nullptr, *vendor, *product);
    if (handle == nullptr) {
        std::fprintf(stderr, "vq-m4-guest-agent: no device %04x:%04x\n", *vendor, *product);
    } else if (libusb_claim_interface(handle, m4_test::kHostDataInterface) != 0) {
        std::fprintf(stderr, "vq-m4-guest-agent: cannot claim the host-data interface\n");
    } else {
        status = talk(handle);
        libusb_release_interface(handle, m4_test::kHostDataInterface);
    }
    if (handle != nullptr) {
        libusb_close(handle);
    }
    libusb_exit(nullptr);
    return status;
}
