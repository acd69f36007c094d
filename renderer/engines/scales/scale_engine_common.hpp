#pragma once

#include "base/midi/abstract_midi_sender.hpp"
#include "engines/scales/aftertouch_history.hpp"
#include "engines/scales/key_maps.hpp"
#include "engines/scales/scale_packet.hpp"

#include <array>
#include <cstdint>
#include <memory>

// What the scale engines share: per channel and key the notes a held key
// sounds, per note how many held keys sound it, and the note-on, note-off and
// pressure paths over that bookkeeping. A key is always released with the
// notes it played, whatever was selected since.
namespace vq::odr::renderer {

struct scale_channel_block {
    scale_channel_block() : history(keys) {}
    scale_channel_block(const scale_channel_block&) = delete;
    scale_channel_block& operator=(const scale_channel_block&) = delete;

    key_entries keys;
    std::array<std::uint8_t, 128> note_reference_counts{};
    aftertouch_history history;
};

using scale_channel_blocks = std::array<scale_channel_block, 16>;

class scale_engine_common {
public:
    // Routes note-on, note-off and polyphonic pressure of either MIDI
    // protocol; ignores the rest.
    void handle_packet(const midi::universal_packet& packet);
    void set_output_group(std::uint8_t group) { outputGroup_ = group; }

protected:
    scale_engine_common(std::shared_ptr<vq::midi_support::abstract_midi_sender> output,
                        scale_channel_blocks& channels)
        : output_(std::move(output)), channels_(channels)
    {
        keyMap_.fill(no_note);
    }
    ~scale_engine_common() = default;
    scale_engine_common(const scale_engine_common&) = delete;
    scale_engine_common& operator=(const scale_engine_common&) = delete;

    // Computes the key's notes and plays them.
    virtual void handle_note_on(const midi::universal_packet& packet, std::int8_t key) = 0;

    // Sounds the notes for the key, first releasing what the key still holds.
    void play_notes(const scale_packet::notes& notes, std::uint8_t channel, std::uint16_t velocity16,
                    std::int8_t key);
    void handle_note_off(const midi::universal_packet& packet, std::int8_t key);
    void handle_poly_pressure(const midi::universal_packet& packet, std::int8_t key);

    key_map keyMap_;

private:
    void send(const scale_packet::batch& batch);

    std::shared_ptr<vq::midi_support::abstract_midi_sender> output_;
    std::uint8_t outputGroup_ = 0;
    scale_channel_blocks& channels_;
};

}  // namespace vq::odr::renderer
