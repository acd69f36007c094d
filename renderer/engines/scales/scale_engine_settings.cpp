#include "engines/scales/scale_engine_settings.hpp"

namespace vq::odr::renderer {
namespace {

bool is_chromatic_scale(const scale_selection& scale)
{
    return scale.index() == 0 && std::get<0>(scale) == main_scale{0};
}

// The scale tables join with the scale engines; until then every scale
// keeps all twelve pitch classes.
scale_offsets offsets_of(const scale_selection&)
{
    return {};
}

}  // namespace

std::size_t scale_engine_index(const models::scale_model_data& scale)
{
    switch (scale.scale_mode) {
    case models::scale_mode::harmonizer:
        return is_chromatic_scale(scale.scale) ? 1 : 2;
    case models::scale_mode::chord_set:
        return 3;
    case models::scale_mode::scale:
        break;
    }
    return 0;
}

scale_engine_settings make_scale_engine_settings(const models::scale_model_data& scale)
{
    scale_engine_settings settings;
    settings.enabled = scale.enabled;
    const auto root = static_cast<std::int8_t>(60 + static_cast<int>(scale.root_note));
    switch (scale_engine_index(scale)) {
    case 1:
        settings.engine = chromatic_harmonizer_settings{scale.mapping_mode, root, offsets_of(scale.scale),
                                                        chord_types.at(static_cast<std::size_t>(scale.chromatic_chord)),
                                                        scale.position, scale.auto_position};
        break;
    case 2:
        settings.engine = diatonic_harmonizer_settings{scale.mapping_mode, root, offsets_of(scale.scale),
                                                       voicings.at(static_cast<std::size_t>(scale.diatonic_chord)),
                                                       scale.position, scale.auto_position};
        break;
    case 3: {
        const chord_set& set = chord_sets.at(static_cast<std::size_t>(scale.chord_set));
        settings.engine = chord_set_engine_settings{root, set.chords, set.bass, scale.position, scale.auto_position};
        break;
    }
    default:
        settings.engine = simple_scale_engine_settings{scale.mapping_mode, root, offsets_of(scale.scale)};
        break;
    }
    return settings;
}

}  // namespace vq::odr::renderer
