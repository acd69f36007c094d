#pragma once

#include "engines/scales/scale_engine_common.hpp"
#include "engines/scales/scale_engine_settings.hpp"

// Plays one note per key: the note the key map of the chosen scale and
// mapping mode gives it.
namespace vq::odr::renderer {

class simple_scale_engine final : scale_engine_common {
public:
    simple_scale_engine(std::shared_ptr<vq::midi_support::abstract_midi_sender> output,
                        scale_channel_blocks& channels)
        : scale_engine_common(std::move(output), channels)
    {
    }

    using scale_engine_common::handle_packet;
    using scale_engine_common::set_output_group;

    void apply_settings(const simple_scale_engine_settings& settings);

private:
    void handle_note_on(const midi::universal_packet& packet, std::int8_t key) override;
};

}  // namespace vq::odr::renderer
