/*
 * Wraps one ALSA event coder that keeps a partly received message between calls, so the bytes of
 * one message may be split over several encode calls.
 */
#include "kestrel2/midi/midi_event_coder.hpp"

#include <new>

namespace VQ::Kestrel2 {

MidiEventCoder::MidiEventCoder(std::size_t bufferSize)
{
    if (snd_midi_event_new(bufferSize, &m_coder) < 0)
        throw std::bad_alloc();
    snd_midi_event_no_status(m_coder, 1);
}

MidiEventCoder::~MidiEventCoder()
{
    snd_midi_event_free(m_coder);
}

bool MidiEventCoder::encode(const std::uint8_t* bytes, std::size_t length,
                            const std::function<bool(snd_seq_event_t&)>& sink)
{
    // The coder returns 1 only for the byte that completes an event: 90 3C 7F reaches the sink
    // once, at 7F.
    for (std::size_t i = 0; i < length; ++i) {
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        if (snd_midi_event_encode_byte(m_coder, bytes[i], &event) == 1 && event.type != SND_SEQ_EVENT_NONE
            && !sink(event))
            return false;
    }
    return true;
}

std::size_t MidiEventCoder::decode(const snd_seq_event_t& event, std::uint8_t* bytes, std::size_t capacity)
{
    const long count = snd_midi_event_decode(m_coder, bytes, static_cast<long>(capacity), &event);
    // ALSA reports failure as a negative count, which must not turn into a huge unsigned size.
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}

}  // namespace VQ::Kestrel2
