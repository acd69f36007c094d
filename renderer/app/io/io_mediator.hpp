#pragma once

#include "app/io/abstract_io_mediator.hpp"
#include "app/io/io_mediator_client.hpp"
#include "board/hid/hid_seams.hpp"

#include <boost/asio/io_context.hpp>

#include <atomic>
#include <memory>

namespace vq::odr::renderer {

class STMIntercoreIO;
class SelfTester;

// The application's I/O mediator: routes the coprocessor's input to the
// self tester and the application, and its output to the intercore I/O on
// the thread each channel is written from.
//
// Input: MIDI goes to the client on the MIDI thread; control frames arrive
// on the IntercoreIO thread, where self-test replies (command 2) go to the
// self tester at once and every other frame is copied and dispatched by the
// client on the Event thread; device events go to the client on the Event
// thread; unhandled HID reports are logged.
// Output: control frames are written on the calling thread or, with
// withIntercoreCommandSender, on the IntercoreIO thread; HID output reports
// on the Event thread; MIDI on the MIDI thread.
class IOMediator final : public AbstractIOMediator,
                         public vq::stm32mp1::pmx_mk3::device_event_handler,
                         public vq::stm32mp1::pmx_mk3::hid_report_sender {
public:
    IOMediator(boost::asio::io_context& eventLoop, std::shared_ptr<io_mediator_client> client);

    // The application connects the intercore I/O and the self tester once
    // they are built, and disconnects them (nullptr) before they go away.
    // Output before the intercore I/O is connected is dropped.
    void setIntercoreIO(STMIntercoreIO* intercoreIO);
    void setSelfTester(SelfTester* selfTester);

    // vq::midi_support::abstract_midi_sender
    void send_universal_packet(const midi::universal_packet& packet) override;
    void send_universal_packets(std::span<const midi::universal_packet> packets) override;
    void send_sysex7(std::uint8_t group, midi::sysex7&& message) override;
    void send_sysex7(std::uint8_t group, const midi::sysex7& message) override;

    // AbstractIOMediator
    void handleIntercoreUniversalPacket(const midi::universal_packet& packet) override;
    void handleIntercoreSysex7(std::uint8_t group, midi::sysex7&& message) override;
    void handleSelfTestReply(const std::byte* data, std::size_t size) override;
    void sendIntercoreCommand(std::span<const std::byte> frame) override;
    void withIntercoreCommandSender(std::function<void(const intercore_command_writer&)> job) override;
    void sendHIDReport(std::span<const std::uint8_t> report) override;
    void withHIDReportSender(std::function<void(const hid_report_writer&)> job) override;

    // hid_report_sender
    void sendHIDReport(const std::vector<std::uint8_t>& report) override;

    // device_event_handler
    void handleDeviceEvent(const VQ::Kestrel2::DeviceEvent& event) override;
    void unhandledHIDReport(std::uint8_t report_id, std::span<const std::uint8_t> payload) override;

private:
    boost::asio::io_context& eventLoop_;
    const std::shared_ptr<io_mediator_client> client_;
    std::atomic<STMIntercoreIO*> intercoreIO_{nullptr};
    std::atomic<SelfTester*> selfTester_{nullptr};
};

}  // namespace vq::odr::renderer
