#pragma once

#include "base/midi/sysex7.hpp"
#include "base/midi/universal_packet.hpp"
#include "kestrel2/hid/device_event.hpp"

#include <cstddef>
#include <cstdint>
#include <span>

namespace vq::odr::renderer {

// Where the I/O mediator hands the coprocessor's input that the application
// acts on: the MIDI engine and MIDI event queue, the dispatch of control
// commands, the device application's event handling.
class io_mediator_client {
public:
    virtual ~io_mediator_client() = default;

    // MIDI thread; the packet is valid only during the call.
    virtual void handleMIDIPacket(const midi::universal_packet& packet) = 0;
    // MIDI thread; `group` is 0 or 1.
    virtual void handleMIDISysex7(std::uint8_t group, midi::sysex7&& message) = 0;
    // Event thread: a whole control frame other than a self-test reply;
    // valid only during the call.
    virtual void dispatchIntercoreCommand(std::span<const std::byte> frame) = 0;
    // Event thread.
    virtual void handleDeviceEvent(const VQ::Kestrel2::DeviceEvent& event) = 0;
};

}  // namespace vq::odr::renderer
