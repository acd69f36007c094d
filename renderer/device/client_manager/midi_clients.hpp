#pragma once

#include "base/midi/sysex7.hpp"
#include "base/midi/universal_packet.hpp"

#include <concepts>
#include <memory>
#include <utility>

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

// One client seen as the client it is to the focus switcher and as the
// receiver of its MIDI.
template <class Client, class Midi>
struct midi_routed_client {
    midi_routed_client() = default;
    template <class Both>
        requires std::derived_from<Both, Client> && std::derived_from<Both, Midi>
    midi_routed_client(std::shared_ptr<Both> both) : client(both), midi(std::move(both))  // NOLINT(google-explicit-constructor)
    {
    }

    std::shared_ptr<Client> client;
    std::shared_ptr<Midi> midi;
};

}  // namespace vq::odr::renderer
