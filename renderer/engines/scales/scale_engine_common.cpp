/*
 * Routes key packets to handlers that keep two records in step: the notes a key holds, and how
 * many holders a note has on its channel. play_notes raises the counts and stores the notes;
 * handle_note_off lowers them by the stored notes and sends a note-off once a count reaches 0.
 * Pressure on a key goes to its stored notes, with the history settling which key's value a shared
 * note follows. Both records sit in channel blocks passed in by reference, so engines given the
 * same blocks can release each other's keys.
 */
#include "engines/scales/scale_engine_common.hpp"

#include <spdlog/spdlog.h>

#include <span>

namespace vq::odr::renderer {

void scale_engine_common::handle_packet(const midi::universal_packet& packet)
{
    if (!scale_packet::is_channel_voice(packet)) {
        return;
    }
    const std::int8_t key = scale_packet::key(packet);
    switch (scale_packet::kind(packet)) {
    case scale_packet::note_on:
        // In MIDI 1.0 a note-on with velocity 0 means a release, so it must not start a chord.
        if (scale_packet::is_midi1_release(packet)) {
            handle_note_off(packet, key);
        } else {
            handle_note_on(packet, key);
        }
        break;
    case scale_packet::note_off:
        handle_note_off(packet, key);
        break;
    case scale_packet::poly_pressure:
        handle_poly_pressure(packet, key);
        break;
    default:
        break;
    }
}

void scale_engine_common::send(const scale_packet::batch& batch)
{
    output_->send_universal_packets(std::span<const midi::universal_packet>{batch.data(), batch.size()});
}

void scale_engine_common::play_notes(const scale_packet::notes& notes, std::uint8_t channel,
                                     std::uint16_t velocity16, std::int8_t key)
{
    scale_channel_block& block = channels_[channel];
    scale_packet::notes& entry = block.keys[static_cast<std::size_t>(key)];
    // A key struck again without a release gives up its old notes first. Overwriting the entry
    // alone would leave their counts raised, and those notes would never be switched off.
    if (!entry.empty()) {
        handle_note_off(scale_packet::make(outputGroup_, scale_packet::note_off, channel, key, 64), key);
    }
    // Reduces 16 bits to MIDI 1.0's 7: 65535 becomes 127 and 32768 becomes 64.
    const auto velocity = static_cast<std::uint8_t>(velocity16 >> 9);
    scale_packet::batch batch;
    for (std::int8_t note : notes) {
        std::uint8_t& count = block.note_reference_counts[static_cast<std::size_t>(note)];
        // A note that another key already sounds is ended and struck again. If keys 60 and 64 both
        // play 67, the second press sends off and on and makes the count 2; the first release then
        // sends nothing for 67, the second sends its note-off.
        if (count > 0) {
            batch.push_back(scale_packet::make(outputGroup_, scale_packet::note_off, channel, note, 64));
        }
        ++count;
        batch.push_back(scale_packet::make(outputGroup_, scale_packet::note_on, channel, note, velocity));
    }
    entry = notes;
    send(batch);
}

void scale_engine_common::handle_note_off(const midi::universal_packet& packet, std::int8_t key)
{
    const std::uint8_t channel = scale_packet::channel(packet);
    const std::uint8_t velocity = scale_packet::note_off_velocity(packet);
    scale_channel_block& block = channels_[channel];
    scale_packet::notes& entry = block.keys[static_cast<std::size_t>(key)];
    // With nothing stored for the key, the release goes out for the key's own number, without
    // mapping and without touching the counts.
    if (entry.empty()) {
        spdlog::debug("scale_engine_common: note-off without note-on for key: {}. Bypassing scale engine.", key);
        output_->send_universal_packet(
            scale_packet::make(outputGroup_, scale_packet::note_off, channel, key, velocity));
        return;
    }
    scale_packet::batch batch;
    for (std::int8_t note : entry) {
        std::uint8_t& count = block.note_reference_counts[static_cast<std::size_t>(note)];
        // The count is unsigned and would wrap to 255 if lowered from 0, so it stays as it is and
        // the note-off is still sent.
        if (count == 0) {
            spdlog::error("scale_engine_common: note_reference_count underflow for note: {}, key: {}, channel: {}",
                          note, key, channel);
            batch.push_back(scale_packet::make(outputGroup_, scale_packet::note_off, channel, note, velocity));
        } else if (--count == 0) {
            batch.push_back(scale_packet::make(outputGroup_, scale_packet::note_off, channel, note, velocity));
        }
    }
    // Cleared after the loop, which reads the stored notes. A second release of this key then
    // takes the branch for an empty entry.
    entry.clear();
    if (!batch.empty()) {
        send(batch);
    }
}

void scale_engine_common::handle_poly_pressure(const midi::universal_packet& packet, std::int8_t key)
{
    const std::uint8_t channel = scale_packet::channel(packet);
    scale_channel_block& block = channels_[channel];
    scale_packet::notes& entry = block.keys[static_cast<std::size_t>(key)];
    if (entry.empty()) {
        spdlog::debug(
            "scale_engine_common: poly-pressure without note-on for chord at key: {}. Adding note to active chords.",
            key);
        // The key now holds its own note, and the count is raised with it so that the later
        // note-off balances.
        entry.push_back(key);
        ++block.note_reference_counts[static_cast<std::size_t>(key)];
    }
    const std::uint32_t pressure = scale_packet::pressure(packet);
    aftertouch_history& history = block.history;
    // Recorded before the loop so that the lookups below take this packet into account.
    history.add(key, packet);

    scale_packet::batch batch;
    for (std::int8_t note : entry) {
        const aftertouch_history::entry* last = history.find_last(note);
        const bool self = last != nullptr && last->key == static_cast<std::uint32_t>(key);
        // A shared note follows the key that pressed it last. Pressure goes out when the history
        // counts no more than one for the note, or when this key is the latest and still presses;
        // an older key's change is held back.
        if (history.note_count(note) <= 1 || (pressure != 0 && self)) {
            batch.push_back(scale_packet::make(outputGroup_, scale_packet::poly_pressure, channel, note,
                                               static_cast<std::uint8_t>(pressure >> 25)));
        } else if (pressure == 0 && self) {
            // The latest key has let go, so the note returns to the pressure stored before it
            // instead of dropping to 0.
            if (const auto previous = history.find_previous(note)) {
                const midi::universal_packet& stored = previous->packet;
                // A MIDI 1.0 packet already stores a 7-bit value; otherwise the top 7 of the 32
                // bits are taken.
                const auto value = static_cast<std::uint8_t>(scale_packet::is_midi1(stored)
                                                                 ? scale_packet::midi1_value(stored)
                                                                 : stored.words[1] >> 25);
                batch.push_back(scale_packet::make(outputGroup_, scale_packet::poly_pressure, channel, note, value));
            }
        }
    }
    // Removed after the loop, since the comparisons above still need this key's place in the
    // history.
    if (pressure == 0) {
        history.remove(key);
    }
    if (!batch.empty()) {
        send(batch);
    }
}

}  // namespace vq::odr::renderer
