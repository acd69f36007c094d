#pragma once

#include "base/asio/worker_thread.hpp"
#include "base/thread/manual_reset_event.hpp"
#include "board/control/intercore_command_bus.hpp"
#include "board/control/intercore_control_channel.hpp"
#include "board/factory/factory_data.hpp"
#include "board/firmware/abstract_firmware_controller.hpp"
#include "board/hid/intercore_hid.hpp"
#include "board/io/abstract_io_mediator.hpp"
#include "board/midi/intercore_midi_io.hpp"

#include <boost/asio/io_context.hpp>

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <stop_token>

// The renderer's link to the coprocessor for everything but host data: the
// MIDI, HID and control channels, the IntercoreIO and MIDI threads, and the
// coprocessor's start-up.
//
//   thread       SCHED_RR  work
//   IntercoreIO  40        control-channel reads and the mediator's handling
//                          of control frames, the start-up job, self-test
//                          stages, the host link (built on io_context())
//   MIDI         50        MIDI-channel reads and the mediator's MIDI input,
//                          outgoing MIDI
//   Event        30        HID reads, report handling and output reports
//                          (the application's thread)
//
// Start-up: openChannels, then start with the factory block, a fresh gate and
// the USB MIDI 2.0 setting. The start-up job on the IntercoreIO thread sends
// the version, the persistent data, the input-report request and the
// control-group configuration, then waits for the gate; only then does the
// MIDI thread start. So nothing the coprocessor sends on the control or MIDI
// channel is handled before the gate is set, while HID input flows from
// openChannels on.
namespace vq::odr::renderer {

// True only on that thread, once its start hook has run.
extern thread_local bool this_thread_is_intercore_io;
extern thread_local bool this_thread_is_midi;

class io_thread final : public vq::asio::worker_thread {
public:
    static constexpr int priority = 40;

protected:
    void on_thread_start() override;
};

class midi_thread final : public vq::asio::worker_thread {
public:
    static constexpr int priority = 50;

    midi_thread() : worker_thread(vq::asio::unsafe_io) {}

protected:
    void on_thread_start() override;
};

class STMIntercoreIO final : public STMIntercoreCommandBus {
public:
    // Starts no thread and opens no channel.
    STMIntercoreIO(std::shared_ptr<AbstractIOMediator> mediator,
                   std::shared_ptr<AbstractFirmwareController> firmwareController,
                   boost::asio::io_context& eventLoop);
    // Stops and joins both threads (again), then closes the channels.
    ~STMIntercoreIO() override;

    STMIntercoreIO(const STMIntercoreIO&) = delete;
    STMIntercoreIO& operator=(const STMIntercoreIO&) = delete;

    boost::asio::io_context& io_context() { return ioThread_.context(); }
    boost::asio::io_context& midi_context() { return midiThread_.context(); }

    // Opens the MIDI, HID and control channels (blocking while each waits for
    // its devices) and queues their first reads. Called once.
    void openChannels();

    // Starts the IntercoreIO thread and its start-up job. Called once, after
    // openChannels and never on the IntercoreIO thread.
    void start(vq::stm32mp1::factory_data image, std::shared_ptr<manual_reset_event> gate, bool usbMidi2Enabled);

    // Stop that thread's loop and join it. A start-up job still waiting for
    // the gate gives up, and the MIDI thread is then never started.
    void stopIOThread();
    void stopMIDIThread();

    // Outgoing MIDI; on the MIDI thread.
    void send_universal_packet(const midi::universal_packet& packet);
    void send_universal_packets(std::span<const midi::universal_packet> packets);
    void send_sysex7(std::uint8_t group, const midi::sysex7& message);

    // One HID output report, id first; on the Event thread.
    void sendOutputReport(std::span<const std::uint8_t> report);

    // One whole control frame, on the calling thread.
    void write(std::span<const std::byte> frame) override;

private:
    void runStartupJob(const vq::stm32mp1::factory_data& image, std::shared_ptr<manual_reset_event> gate,
                       bool usbMidi2Enabled);

    std::shared_ptr<AbstractIOMediator> mediator_;
    std::shared_ptr<AbstractFirmwareController> firmwareController_;
    io_thread ioThread_;
    midi_thread midiThread_;
    intercore_midi_io midi_;
    vq::stm32mp1::pmx_mk3::intercore_hid hid_;
    intercore_control_channel control_;

    // Ends a start-up job's wait for the gate at shutdown.
    std::stop_source stopping_;
    // Orders the start of the MIDI thread by the job against its stop.
    std::mutex midiThreadMutex_;
    bool midiThreadStopped_ = false;
};

}  // namespace vq::odr::renderer
