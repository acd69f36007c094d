#pragma once

#include "base/midi/universal_packet.hpp"
#include "engines/arpeggiator/arpeggiator_settings.hpp"
#include "engines/arpeggiator/channel_note_table.hpp"

#include <cstdint>
#include <memory>
#include <span>

// The arpeggiator on the MIDI thread. It sees every note of the input group,
// enabled or not, and keeps its table of held notes current; its playing on
// the MIDI clock joins with the clock.
namespace vq::odr::renderer {

class arpeggiator_engine {
public:
    void process(const midi::universal_packet& packet);
    void process_packets(std::span<const midi::universal_packet> packets);

    void update_settings(const arpeggiator_settings& settings) { settings_ = settings; }
    bool is_enabled() const { return settings_.enabled; }
    const arpeggiator_settings& settings() const { return settings_; }
    void set_output_group(std::uint8_t group) { outputGroup_ = group; }
    std::uint8_t output_group() const { return outputGroup_; }

    // Lets go of every held note on all channels and switches off.
    void reset();

    const held_note_tables& held_notes() const { return *heldNotes_; }

private:
    arpeggiator_settings settings_;
    // Shared with the note generators, which only read it.
    std::shared_ptr<held_note_tables> heldNotes_ = std::make_shared<held_note_tables>();
    std::uint8_t outputGroup_ = 0;
};

}  // namespace vq::odr::renderer
