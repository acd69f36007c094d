#pragma once

#include "base/midi/abstract_midi_sender.hpp"
#include "base/midi/sysex7.hpp"
#include "base/midi/universal_packet.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace vq::odr::renderer {

// The application's one path to and from the coprocessor. Every part that
// sends MIDI can be given the mediator as its MIDI sender; control frames and
// HID output reports leave through the operations below. Input from the
// coprocessor's channels arrives through the handle operations, each on the
// thread that reads its channel.
class AbstractIOMediator : public vq::midi_support::abstract_midi_sender {
public:
    // Writes one whole control frame; valid only during the call it is given to.
    using intercore_command_writer = std::function<void(std::span<const std::byte> frame)>;
    // Sends one whole HID output report, id first; valid only during the call
    // it is given to.
    using hid_report_writer = std::function<void(std::span<const std::uint8_t> report)>;

    // A packet from the coprocessor that is not part of an assembled SysEx7
    // message; valid only during the call. MIDI thread.
    virtual void handleIntercoreUniversalPacket(const midi::universal_packet& packet) = 0;
    // A system-exclusive message assembled from the SysEx7 packets of `group`
    // (0 or 1). MIDI thread.
    virtual void handleIntercoreSysex7(std::uint8_t group, midi::sysex7&& message) = 0;
    // Every whole control frame from the coprocessor (8-byte header included,
    // at most 1024 bytes), not only self-test replies; valid only during the
    // call. IntercoreIO thread.
    virtual void handleSelfTestReply(const std::byte* data, std::size_t size) = 0;

    // Writes one control frame at once on the calling thread.
    virtual void sendIntercoreCommand(std::span<const std::byte> frame) = 0;
    // Runs `job` on the IntercoreIO thread (at once when called there) with a
    // writer of control frames.
    virtual void withIntercoreCommandSender(std::function<void(const intercore_command_writer&)> job) = 0;
    // Copies the report and writes it on the Event thread.
    virtual void sendHIDReport(std::span<const std::uint8_t> report) = 0;
    // Runs `job` on the Event thread (at once when called there) with a writer
    // of HID output reports.
    virtual void withHIDReportSender(std::function<void(const hid_report_writer&)> job) = 0;
    // Runs `job` on the Event thread: at once when called there, else queued
    // behind the jobs posted before it.
    virtual void dispatchOnEventThread(std::function<void()> job) = 0;
};

}  // namespace vq::odr::renderer
