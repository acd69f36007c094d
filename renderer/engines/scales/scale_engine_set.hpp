#pragma once

#include "base/midi/abstract_midi_sender.hpp"
#include "base/midi/universal_packet.hpp"
#include "engines/scales/scale_engine_settings.hpp"

#include <cstdint>
#include <memory>

// The four scale engines on the MIDI thread, of which the settings select
// one; all send to one output. The engines' key mappings join with their
// tables.
namespace vq::odr::renderer {

class scale_engine_set {
public:
    explicit scale_engine_set(std::shared_ptr<vq::midi_support::abstract_midi_sender> output)
        : output_(std::move(output))
    {
    }

    void apply_settings(const scale_engine_settings& settings) { settings_ = settings; }
    bool is_active() const { return settings_.enabled; }
    const scale_engine_settings& settings() const { return settings_; }
    void set_output_group(std::uint8_t group) { outputGroup_ = group; }
    std::uint8_t output_group() const { return outputGroup_; }

    void handle_packet(const midi::universal_packet&) {}

private:
    std::shared_ptr<vq::midi_support::abstract_midi_sender> output_;
    scale_engine_settings settings_;
    std::uint8_t outputGroup_ = 0;
};

}  // namespace vq::odr::renderer
