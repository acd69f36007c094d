#pragma once

#include "base/midi/sysex7.hpp"
#include "base/midi/universal_packet.hpp"
#include "base/util/nonnull_function.hpp"
#include "kestrel2/hid/device_event.hpp"

#include <cstddef>
#include <cstdint>
#include <span>

namespace vq::odr::renderer {

// What the I/O mediator reaches of the application: the MIDI engine's input,
// the handling of control commands, the device application's event handling
// and the main-thread queue.
class io_mediator_client {
public:
    virtual ~io_mediator_client() = default;

    // The MIDI engine's input: every packet from the coprocessor, before the
    // mediator queues anything. MIDI thread; valid only during the call.
    virtual void handleMIDIPacket(const midi::universal_packet& packet) = 0;
    // Every system-exclusive message, read without being taken; `group` is
    // 0 or 1. MIDI thread.
    virtual void handleMIDISysex7(std::uint8_t group, const midi::sysex7& message) = 0;
    // Event thread: a whole control frame other than a self-test reply;
    // valid only during the call.
    virtual void dispatchIntercoreCommand(std::span<const std::byte> frame) = 0;
    // Event thread.
    virtual void handleDeviceEvent(const VQ::Kestrel2::DeviceEvent& event) = 0;
    // Queues the job for the GUI thread's next flush. Any thread.
    virtual void dispatchOnMainThread(vq::nonnull_function<void()> job) = 0;
};

}  // namespace vq::odr::renderer
