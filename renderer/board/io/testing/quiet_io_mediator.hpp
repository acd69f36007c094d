#pragma once

#include "board/io/abstract_io_mediator.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

// An I/O mediator that takes everything and does nothing with it, and runs
// the Event-thread jobs at once on the calling thread; test doubles and fuzz
// targets override the operations they watch.
namespace vq::odr::renderer::testing {

class quiet_io_mediator : public AbstractIOMediator {
public:
    void handleIntercoreUniversalPacket(const midi::universal_packet&) override {}
    void handleIntercoreSysex7(std::uint8_t, midi::sysex7&&) override {}
    void handleSelfTestReply(const std::byte*, std::size_t) override {}
    void sendIntercoreCommand(std::span<const std::byte>) override {}
    void withIntercoreCommandSender(std::function<void(const intercore_command_writer&)>) override {}
    void sendHIDReport(std::span<const std::uint8_t>) override {}
    void withHIDReportSender(std::function<void(const hid_report_writer&)>) override {}
    void send_universal_packet(const midi::universal_packet&) override {}
    void send_universal_packets(std::span<const midi::universal_packet>) override {}
    void send_sysex7(std::uint8_t, midi::sysex7&&) override {}
    void send_sysex7(std::uint8_t, const midi::sysex7&) override {}
    void dispatchOnEventThread(std::function<void()> job) override { job(); }
};

}  // namespace vq::odr::renderer::testing
