/*
 * Owns the three intercore channels and two of the threads that serve them, and passes outgoing
 * data straight to the channels. start queues a job that sets up the coprocessor and then blocks
 * the IntercoreIO loop on the gate before it starts the MIDI thread. A shared stop source ends
 * that wait at shutdown, and a mutex with a flag settles whether the job or the stop comes first.
 */
#include "board/intercore/stm_intercore_io.hpp"

#include "base/thread/thread.hpp"
#include "board/rpmsg/link_error_text.hpp"
#include "board/versions/version_files.hpp"
#include "board/versions/version_text.hpp"

#include <boost/asio/dispatch.hpp>
#include <spdlog/spdlog.h>

#include <string>
#include <utility>

namespace vq::odr::renderer {

using vq::stm32mp1::link_error_text;

thread_local bool this_thread_is_intercore_io = false;
thread_local bool this_thread_is_midi = false;

namespace {

// Used when the cached version is absent as well as when it is empty.
constexpr const char* missing_lumeros_version = "6.6.6";

}  // namespace

void io_thread::on_thread_start()
{
    // A refusal is only logged; the thread goes on without real-time scheduling.
    if (const auto error = vq::thread::set_round_robin_priority(priority)) {
        spdlog::warn("STMIntercoreIO: cannot acquire rt scheduling: {}", link_error_text(error));
    }
    vq::thread::set_name("IntercoreIO");
    this_thread_is_intercore_io = true;
}

void midi_thread::on_thread_start()
{
    vq::thread::set_name("MIDI");
    this_thread_is_midi = true;
    vq::thread::prefault_stack();
    if (const auto error = vq::thread::set_round_robin_priority(priority)) {
        spdlog::warn("MIDIThread: cannot acquire rt scheduling: {}", link_error_text(error));
    }
}

// Members are built in the order of their declaration, so both threads exist before the channels
// that take their contexts. The initializers read mediator_ because the parameter has been moved
// from. The cast yields null if the mediator is no device_event_handler.
STMIntercoreIO::STMIntercoreIO(std::shared_ptr<AbstractIOMediator> mediator,
                               std::shared_ptr<AbstractFirmwareController> firmwareController,
                               boost::asio::io_context& eventLoop)
    : mediator_(std::move(mediator)),
      firmwareController_(std::move(firmwareController)),
      midi_(midiThread_.context(), mediator_),
      hid_(std::dynamic_pointer_cast<vq::stm32mp1::pmx_mk3::device_event_handler>(mediator_), eventLoop),
      control_(ioThread_.context(), [mediator = mediator_](const std::byte* data, std::size_t size) {
          mediator->handleSelfTestReply(data, size);
      })
{
}

STMIntercoreIO::~STMIntercoreIO()
{
    // Both joins must come first: the channels are destroyed before the threads, and a running
    // handler would use a dead channel.
    stopIOThread();
    stopMIDIThread();
}

void STMIntercoreIO::openChannels()
{
    midi_.open();
    hid_.open();
    control_.open();
}

void STMIntercoreIO::start(vq::stm32mp1::factory_data image, std::shared_ptr<manual_reset_event> gate,
                           bool usbMidi2Enabled)
{
    ioThread_.start_thread(false);
    // Called off the IntercoreIO thread, dispatch only queues the job, so start returns without
    // waiting for the gate. The job holds its own copy of the image.
    boost::asio::dispatch(ioThread_.context(), [this, image, gate = std::move(gate), usbMidi2Enabled]() mutable {
        runStartupJob(image, std::move(gate), usbMidi2Enabled);
    });
}

void STMIntercoreIO::runStartupJob(const vq::stm32mp1::factory_data& image, std::shared_ptr<manual_reset_event> gate,
                                   bool usbMidi2Enabled)
{
    const auto& lumeros = vq::stm32mp1::cached_lumeros_version();
    const std::string version =
        vq::stm32mp1::usb_version_text(lumeros && !lumeros->empty() ? std::string_view(lumeros->data(), lumeros->size())
                                                                    : std::string_view(missing_lumeros_version));
    firmwareController_->sendVersion({version, usbMidi2Enabled});
    firmwareController_->sendPersistentData(
        std::span(reinterpret_cast<const std::uint8_t*>(image.data()), image.size()));
    firmwareController_->requestInputReports();
    firmwareController_->setControlGroupConfiguration();

    // Nothing else runs on this loop meanwhile: control input and host-link
    // work stay queued until the application has set the gate.
    if (!gate->wait(stopping_.get_token())) {
        // A stop was requested before the gate was set; returning frees the loop so that it can be
        // joined.
        return;
    }
    // Drops this job's reference to the event; it does not reset the event itself.
    gate.reset();
    // If the stop takes the lock first, the flag prevents the start; if the job does, the stop
    // finds a started thread and joins it.
    std::lock_guard lock(midiThreadMutex_);
    if (!midiThreadStopped_) {
        midiThread_.start_thread(false);
    }
}

void STMIntercoreIO::stopIOThread()
{
    // Must precede the join, which would otherwise wait for a job blocked on the gate. Requesting
    // it again has no effect.
    stopping_.request_stop();
    ioThread_.stop(true);
}

void STMIntercoreIO::stopMIDIThread()
{
    stopping_.request_stop();
    std::lock_guard lock(midiThreadMutex_);
    midiThreadStopped_ = true;
    // The lock is held during the join, so work on the MIDI thread must never take this mutex.
    midiThread_.stop(true);
}

void STMIntercoreIO::send_universal_packet(const midi::universal_packet& packet)
{
    // There is no switch of threads here; the caller must already be on the MIDI thread.
    midi_.send_universal_packet(packet);
}

void STMIntercoreIO::send_universal_packets(std::span<const midi::universal_packet> packets)
{
    midi_.send_universal_packets(packets);
}

void STMIntercoreIO::send_sysex7(std::uint8_t group, const midi::sysex7& message)
{
    midi_.send_sysex7(group, message);
}

void STMIntercoreIO::sendOutputReport(std::span<const std::uint8_t> report)
{
    hid_.sendOutputReport(report);
}

void STMIntercoreIO::write(std::span<const std::byte> frame)
{
    // Bypasses the loop's queue, so frames can leave even while the start-up job blocks it.
    control_.write(frame);
}

}  // namespace vq::odr::renderer
