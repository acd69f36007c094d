#pragma once

#include <alsa/asoundlib.h>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace VQ::Kestrel2 {

// Turns MIDI bytes into sequencer events and back (always with a status
// byte, never running status). System-exclusive messages longer than the
// coder's buffer are sent as several events.
class MidiEventCoder {
public:
    explicit MidiEventCoder(std::size_t bufferSize = 256);
    ~MidiEventCoder();
    MidiEventCoder(const MidiEventCoder&) = delete;
    MidiEventCoder& operator=(const MidiEventCoder&) = delete;

    // Calls `sink` for every event the bytes complete; stops and returns
    // false when the sink does.
    bool encode(const std::uint8_t* bytes, std::size_t length, const std::function<bool(snd_seq_event_t&)>& sink);
    // The bytes of one event; 0 when it has none or they do not fit.
    std::size_t decode(const snd_seq_event_t& event, std::uint8_t* bytes, std::size_t capacity);

private:
    snd_midi_event_t* m_coder = nullptr;
};

}  // namespace VQ::Kestrel2
