#pragma once

// The wire forms of the Fluxplay engine records, for the codecs that read or
// write one of them alone or nest them.

#include "models/codec/record_codec.hpp"
#include "models/fluxplay_engines/fluxplay_engine_state.hpp"

namespace vq::odr::codec {

template <>
struct record_layout<models::item_selection_list> {
    using record = models::item_selection_list;
    static constexpr std::tuple fields{field{"items", &record::items}, field{"selection", &record::selection}};
};

template <>
struct record_layout<models::fluxplay_value_range> {
    using record = models::fluxplay_value_range;
    static constexpr std::tuple fields{field{"min", &record::min}, field{"max", &record::max},
                                       field{"value", &record::value}};
};

template <>
struct record_layout<models::fluxplay_key_range> {
    using record = models::fluxplay_key_range;
    static constexpr std::tuple fields{field{"min", &record::min}, field{"max", &record::max},
                                       field{"value", &record::value}};
};

template <>
struct record_layout<models::fluxplay_softbutton_shortcut> {
    using record = models::fluxplay_softbutton_shortcut;
    static constexpr std::tuple fields{field{"label", &record::label}, field{"enabled", &record::enabled}};
};

template <>
struct record_layout<models::fluxplay_arpeggiator_settings> {
    using record = models::fluxplay_arpeggiator_settings;
    static constexpr std::tuple fields{
        field{"type", &record::type},
        field{"rate", &record::rate},
        field{"sequence", &record::sequence},
        field{"swing", &record::swing},
        field{"octaves", &record::octaves},
        field{"dynamic", &record::dynamic},
        field{"gate", &record::gate},
        field{"retrigger", &record::retrigger},
        field{"repeat", &record::repeat},
        field{"offset", &record::offset},
        field{"inversion", &record::inversion},
        field{"min_key", &record::min_key},
        field{"max_key", &record::max_key},
        field{"hold", &record::hold},
        field{"softbutton_shortcuts", &record::softbutton_shortcuts},
    };
};

template <>
struct record_layout<models::fluxplay_note_repeat_settings> {
    using record = models::fluxplay_note_repeat_settings;
    static constexpr std::tuple fields{
        field{"rate", &record::rate}, field{"swing", &record::swing},
        field{"gate", &record::gate}, field{"hold", &record::hold},
        field{"softbutton_shortcuts", &record::softbutton_shortcuts},
    };
};

template <>
struct alternative_names<models::fluxplay_arpeggiator_engine_model> {
    static constexpr name_list<2> names{"arpeggiator", "note_repeat"};
};

template <>
struct record_layout<models::fluxplay_arpeggiator_engine_state> {
    using record = models::fluxplay_arpeggiator_engine_state;
    static constexpr std::tuple fields{field{"enabled", &record::enabled},
                                       field{"engine_model", &record::engine_model},
                                       field{"mode_interactable", &record::mode_interactable}};
};

template <>
struct record_layout<models::fluxplay_scale_selection> {
    using record = models::fluxplay_scale_selection;
    static constexpr std::tuple fields{field{"bank", &record::bank}, field{"type", &record::type}};
};

template <>
struct record_layout<models::fluxplay_scale_settings> {
    using record = models::fluxplay_scale_settings;
    static constexpr std::tuple fields{field{"root_note", &record::root_note}, field{"scale", &record::scale},
                                       field{"key_mapping", &record::key_mapping}};
};

template <>
struct record_layout<models::fluxplay_harmonizer_settings> {
    using record = models::fluxplay_harmonizer_settings;
    static constexpr std::tuple fields{
        field{"root_note", &record::root_note}, field{"scale", &record::scale},
        field{"key_mapping", &record::key_mapping}, field{"type", &record::type},
        field{"position", &record::position},
    };
};

template <>
struct record_layout<models::fluxplay_chord_set_settings> {
    using record = models::fluxplay_chord_set_settings;
    static constexpr std::tuple fields{field{"root_note", &record::root_note}, field{"type", &record::type},
                                       field{"position", &record::position}};
};

template <>
struct record_layout<models::fluxplay_user_chord_settings> {
    using record = models::fluxplay_user_chord_settings;
    static constexpr std::tuple fields{field{"root_note", &record::root_note}, field{"type", &record::type},
                                       field{"position", &record::position}};
};

template <>
struct alternative_names<models::fluxplay_scale_engine_model> {
    static constexpr name_list<4> names{"scale", "harmonizer", "chord_set", "user_chord"};
};

template <>
struct record_layout<models::fluxplay_scale_engine_state> {
    using record = models::fluxplay_scale_engine_state;
    static constexpr std::tuple fields{field{"enabled", &record::enabled},
                                       field{"engine_model", &record::engine_model},
                                       field{"user_chords_enabled", &record::user_chords_enabled}};
};

template <>
struct record_layout<models::fluxplay_engine_state> {
    using record = models::fluxplay_engine_state;
    static constexpr std::tuple fields{field{"arpeggiator_engine", &record::arpeggiator_engine},
                                       field{"scale_engine", &record::scale_engine}};
};

}  // namespace vq::odr::codec
