#pragma once

#include "app/core/abstract_application_io_mediator.hpp"
#include "app/io/io_mediator_client.hpp"
#include "base/util/nonnull_function.hpp"
#include "board/hid/hid_seams.hpp"

#include <boost/asio/io_context.hpp>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>

namespace vq::odr::renderer {

class STMIntercoreIO;
class SelfTester;
class midi_event_queue;

// The application's I/O mediator: moves each item from the coprocessor to
// the thread of its consumer, and the application's output to the thread its
// channel is written from. It keeps no state of its own besides the links
// below and takes no lock.
//
// Input:
// - MIDI (MIDI thread): every packet and system-exclusive message goes to
//   the MIDI engine first; then note off, note on, control change, program
//   change and pitch bend (MIDI 1.0 and 2.0 channel voice) and the
//   system-exclusive messages of group 1 go on to the event-side MIDI queue.
// - Control frames (IntercoreIO thread): self-test replies (command 2) go to
//   the self tester at once; every other frame of at most 496 bytes is copied
//   and handed to the client on the Event thread.
// - Device events go to the client on the Event thread; unhandled HID
//   reports are logged.
// Output: MIDI through the MIDI output queue (the mediator's MIDI sender
// operations belong to the Event thread's parts: one producer); HID output
// reports of up to 1024 bytes on the Event thread; control frames on the
// calling thread or, with withIntercoreCommandSender, on the IntercoreIO
// thread.
class IOMediator final : public AbstractApplicationIOMediator,
                         public vq::stm32mp1::pmx_mk3::device_event_handler,
                         public vq::stm32mp1::pmx_mk3::hid_report_sender {
public:
    // The fixed buffers in which reports and control frames cross threads.
    static constexpr std::size_t largest_hid_report = 1024;
    static constexpr std::size_t largest_control_frame = 496;

    IOMediator(boost::asio::io_context& eventLoop, std::shared_ptr<io_mediator_client> client);

    // The application connects the intercore I/O, the self tester and the
    // MIDI queues once they are built, and disconnects them (nullptr) before
    // they go away. What would go to a part not connected is dropped.
    void setIntercoreIO(STMIntercoreIO* intercoreIO);
    void setSelfTester(SelfTester* selfTester);
    void setMIDIQueues(midi_event_queue* eventQueue, midi_event_queue* outputQueue);

    // vq::midi_support::abstract_midi_sender: queued for the MIDI thread.
    void send_universal_packet(const midi::universal_packet& packet) override;
    void send_universal_packets(std::span<const midi::universal_packet> packets) override;
    void send_sysex7(std::uint8_t group, midi::sysex7&& message) override;
    void send_sysex7(std::uint8_t group, const midi::sysex7& message) override;

    // Post to the MIDI output queue; one producer thread at a time.
    void queueMIDIOutput(const midi::universal_packet& packet);
    void queueMIDIOutput(std::span<const midi::universal_packet> packets);
    void queueMIDIOutput(std::uint8_t group, midi::sysex7&& message);

    // AbstractIOMediator
    void handleIntercoreUniversalPacket(const midi::universal_packet& packet) override;
    void handleIntercoreSysex7(std::uint8_t group, midi::sysex7&& message) override;
    void handleSelfTestReply(const std::byte* data, std::size_t size) override;
    void sendIntercoreCommand(std::span<const std::byte> frame) override;
    void withIntercoreCommandSender(std::function<void(const intercore_command_writer&)> job) override;
    // Throws std::bad_alloc (from the buffer) for a report of more than 1024
    // bytes, and then sends nothing.
    void sendHIDReport(std::span<const std::uint8_t> report) override;
    void withHIDReportSender(std::function<void(const hid_report_writer&)> job) override;

    // hid_report_sender
    void sendHIDReport(const std::vector<std::uint8_t>& report) override;

    // device_event_handler
    void handleDeviceEvent(const VQ::Kestrel2::DeviceEvent& event) override;
    void unhandledHIDReport(std::uint8_t report_id, std::span<const std::uint8_t> payload) override;

    // Runs the job on the Event thread: at once when called there, else queued.
    void dispatchOnEventThread(std::function<void()> job) override;
    boost::asio::io_context& eventContext() { return eventLoop_; }
    // AbstractApplicationIOMediator
    void dispatchOnMainThread(vq::nonnull_function<void()> job) override;

private:
    boost::asio::io_context& eventLoop_;
    const std::shared_ptr<io_mediator_client> client_;
    std::atomic<STMIntercoreIO*> intercoreIO_{nullptr};
    std::atomic<SelfTester*> selfTester_{nullptr};
    std::atomic<midi_event_queue*> eventQueue_{nullptr};
    std::atomic<midi_event_queue*> outputQueue_{nullptr};
};

}  // namespace vq::odr::renderer
