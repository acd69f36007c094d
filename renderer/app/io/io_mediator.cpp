/*
 * Moves MIDI, control frames and HID reports between the coprocessor's I/O, the Event thread and
 * the application's client. Outgoing MIDI is posted to the output queue; incoming MIDI goes to the
 * client on the calling thread and, filtered, to the event queue. Control frames and HID reports
 * are copied into fixed-size buffers that travel inside handlers dispatched to the event loop. The
 * I/O, queues and self tester are attached after construction, and while one is null, what is
 * meant for it is dropped silently.
 */
#include "app/io/io_mediator.hpp"

#include "board/control/control_frames.hpp"
#include "board/intercore/stm_intercore_io.hpp"
#include "board/selftest/self_tester.hpp"
#include "engines/queue/midi_event_queue.hpp"

#include <boost/asio/dispatch.hpp>
#include <boost/container/static_vector.hpp>
#include <spdlog/fmt/bin_to_hex.h>
#include <spdlog/spdlog.h>

#include <utility>

namespace vq::odr::renderer {
namespace {

constexpr std::uint32_t self_test_reply_command = 2;
constexpr std::size_t hex_dump_line = 32;

// The channel messages the Event thread's clients handle: note off, note on,
// control change, program change and pitch bend of MIDI 1.0 and 2.0.
bool reachesEventThread(const midi::universal_packet& packet)
{
    // The type is tested first because the status nibble has the meanings below only in channel
    // voice messages.
    const std::uint8_t type = packet.message_type();
    if (type != midi::message_type_midi1_channel_voice && type != midi::message_type_midi2_channel_voice) {
        return false;
    }
    // The mask removes the channel, so 0x93 is matched as 0x90. Pressure messages (0xA0, 0xD0)
    // fall to the default.
    switch (packet.status() & 0xF0) {
    case 0x80:
    case 0x90:
    case 0xB0:
    case 0xC0:
    case 0xE0:
        return true;
    default:
        return false;
    }
}

// Copies the report into a buffer of `Capacity` bytes (which throws when it
// does not fit) and writes it on the Event thread.
template <std::size_t Capacity>
void dispatchReport(boost::asio::io_context& eventLoop, STMIntercoreIO* io, std::span<const std::uint8_t> report)
{
    // Copied because the caller's bytes may be gone when the handler runs. This precedes the null
    // test, so an oversized report throws even with no I/O attached.
    boost::container::static_vector<std::uint8_t, Capacity> copy(report.begin(), report.end());
    if (io == nullptr) {
        return;
    }
    // The handler holds a plain pointer, so the I/O object must outlive the handlers still waiting
    // in the event loop.
    boost::asio::dispatch(eventLoop, [io, copy] { io->sendOutputReport(std::span(copy.data(), copy.size())); });
}

}  // namespace

IOMediator::IOMediator(boost::asio::io_context& eventLoop, std::shared_ptr<io_mediator_client> client)
    : eventLoop_(eventLoop), client_(std::move(client))
{
}

// Passing null detaches the I/O for later calls; handlers already dispatched keep the pointer they
// captured.
void IOMediator::setIntercoreIO(STMIntercoreIO* intercoreIO) { intercoreIO_ = intercoreIO; }

void IOMediator::setSelfTester(SelfTester* selfTester) { selfTester_ = selfTester; }

void IOMediator::setMIDIQueues(midi_event_queue* eventQueue, midi_event_queue* outputQueue)
{
    eventQueue_ = eventQueue;
    outputQueue_ = outputQueue;
}

void IOMediator::send_universal_packet(const midi::universal_packet& packet) { queueMIDIOutput(packet); }

void IOMediator::send_universal_packets(std::span<const midi::universal_packet> packets)
{
    queueMIDIOutput(packets);
}

void IOMediator::send_sysex7(std::uint8_t group, midi::sysex7&& message)
{
    // Takes the contents at once, so the caller's message is consumed even when no queue is
    // attached.
    midi::sysex7 local = std::move(message);
    queueMIDIOutput(group, std::move(local));
}

void IOMediator::send_sysex7(std::uint8_t group, const midi::sysex7& message)
{
    // The explicit copy supplies the rvalue that the queue takes and leaves the caller's message
    // intact.
    queueMIDIOutput(group, midi::sysex7(message));
}

void IOMediator::queueMIDIOutput(const midi::universal_packet& packet)
{
    // Read once into a local, so the null test and the post use the same pointer.
    if (midi_event_queue* queue = outputQueue_) {
        queue->post(packet);
    }
}

void IOMediator::queueMIDIOutput(std::span<const midi::universal_packet> packets)
{
    if (midi_event_queue* queue = outputQueue_) {
        queue->post_packets(packets);
    }
}

void IOMediator::queueMIDIOutput(std::uint8_t group, midi::sysex7&& message)
{
    if (midi_event_queue* queue = outputQueue_) {
        queue->post_sysex(group, std::move(message));
    }
}

void IOMediator::handleIntercoreUniversalPacket(const midi::universal_packet& packet)
{
    client_->handleMIDIPacket(packet);
    // The client has already seen every packet; the filter applies to the event queue alone.
    if (midi_event_queue* queue = eventQueue_; queue != nullptr && reachesEventThread(packet)) {
        queue->post(packet);
    }
}

void IOMediator::handleIntercoreSysex7(std::uint8_t group, midi::sysex7&& message)
{
    midi::sysex7 local = std::move(message);
    // The client must come first, because the post below moves the message away. Only group 1 is
    // queued.
    client_->handleMIDISysex7(group, local);
    if (midi_event_queue* queue = eventQueue_; queue != nullptr && group == 1) {
        queue->post_sysex(group, std::move(local));
    }
}

void IOMediator::handleSelfTestReply(const std::byte* data, std::size_t size)
{
    const std::span frame(data, size);
    // The size is tested before the command is read. A self-test reply is handled on the calling
    // thread and goes no further, even when no tester is attached.
    if (size >= control_frame_header_size && control_frame_command(frame) == self_test_reply_command) {
        if (SelfTester* tester = selfTester_) {
            tester->handleIntercoreSelfTestReply(frame);
        }
        return;
    }
    // Dropped here rather than thrown into the control channel's read loop.
    if (size < control_frame_header_size || size > largest_control_frame) {
        spdlog::warn("IOMediator::handleSelfTestReply: control frame of {} bytes dropped", size);
        return;
    }
    // The handler owns a copy of the frame and a share of the client, so neither depends on the
    // caller or on this mediator when it runs. The size check above ensures that the copy fits.
    boost::asio::dispatch(
        eventLoop_, [client = client_, copy = boost::container::static_vector<std::byte, largest_control_frame>(
                                           frame.begin(), frame.end())] {
            client->dispatchIntercoreCommand(std::span(copy.data(), copy.size()));
        });
}

void IOMediator::sendIntercoreCommand(std::span<const std::byte> frame)
{
    // Writes on the calling thread, with no hop; withIntercoreCommandSender is the way onto the
    // I/O's own context.
    if (STMIntercoreIO* io = intercoreIO_) {
        io->write(frame);
    }
}

void IOMediator::withIntercoreCommandSender(std::function<void(const intercore_command_writer&)> job)
{
    // With no I/O attached the job is not run at all, so callers cannot count on its side effects.
    if (STMIntercoreIO* io = intercoreIO_) {
        boost::asio::dispatch(io->io_context(), [io, job = std::move(job)] {
            job([io](std::span<const std::byte> frame) { io->write(frame); });
        });
    }
}

void IOMediator::sendHIDReport(std::span<const std::uint8_t> report)
{
    STMIntercoreIO* io = intercoreIO_;
    // The buffer is stored inside the handler, so the smallest of three sizes is picked: 8 bytes
    // use the first, 9 the second and 65 the largest.
    if (report.size() <= 8) {
        dispatchReport<8>(eventLoop_, io, report);
    } else if (report.size() <= 64) {
        dispatchReport<64>(eventLoop_, io, report);
    } else {
        dispatchReport<largest_hid_report>(eventLoop_, io, report);
    }
}

void IOMediator::sendHIDReport(const std::vector<std::uint8_t>& report)
{
    sendHIDReport(std::span<const std::uint8_t>(report));
}

void IOMediator::withHIDReportSender(std::function<void(const hid_report_writer&)> job)
{
    // Unlike the command sender, this runs the job even without an I/O. Inside it each report is
    // dispatched from the event loop's own thread and so is sent immediately, in the job's order.
    // The mediator must outlive the handler, which captures `this`.
    boost::asio::dispatch(eventLoop_, [this, job = std::move(job)] {
        job([this](std::span<const std::uint8_t> report) { sendHIDReport(report); });
    });
}

void IOMediator::handleDeviceEvent(const VQ::Kestrel2::DeviceEvent& event)
{
    boost::asio::dispatch(eventLoop_, [client = client_, event] { client->handleDeviceEvent(event); });
}

void IOMediator::unhandledHIDReport(std::uint8_t report_id, std::span<const std::uint8_t> payload)
{
    spdlog::warn("unhandled HID report {:#02x}: {}", report_id,
                 spdlog::to_hex(payload.begin(), payload.end(), hex_dump_line));
}

// Called on the Event thread, dispatch may run the job before returning, so a caller must not hold
// a lock that the job needs.
void IOMediator::dispatchOnEventThread(std::function<void()> job) { boost::asio::dispatch(eventLoop_, std::move(job)); }

void IOMediator::dispatchOnMainThread(vq::nonnull_function<void()> job) { client_->dispatchOnMainThread(std::move(job)); }

}  // namespace vq::odr::renderer
