#include "app/io/io_mediator.hpp"

#include "board/control/control_frames.hpp"
#include "board/intercore/stm_intercore_io.hpp"
#include "board/selftest/self_tester.hpp"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/container/small_vector.hpp>
#include <fmt/ranges.h>
#include <spdlog/spdlog.h>

#include <utility>

namespace vq::odr::renderer {
namespace {

constexpr std::uint32_t self_test_reply_command = 2;
// Room for the largest HID output report without allocating.
constexpr std::size_t hid_report_buffer_size = 256;

}  // namespace

IOMediator::IOMediator(boost::asio::io_context& eventLoop, std::shared_ptr<io_mediator_client> client)
    : eventLoop_(eventLoop), client_(std::move(client))
{
}

void IOMediator::setIntercoreIO(STMIntercoreIO* intercoreIO) { intercoreIO_ = intercoreIO; }

void IOMediator::setSelfTester(SelfTester* selfTester) { selfTester_ = selfTester; }

void IOMediator::send_universal_packet(const midi::universal_packet& packet)
{
    if (STMIntercoreIO* io = intercoreIO_) {
        boost::asio::dispatch(io->midi_context(), [io, packet] { io->send_universal_packet(packet); });
    }
}

void IOMediator::send_universal_packets(std::span<const midi::universal_packet> packets)
{
    if (STMIntercoreIO* io = intercoreIO_) {
        boost::asio::dispatch(io->midi_context(), [io, copy = std::vector(packets.begin(), packets.end())] {
            io->send_universal_packets(copy);
        });
    }
}

void IOMediator::send_sysex7(std::uint8_t group, midi::sysex7&& message)
{
    if (STMIntercoreIO* io = intercoreIO_) {
        boost::asio::dispatch(io->midi_context(),
                              [io, group, message = std::move(message)] { io->send_sysex7(group, message); });
    }
}

void IOMediator::send_sysex7(std::uint8_t group, const midi::sysex7& message)
{
    send_sysex7(group, midi::sysex7(message));
}

void IOMediator::handleIntercoreUniversalPacket(const midi::universal_packet& packet)
{
    client_->handleMIDIPacket(packet);
}

void IOMediator::handleIntercoreSysex7(std::uint8_t group, midi::sysex7&& message)
{
    client_->handleMIDISysex7(group, std::move(message));
}

void IOMediator::handleSelfTestReply(const std::byte* data, std::size_t size)
{
    const std::span frame(data, size);
    if (size < control_frame_header_size || size > control_frame_max_size) {
        spdlog::warn("IOMediator::handleSelfTestReply: control frame of {} bytes dropped", size);
        return;
    }
    if (control_frame_command(frame) == self_test_reply_command) {
        if (SelfTester* tester = selfTester_) {
            tester->handleIntercoreSelfTestReply(frame);
        }
        return;
    }
    boost::asio::post(eventLoop_, [client = client_, copy = std::vector(frame.begin(), frame.end())] {
        client->dispatchIntercoreCommand(copy);
    });
}

void IOMediator::sendIntercoreCommand(std::span<const std::byte> frame)
{
    if (STMIntercoreIO* io = intercoreIO_) {
        io->write(frame);
    }
}

void IOMediator::withIntercoreCommandSender(std::function<void(const intercore_command_writer&)> job)
{
    if (STMIntercoreIO* io = intercoreIO_) {
        boost::asio::dispatch(io->io_context(), [io, job = std::move(job)] {
            job([io](std::span<const std::byte> frame) { io->write(frame); });
        });
    }
}

// GCC 12 at -O3 takes the move of the small vector's inline buffer for a read
// past its 256 bytes (a known false positive inside Boost.Container).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif
void IOMediator::sendHIDReport(std::span<const std::uint8_t> report)
{
    STMIntercoreIO* io = intercoreIO_;
    if (io == nullptr) {
        return;
    }
    boost::asio::dispatch(eventLoop_, [io, copy = boost::container::small_vector<std::uint8_t, hid_report_buffer_size>(
                                               report.begin(), report.end())] {
        io->sendOutputReport(std::span(copy.data(), copy.size()));
    });
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

void IOMediator::sendHIDReport(const std::vector<std::uint8_t>& report)
{
    sendHIDReport(std::span<const std::uint8_t>(report));
}

void IOMediator::withHIDReportSender(std::function<void(const hid_report_writer&)> job)
{
    boost::asio::dispatch(eventLoop_, [this, job = std::move(job)] {
        job([this](std::span<const std::uint8_t> report) { sendHIDReport(report); });
    });
}

void IOMediator::handleDeviceEvent(const VQ::Kestrel2::DeviceEvent& event) { client_->handleDeviceEvent(event); }

void IOMediator::unhandledHIDReport(std::uint8_t report_id, std::span<const std::uint8_t> payload)
{
    spdlog::warn("unhandled HID report {:#02x}: {}", report_id, payload);
}

}  // namespace vq::odr::renderer
