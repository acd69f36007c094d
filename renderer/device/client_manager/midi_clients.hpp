#pragma once

#include "base/midi/sysex7.hpp"
#include "base/midi/universal_packet.hpp"

// The clients' side of the MIDI the client manager routes from the Event
// thread's MIDI queue. Event thread.
namespace vq::odr::renderer {

// The standalone MIDI client and the Mackie Control client.
class abstract_midi_input_client {
public:
    virtual ~abstract_midi_input_client() = default;
    virtual void handle_midi_input(const midi::universal_packet& packet) = 0;
};

// The DAW control client parses the DAW's messages, including its
// system-exclusive ones.
class abstract_dawcontrol_midi_client : public abstract_midi_input_client {
public:
    virtual void handle_sysex7(const midi::sysex7& message) = 0;
};

}  // namespace vq::odr::renderer
