/*
 * Specialises the codec's templates for parameter values, styles and kinds, so that the generic
 * read and write functions can handle them. Record layouts pair a key with a member pointer, name
 * lists pair a text with a position, and field codecs supply their own read and write. The pieces
 * nest: a kind's layout names its value and style, whose own layouts and name lists stand further
 * up. A source file must include this header before it uses the codec on these types, because a
 * specialisation has to be declared before its first use.
 */
#pragma once

// The wire forms of parameter values, styles and kinds, for the codecs of
// this folder.

#include "models/codec/record_codec.hpp"
#include "models/parameters/plugin_parameters.hpp"

namespace vq::odr::codec {

template <>
struct alternative_names<models::parameter_value> {
    // Same order as the alternatives of parameter_value: discrete_parameter_value is alternative
    // 2, and so is "discrete_parameter" here.
    static constexpr name_list<5> names{"continuous_parameter", "toggle_parameter", "discrete_parameter",
                                        "continuous_bipolar_parameter", "discrete_bipolar_parameter"};
};

// Reuses the names of the bare values, which holds as long as both types list their kinds in the
// same order.
template <>
struct alternative_names<models::parameter_page_parameter> : alternative_names<models::parameter_value> {};

template <>
struct record_layout<models::continuous_parameter_value> {
    using record = models::continuous_parameter_value;
    // The tuple's types are deduced from the member pointers, so changing a member's type needs no
    // change here, but renaming it does.
    static constexpr std::tuple fields{field{"value", &record::value},
                                       field{"display_value", &record::display_value}};
};

template <>
struct record_layout<models::toggle_parameter_value> {
    using record = models::toggle_parameter_value;
    // The key "display_value" is the same as for continuous values, yet the member is optional
    // here, so the text may be missing.
    static constexpr std::tuple fields{field{"value", &record::value},
                                       field{"display_value", &record::display_value}};
};

template <>
struct record_layout<models::discrete_parameter_value> {
    using record = models::discrete_parameter_value;
    // The number goes under "index", not "value", since it is the position of a step.
    static constexpr std::tuple fields{field{"index", &record::index},
                                       field{"display_value", &record::display_value}};
};

// Needed although the keys match the plain continuous value: specialisations go by exact type. On
// the wire the two are told apart by the kind's name around the record.
template <>
struct record_layout<models::continuous_bipolar_parameter_value> {
    using record = models::continuous_bipolar_parameter_value;
    static constexpr std::tuple fields{field{"value", &record::value},
                                       field{"display_value", &record::display_value}};
};

// Same keys as the plain discrete value, again distinguished by the name around it.
template <>
struct record_layout<models::discrete_bipolar_parameter_value> {
    using record = models::discrete_bipolar_parameter_value;
    static constexpr std::tuple fields{field{"index", &record::index},
                                       field{"display_value", &record::display_value}};
};

// Styles without data carry nil.
template <typename Style>
struct nil_style_codec {
    // The style parameter has no name because there is nothing to fill in. What counts as
    // acceptable input is decided by the codec's own form for std::monostate.
    static void read(const msgpack::object& object, const symbol_registry* registry, Style&)
    {
        std::monostate nothing;
        read_field(object, registry, nothing);
    }
    // The bytes are the same for each style without data; which style it is has to come from the
    // name written beside it.
    static void write(record_packer& packer, const symbol_registry*, Style) { packer.pack_nil(); }
};

// Inherits the static read and write, so another style without data needs one such line plus its
// name in the variant's list.
template <>
struct field_codec<models::knob_parameter_style> : nil_style_codec<models::knob_parameter_style> {};
template <>
struct field_codec<models::value_parameter_style> : nil_style_codec<models::value_parameter_style> {};
template <>
struct field_codec<models::power_parameter_style> : nil_style_codec<models::power_parameter_style> {};
template <>
struct field_codec<models::tempo_sync_parameter_style> : nil_style_codec<models::tempo_sync_parameter_style> {};

template <>
struct enum_names<models::waveform> {
    // Must keep the enumerators' order, since a name stands for the value at its position: "saw"
    // is entry 10 and waveform::saw is 10.
    static constexpr name_list<21> names{
        "default_waveform", "sine",       "square",     "square_2",    "square_3",    "square_4",    "triangle",
        "triangle_2",       "triangle_3", "triangle_4", "saw",         "saw_2",       "saw_3",       "saw_4",
        "noise",            "pwm",        "wavetable",  "wavetable_2", "wavetable_3", "wavetable_4", "complex"};
};

template <>
struct enum_names<models::filter_type> {
    // Paired by position as well: "prop_q" is entry 8, and so is filter_type::prop_q.
    static constexpr name_list<16> names{
        "default_filter_type", "hi_pass",         "resonant_hi_pass", "lo_pass",
        "resonant_lo_pass",    "band_pass",       "all_pass",         "bell",
        "prop_q",              "band_shelf",      "analog_lo_shelf",  "analog_hi_shelf",
        "baxandall_lo_shelf",  "baxandall_hi_shelf", "comb",          "band_reject"};
};

template <>
struct record_layout<models::menu_parameter_style> {
    // A single field, but still a record, so the entries sit under the key "menu" and are not a
    // bare list.
    static constexpr std::tuple fields{field{"menu", &models::menu_parameter_style::menu}};
};

template <>
struct record_layout<models::waveform_menu_item> {
    using record = models::waveform_menu_item;
    // The image is an optional enum, so its text is looked up among the waveform names when there
    // is one.
    static constexpr std::tuple fields{field{"image", &record::image}, field{"name", &record::name}};
};

template <>
struct record_layout<models::filtertype_menu_item> {
    using record = models::filtertype_menu_item;
    // Same keys as a waveform entry but a different enum behind "image": "comb" is known here and
    // "saw" is not.
    static constexpr std::tuple fields{field{"image", &record::image}, field{"name", &record::name}};
};

template <>
struct record_layout<models::waveform_parameter_style> {
    // The elements are waveform_menu_item records, so they go through that type's layout above.
    static constexpr std::tuple fields{field{"menu", &models::waveform_parameter_style::menu}};
};

template <>
struct record_layout<models::filtertype_parameter_style> {
    static constexpr std::tuple fields{field{"menu", &models::filtertype_parameter_style::menu}};
};

template <>
struct alternative_names<models::continuous_parameter_style> {
    // Knob comes first, matching the variant, whose first alternative is also the default style.
    static constexpr name_list<2> names{"knob_parameter_style", "value_parameter_style"};
};

template <>
struct alternative_names<models::toggle_parameter_style> {
    // "value_parameter_style" is entry 0 here but entry 1 for continuous parameters, so a list
    // must not be shared between the variants.
    static constexpr name_list<3> names{"value_parameter_style", "power_parameter_style",
                                        "tempo_sync_parameter_style"};
};

template <>
struct alternative_names<models::discrete_parameter_style> {
    // The last three alternatives carry a menu; the first one is nil.
    static constexpr name_list<4> names{"value_parameter_style", "menu_parameter_style", "waveform_parameter_style",
                                        "filtertype_parameter_style"};
};

template <>
struct alternative_names<models::discrete_bipolar_parameter_style> {
    // One name is enough for a variant with one alternative; keeping it a variant lets it use the
    // same codec path as the other styles.
    static constexpr name_list<1> names{"value_parameter_style"};
};

template <>
struct record_layout<models::parameter_metadata> {
    static constexpr std::tuple fields{field{"num_values", &models::parameter_metadata::num_values}};
};

// The kinds are read and written with text keys and names only.
template <>
struct record_layout<models::continuous_parameter> {
    using record = models::continuous_parameter;
    // Set separately in each kind's layout, because the specialisations inherit nothing from each
    // other. Leaving it out would give that kind the codec's default key form, as used by the
    // layouts above.
    static constexpr key_form keys = key_form::text_only;
    static constexpr std::tuple fields{field{"parameter_value", &record::parameter_value},
                                       field{"parameter_style", &record::parameter_style}};
};

template <>
struct record_layout<models::toggle_parameter> {
    using record = models::toggle_parameter;
    static constexpr key_form keys = key_form::text_only;
    static constexpr std::tuple fields{field{"parameter_value", &record::parameter_value},
                                       field{"parameter_style", &record::parameter_style}};
};

template <>
struct record_layout<models::discrete_parameter> {
    using record = models::discrete_parameter;
    static constexpr key_form keys = key_form::text_only;
    // The discrete kinds have a third field for the metadata, which holds num_values; the
    // continuous and toggle kinds have none.
    static constexpr std::tuple fields{field{"parameter_value", &record::parameter_value},
                                       field{"parameter_style", &record::parameter_style},
                                       field{"parameter_metadata", &record::parameter_metadata}};
};

template <>
struct record_layout<models::continuous_bipolar_parameter> {
    using record = models::continuous_bipolar_parameter;
    static constexpr key_form keys = key_form::text_only;
    // The style type is taken from the member, so plain and bipolar kinds can share these keys.
    static constexpr std::tuple fields{field{"parameter_value", &record::parameter_value},
                                       field{"parameter_style", &record::parameter_style}};
};

template <>
struct record_layout<models::discrete_bipolar_parameter> {
    using record = models::discrete_bipolar_parameter;
    static constexpr key_form keys = key_form::text_only;
    // The style variant behind "parameter_style" has one alternative here, against four for the
    // plain discrete kind.
    static constexpr std::tuple fields{field{"parameter_value", &record::parameter_value},
                                       field{"parameter_style", &record::parameter_style},
                                       field{"parameter_metadata", &record::parameter_metadata}};
};

// The parameter map as a field of the records around it: always text inside.
template <>
struct field_codec<models::parameter_page_parameters> {
    // The registry handed in is ignored and nullptr is passed on, so the text-only rule also holds
    // when the record around the map uses ids.
    static void read(const msgpack::object& object, const symbol_registry*, models::parameter_page_parameters& field)
    {
        // The field is assigned after the conversion has returned, so a conversion that throws
        // leaves its old content in place.
        field = models::convert_parameter_page_parameters(object, nullptr);
    }
    // Ignores the registry as well, so that what is written matches what read expects.
    static void write(record_packer& packer, const symbol_registry*, const models::parameter_page_parameters& field)
    {
        models::write_parameter_page_parameters(packer, field);
    }
};

}  // namespace vq::odr::codec
