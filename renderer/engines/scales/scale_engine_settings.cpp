/*
 * Translates the scale part of the model into the record for one engine, looking up its tables so
 * that the engine needs no lookup of its own. scale_engine_index picks the engine, and
 * make_scale_engine_settings fills the alternative with the same index. A lookup that fails gives
 * no record at all, never a partly filled one.
 */
#include "engines/scales/scale_engine_settings.hpp"

#include <spdlog/spdlog.h>

#include <string_view>

namespace vq::odr::renderer {
namespace {

bool is_chromatic_scale(const scale_selection& scale)
{
    // The index test has to come first, because std::get throws when the variant holds another
    // alternative.
    return scale.index() == 0 && std::get<0>(scale) == main_scale{0};
}

// The table's row for the value, or null with a warning.
template <class Table, class Value>
const typename Table::value_type* row_of(const Table& table, Value value, std::string_view what)
{
    // A negative value turns into a huge unsigned index, so the one upper bound catches both ends.
    // The result points into the table itself.
    const auto index = static_cast<std::size_t>(value);
    if (index >= table.size()) {
        spdlog::warn("make_scale_engine_settings: {} {} does not exist, settings refused", what, index);
        return nullptr;
    }
    return &table[index];
}

}  // namespace

std::size_t scale_engine_index(const models::scale_model_data& scale)
{
    switch (scale.scale_mode) {
    case models::scale_mode::harmonizer:
        // The harmonizer mode covers two engines, and the chosen scale decides between them.
        return is_chromatic_scale(scale.scale) ? 1 : 2;
    case models::scale_mode::chord_set:
        return 3;
    case models::scale_mode::scale:
        break;
    }
    // Reached for the plain scale mode and for a value outside the enum.
    return 0;
}

std::optional<scale_engine_settings> make_scale_engine_settings(const models::scale_model_data& scale)
{
    scale_engine_settings settings;
    settings.enabled = scale.enabled;
    // Places the root in the octave from middle C: root note 9 becomes 69.
    const auto root = static_cast<std::int8_t>(60 + static_cast<int>(scale.root_note));
    const std::size_t engine = scale_engine_index(scale);
    const scale_offset_table* offsets = scale_offsets(scale.scale);
    // The chord set engine takes no offsets, so a missing scale does not refuse its record. For
    // the other engines this test is what makes reading *offsets below valid.
    if (engine != 3 && offsets == nullptr) {
        spdlog::warn("make_scale_engine_settings: scale {} of bank {} does not exist, settings refused",
                     scale_variant_value(scale.scale), scale.scale.index());
        return std::nullopt;
    }
    switch (engine) {
    case 1: {
        const note_list* intervals = row_of(chord_types, scale.chromatic_chord, "chromatic chord");
        if (intervals == nullptr) {
            return std::nullopt;
        }
        // The braces fill the members by position, so this list must follow the order in which the
        // struct declares them. The table row is copied into the record.
        settings.engine = chromatic_harmonizer_settings{scale.mapping_mode, root,           *offsets,
                                                        *intervals,         scale.position, scale.auto_position};
        break;
    }
    case 2: {
        // A row missing here refuses the record even for a disabled scale part, since enabled is
        // not consulted.
        const voicing_list* chord_type = row_of(voicings, scale.diatonic_chord, "diatonic chord");
        if (chord_type == nullptr) {
            return std::nullopt;
        }
        settings.engine = diatonic_harmonizer_settings{scale.mapping_mode, root,           *offsets,
                                                       *chord_type,        scale.position, scale.auto_position};
        break;
    }
    case 3: {
        const chord_set* set = row_of(chord_sets, scale.chord_set, "chord set");
        if (set == nullptr) {
            return std::nullopt;
        }
        // Filled in place: a moved temporary makes GCC see the chord lists'
        // unused storage as read.
        auto& chord_set = settings.engine.emplace<chord_set_engine_settings>();
        chord_set.root_note = root;
        chord_set.chords = set->chords;
        chord_set.bass_offsets = set->bass;
        chord_set.position = scale.position;
        chord_set.auto_position = scale.auto_position;
        break;
    }
    default:
        // Engine 0 ends up here with offsets already checked, as engine 3 has its own case.
        settings.engine = simple_scale_engine_settings{scale.mapping_mode, root, *offsets};
        break;
    }
    return settings;
}

}  // namespace vq::odr::renderer
