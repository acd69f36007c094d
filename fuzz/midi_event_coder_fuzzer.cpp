// Feeds MIDI bytes through the ALSA MIDI event coder of the device access
// library and decodes what comes out, and decodes sequencer events made from
// the input (a variable-length event's data is the input's, of the length it
// claims), each into a buffer of the input's size. A decode must fit its
// buffer; every sanitizer report is a finding.

#include "kestrel2/midi/midi_event_coder.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void check(bool holds)
{
    if (!holds)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    VQ::Kestrel2::MidiEventCoder encoder(input.ConsumeIntegralInRange<std::size_t>(1, 512));
    const std::size_t capacity = input.ConsumeIntegralInRange<std::size_t>(0, 300);
    std::vector<std::uint8_t> decoded(capacity);

    const auto midi = input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(0, 2048));
    VQ::Kestrel2::MidiEventCoder decoder;
    encoder.encode(midi.data(), midi.size(), [&](snd_seq_event_t& event) {
        check(decoder.decode(event, decoded.data(), capacity) <= capacity);
        return input.ConsumeBool();
    });

    while (input.remaining_bytes() > 0) {
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        event.type = input.ConsumeIntegral<snd_seq_event_type_t>();
        const auto fields = input.ConsumeBytes<std::uint8_t>(sizeof event.data);
        std::copy(fields.begin(), fields.end(), reinterpret_cast<std::uint8_t*>(&event.data));
        std::vector<std::uint8_t> variable;
        if (input.ConsumeBool()) {
            variable = input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(0, 600));
            snd_seq_ev_set_variable(&event, variable.size(), variable.data());
        }
        check(decoder.decode(event, decoded.data(), capacity) <= capacity);
    }
    return 0;
}
