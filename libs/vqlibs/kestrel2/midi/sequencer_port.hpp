#pragma once

#include <alsa/asoundlib.h>

#include <string>

namespace VQ::Kestrel2 {

// One port of the MIDI back end, as the ALSA MIDI ports use it. Two sides:
// AlsaSequencerPort on the ALSA sequencer, LoopbackSequencerPort in memory
// (for machines without a sequencer device, and for tests).
class SequencerPort {
public:
    virtual ~SequencerPort() = default;

    virtual bool isOpen() const = 0;
    virtual void close() = 0;
    // Connects the port to a peer port ("client:port" or a client name);
    // throws std::runtime_error with the reason when that fails.
    virtual void connect(const std::string& peer) = 0;
    // Sends one event to the port's subscribers; false when that failed.
    virtual bool output(snd_seq_event_t& event) = 0;
    // Waits up to `timeoutMs` for one event. The event's external data stay
    // valid until the next call. False on a time-out or a closed port.
    virtual bool input(snd_seq_event_t& event, int timeoutMs) = 0;
};

}  // namespace VQ::Kestrel2
