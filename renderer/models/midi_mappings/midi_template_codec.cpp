/*
 * Converts MIDI templates and single control mappings between C++ values and msgpack objects. Most
 * of the code is declarative: name lists tie enum values and variant alternatives to their words
 * in the data, and record layouts pair each key with a member, some with a check on the numbers.
 * The functions at the end pass an object or a packer to the generic codec, which finds these
 * specialisations by type and works down through the nested records. The specialisations stand
 * ahead of those functions because C++ wants a template specialised before the first use that
 * would instantiate it.
 */
#include "models/midi_mappings/midi_template_codec.hpp"

#include "models/codec/host_symbol.hpp"
#include "models/codec/record_codec.hpp"
#include "models/settings/settings_value_names.hpp"

#include <spdlog/spdlog.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <utility>

namespace vq::odr::midi_mappings {
namespace {

// Channels count from zero, so 15 is the sixteenth and last one.
constexpr std::uint8_t last_channel = 15;
constexpr std::uint8_t last_data_value = 127;

// Reports a number out of range with the same exception as a value of the wrong kind.
// decode_midi_templates depends on that: its handler for type_error then drops only the template
// at fault.
void require(bool valid)
{
    if (!valid) {
        throw msgpack::type_error();
    }
}

// The type is unsigned, so the upper bound is the only one to test: 15 passes, 16 throws.
void require_channel(std::uint8_t channel)
{
    require(channel <= last_channel);
}

// Throws at the first value above 127, so {64, 128} passes 64 and fails on 128. The braces at the
// call sites also guard the types: a member wider than a byte would be a narrowing conversion
// there and would not compile.
void require_data_values(std::initializer_list<std::uint8_t> values)
{
    for (const std::uint8_t value : values) {
        require(value <= last_data_value);
    }
}

}  // namespace
}  // namespace vq::odr::midi_mappings

namespace vq::odr::codec {

using namespace midi_mappings;

// No enumerator is named here, so the order of the words is what ties them to the enum. Reordering
// them changes the meaning of templates already stored, and rewording one leaves its stored form
// without a match.
template <>
struct enum_names<knob_display_mode> {
    static constexpr name_list<6> names{"unipolar_int",    "bipolar_int",        "unipolar_percent",
                                        "bipolar_percent", "bipolar_percent_50", "gm_volume_db"};
};

template <>
struct enum_names<keyzone_priority> {
    static constexpr name_list<2> names{"plugin", "keyzone"};
};

// There is no word for "no preference": the template's member is optional and is simply left
// empty, as it is in the default template.
template <>
struct enum_names<midi_output_preference> {
    static constexpr name_list<3> names{"usb_priority", "dual", "din_priority"};
};

// The words belong to the variant's alternatives by position. The same word can sit at different
// positions in different variants: "program_change" is third here but second in
// control_change_assignment, so an index must not be carried from one variant to another.
template <>
struct alternative_names<channel_assignment> {
    static constexpr name_list<3> names{"cc", "pitch_bend", "program_change"};
};

// The set used for knobs and pedal switches. It has neither "pitch_bend" nor "note_on", so those
// words name nothing in such a mapping.
template <>
struct alternative_names<control_change_assignment> {
    static constexpr name_list<2> names{"cc", "program_change"};
};

template <>
struct alternative_names<note_assignment> {
    static constexpr name_list<3> names{"cc", "program_change", "note_on"};
};

template <>
struct alternative_names<range_behaviour> {
    static constexpr name_list<1> names{"range"};
};

template <>
struct alternative_names<knob_behaviour> {
    static constexpr name_list<3> names{"absolute", "relative", "relative_offset"};
};

template <>
struct alternative_names<button_behaviour> {
    static constexpr name_list<4> names{"toggle", "gate", "trigger", "increment"};
};

// The word decides which layout reads what follows: one with a single mapping, or one with
// separate mappings for tip and ring.
template <>
struct alternative_names<pedal_assignment> {
    static constexpr name_list<2> names{"pedal_continuous_configuration", "pedal_switch_configuration"};
};

// Assignments.

template <>
struct record_layout<cc> {
    static constexpr key_form keys = key_form::text_only;
    static constexpr std::tuple fields{field{"midi_channel", &cc::midi_channel},
                                       field{"midi_cc_number", &cc::midi_cc_number}};
    // Both limits must hold: channel 16 with controller 1 fails on the first line, channel 0 with
    // controller 128 on the second.
    static void check(const cc& value)
    {
        require_channel(value.midi_channel);
        require_data_values({value.midi_cc_number});
    }
};

template <>
struct record_layout<program_change> {
    static constexpr key_form keys = key_form::text_only;
    static constexpr std::tuple fields{field{"midi_channel", &program_change::midi_channel}};
    // The record carries no program number, so the channel is the one thing to limit.
    static void check(const program_change& value) { require_channel(value.midi_channel); }
};

template <>
struct record_layout<pitch_bend> {
    static constexpr key_form keys = key_form::text_only;
    static constexpr std::tuple fields{field{"midi_channel", &pitch_bend::midi_channel}};
    static void check(const pitch_bend& value) { require_channel(value.midi_channel); }
};

template <>
struct record_layout<note_on> {
    static constexpr key_form keys = key_form::text_only;
    static constexpr std::tuple fields{field{"midi_channel", &note_on::midi_channel}, field{"pitch", &note_on::pitch},
                                       field{"velocity", &note_on::velocity}};
    // Only upper bounds are tested, so a velocity of 0 is accepted like any other value up to 127.
    static void check(const note_on& value)
    {
        require_channel(value.midi_channel);
        require_data_values({value.pitch, value.velocity});
    }
};

// Behaviours. A knob's or an increment's minimum may lie above its maximum
// (the editor lets the user turn a range round); a continuous range may not.

template <>
struct record_layout<range> {
    static constexpr key_form keys = key_form::text_only;
    static constexpr std::tuple fields{field{"min", &range::min}, field{"max", &range::max}};
    // Strictly below, so {5, 5} is refused as well as {9, 5}, and max - min is never zero for code
    // that scales by it. There is no cap of 127 because a pitch bend range goes further: the
    // default one is 0 to 16383.
    static void check(const range& value) { require(value.min < value.max); }
};

template <>
struct record_layout<absolute> {
    static constexpr key_form keys = key_form::text_only;
    static constexpr std::tuple fields{field{"min", &absolute::min}, field{"max", &absolute::max}};
    // Each end is tested by itself and their order is not: {100, 20} passes, {0, 200} throws.
    static void check(const absolute& value) { require_data_values({value.min, value.max}); }
};

// Without a check member, the step is limited by nothing more than what its C++ type can hold.
template <>
struct record_layout<relative> {
    static constexpr key_form keys = key_form::text_only;
    static constexpr std::tuple fields{field{"step", &relative::step}};
};

// Has the same single key as relative, so the record alone does not tell the two apart. The word
// from alternative_names<knob_behaviour> does.
template <>
struct record_layout<relative_offset> {
    static constexpr key_form keys = key_form::text_only;
    static constexpr std::tuple fields{field{"step", &relative_offset::step}};
};

// "on" travels before "off".
template <>
struct record_layout<toggle> {
    static constexpr key_form keys = key_form::text_only;
    // The member pointers make the order in the data independent of the order in which the struct
    // declares its members.
    static constexpr std::tuple fields{field{"on", &toggle::on}, field{"off", &toggle::off}};
    static void check(const toggle& value) { require_data_values({value.on, value.off}); }
};

template <>
struct record_layout<gate> {
    static constexpr key_form keys = key_form::text_only;
    static constexpr std::tuple fields{field{"on", &gate::on}, field{"off", &gate::off}};
    // The two values are not compared with each other, so an "on" of 0 with an "off" of 127 is a
    // valid, reversed button.
    static void check(const gate& value) { require_data_values({value.on, value.off}); }
};

template <>
struct record_layout<trigger> {
    static constexpr key_form keys = key_form::text_only;
    static constexpr std::tuple fields{field{"value", &trigger::value}};
    static void check(const trigger& value) { require_data_values({value.value}); }
};

template <>
struct record_layout<increment> {
    static constexpr key_form keys = key_form::text_only;
    static constexpr std::tuple fields{field{"min", &increment::min}, field{"max", &increment::max},
                                       field{"step", &increment::step}, field{"wrap", &increment::wrap}};
    // The check covers the two ends but not the step, so a step larger than the distance between
    // them is read as it is. Code that applies the increment has to cope with that, and with a
    // minimum above the maximum.
    static void check(const increment& value) { require_data_values({value.min, value.max}); }
};

// Mappings.

template <typename Mapping>
struct mapping_layout {
    static constexpr key_form keys = key_form::text_only;
    // The keys are the same for all four mappings, but the member types come from Mapping and
    // decide which words are understood. A continuous mapping can hold a pitch bend, while a
    // knob's assignment is a control_change_assignment, which has no such alternative.
    static constexpr std::tuple fields{field{"assignment", &Mapping::assignment},
                                       field{"behaviour", &Mapping::behaviour}};
};

// The specialisations are empty because keys and fields are inherited, and they need no check
// because the limits belong to the nested assignment and behaviour records. A new mapping type
// needs its own line here, as a record layout is chosen by exact type.
template <>
struct record_layout<continuous_mapping> : mapping_layout<continuous_mapping> {};
template <>
struct record_layout<knob_mapping> : mapping_layout<knob_mapping> {};
template <>
struct record_layout<button_mapping> : mapping_layout<button_mapping> {};
template <>
struct record_layout<switch_mapping> : mapping_layout<switch_mapping> {};

// Pedals.

template <>
struct record_layout<pedal_continuous_options> {
    using record = pedal_continuous_options;
    static constexpr key_form keys = key_form::text_only;
    static constexpr std::tuple fields{field{"swap_tip_ring", &record::swap_tip_ring},
                                       field{"invert", &record::invert}};
};

template <>
struct record_layout<pedal_switch_options> {
    static constexpr key_form keys = key_form::text_only;
    static constexpr std::tuple fields{field{"invert", &pedal_switch_options::invert}};
};

template <>
struct record_layout<pedal_continuous_configuration> {
    using record = pedal_continuous_configuration;
    static constexpr key_form keys = key_form::text_only;
    static constexpr std::tuple fields{field{"configuration", &record::configuration},
                                       field{"mapping", &record::mapping}};
};

template <>
struct record_layout<pedal_switch_configuration> {
    using record = pedal_switch_configuration;
    static constexpr key_form keys = key_form::text_only;
    // Tip and ring are two contacts with a mapping each. In the default configuration the tip
    // sends controller 64 and the ring 65.
    static constexpr std::tuple fields{field{"configuration", &record::configuration},
                                       field{"mapping_tip", &record::mapping_tip},
                                       field{"mapping_ring", &record::mapping_ring}};
};

// The wheel, touch strip and pedal tables: a map from a control id to nil
// (listed but unassigned) or its mapping. A key that comes twice keeps the
// later value; the entries are written in the table's order.
template <typename T>
struct field_codec<std::map<symbol, std::optional<T>>> {
    using table = std::map<symbol, std::optional<T>>;

    // Builds the table aside and moves it in at the end, so an exception halfway leaves the field
    // as it was. The result replaces the field and is not merged with it: a control missing from
    // the incoming map is gone afterwards, and an empty map gives an empty table.
    static void read(const msgpack::object& object, const symbol_registry*, table& field)
    {
        if (object.type != msgpack::type::MAP) {
            throw msgpack::type_error();
        }
        table result;
        for (const msgpack::object_kv& entry : std::span(object.via.map.ptr, object.via.map.size)) {
            // Declared inside the loop so that each entry starts unassigned and nothing from the
            // previous control can remain in it.
            std::optional<T> value;
            read_field(entry.val, nullptr, value);
            // Plain insert would keep the first of two equal keys. Here a mapping followed by nil
            // for the same control ends as unassigned, and the reverse order ends as assigned.
            result.insert_or_assign(convert_host_symbol(entry.key, nullptr), std::move(value));
        }
        field = std::move(result);
    }
    static void write(record_packer& packer, const symbol_registry*, const table& field)
    {
        // The count goes out first and must match the pairs that follow. Unassigned controls are
        // therefore written too: skipping one would break the count and lose the fact that the
        // control is listed.
        packer.pack_map(static_cast<std::uint32_t>(field.size()));
        for (const auto& [control, value] : field) {
            detail::pack_text(packer, control.view());
            write_field(packer, nullptr, value);
        }
    }
};

// Pages.

template <>
struct record_layout<midi_template_knob> {
    using record = midi_template_knob;
    static constexpr key_form keys = key_form::text_only;
    static constexpr std::tuple fields{field{"mapping", &record::mapping}, field{"label", &record::label},
                                       field{"custom_label", &record::custom_label},
                                       field{"display_mode", &record::display_mode}};
};

template <>
struct record_layout<midi_template_button> {
    using record = midi_template_button;
    static constexpr key_form keys = key_form::text_only;
    static constexpr std::tuple fields{field{"mapping", &record::mapping}, field{"color", &record::color},
                                       field{"label", &record::label}, field{"custom_label", &record::custom_label}};
};

template <>
struct record_layout<midi_template_page> {
    static constexpr key_form keys = key_form::text_only;
    // The buttons are optional as a whole and again slot by slot, so a page without buttons stays
    // distinct from a page whose button slots are all empty.
    static constexpr std::tuple fields{field{"knobs", &midi_template_page::knobs},
                                       field{"buttons", &midi_template_page::buttons}};
};

// Key zones: any byte the file holds is read; where a zone is used, its keys
// and channel are kept within the keybed's notes and the 16 channels.

template <>
struct record_layout<midi_template_keyzone> {
    using record = midi_template_keyzone;
    static constexpr key_form keys = key_form::text_only;
    // A zone stores its upper key and no lower one. With no check member, a channel of 200 is read
    // as 200 here, although the same number in a cc record throws.
    static constexpr std::tuple fields{field{"upper_key", &record::upper_key},
                                       field{"midi_channel", &record::midi_channel},
                                       field{"color", &record::color},
                                       field{"semitones_transpose", &record::semitones_transpose},
                                       field{"velocity_curve", &record::velocity_curve},
                                       field{"disable", &record::disable},
                                       field{"priority", &record::priority}};
};

template <>
struct record_layout<midi_template> {
    using record = midi_template;
    static constexpr key_form keys = key_form::text_only;
    // The order of this list is the order of the written map, and code may count on it: the test
    // of the default template finds the pedals at index 5. Insert or move a field and such
    // positions shift.
    static constexpr std::tuple fields{field{"template_name", &record::template_name},
                                       field{"pages", &record::pages},
                                       field{"wheel_assignments", &record::wheel_assignments},
                                       field{"touchstrip_assignments", &record::touchstrip_assignments},
                                       field{"keyboard_assignments", &record::keyboard_assignments},
                                       field{"pedal_assignments", &record::pedal_assignments},
                                       field{"color", &record::color},
                                       field{"image_data", &record::image_data},
                                       field{"hide_template_name", &record::hide_template_name},
                                       field{"midi_output_preference", &record::midi_output_preference}};
};

}  // namespace vq::odr::codec

namespace vq::odr::midi_mappings::midi_template_codec {

namespace {

// Starts from a value-initialised T, so keys missing from the map leave the type's defaults in
// place, and hands the result back only once reading has succeeded.
template <typename T>
T decoded(const msgpack::object& object)
{
    T value{};
    codec::read_field(object, nullptr, value);
    return value;
}

}  // namespace

void decode_midi_template(const msgpack::object& object, midi_template& into)
{
    codec::read_record_into(object, nullptr, into);
}

void encode_midi_template(codec::record_packer& packer, const midi_template& midi_template)
{
    codec::write_record(packer, nullptr, midi_template);
}

// Checks and charges for the list as a whole first, then reads the templates one by one, each into
// a fresh object, so that a refused one leaves nothing behind for the next.
std::vector<midi_template> decode_midi_templates(const msgpack::object& object)
{
    const auto elements = codec::detail::array_elements(object);
    if (elements.size() > max_midi_templates) {
        throw msgpack::type_error();
    }
    // Charged before anything is allocated, because a template in memory can be far larger than
    // its encoded form: an empty map takes one byte. The length is at most 256 by now, so the
    // product cannot overflow. Templates refused later have been charged for too.
    msgpack_support::charge_decoding(elements.size() * sizeof(midi_template));
    std::vector<midi_template> templates;
    for (std::size_t index = 0; index < elements.size(); ++index) {
        // Stands outside the try block on purpose: the exception leaves the function and the
        // templates read so far are discarded with the local vector.
        if (elements[index].type != msgpack::type::MAP) {
            throw msgpack::type_error();
        }
        midi_template read;
        try {
            decode_midi_template(elements[index], read);
        } catch (const msgpack_support::decoding_budget_exceeded&) {
            // An exhausted budget concerns the whole message, so moving on to the next template
            // would defeat the limit. This handler has to come first, so that it still wins should
            // the exception also count as a type_error.
            throw;
        } catch (const msgpack::type_error&) {
            // The index is the position in the incoming array. Positions in the result can differ:
            // if the second of three templates is refused, the third ends up at index 1.
            spdlog::warn("decode_midi_templates: template {} refused, the others are kept", index);
            continue;
        }
        templates.push_back(std::move(read));
    }
    return templates;
}

void encode_midi_templates(codec::record_packer& packer, const std::vector<midi_template>& templates)
{
    packer.pack_array(static_cast<std::uint32_t>(templates.size()));
    for (const midi_template& midi_template : templates) {
        encode_midi_template(packer, midi_template);
    }
}


// With a single mapping there is nothing else to keep, so a refusal goes straight to the caller as
// an exception instead of being logged and skipped.
knob_mapping decode_knob_mapping(const msgpack::object& object)
{
    return decoded<knob_mapping>(object);
}

button_mapping decode_button_mapping(const msgpack::object& object)
{
    return decoded<button_mapping>(object);
}

continuous_mapping decode_continuous_mapping(const msgpack::object& object)
{
    return decoded<continuous_mapping>(object);
}

switch_mapping decode_switch_mapping(const msgpack::object& object)
{
    return decoded<switch_mapping>(object);
}

// The key of the one entry is matched against alternative_names<pedal_assignment>, and the
// alternative found decides how the entry's value is read.
pedal_assignment decode_pedal_assignment(const msgpack::object& object)
{
    return decoded<pedal_assignment>(object);
}

// The overloads differ only in the argument type, which selects the layout. The output does not
// say which kind of mapping it holds, so the reader must call the decode function of the same
// kind.
void encode_mapping(codec::record_packer& packer, const knob_mapping& mapping)
{
    codec::write_field(packer, nullptr, mapping);
}

void encode_mapping(codec::record_packer& packer, const button_mapping& mapping)
{
    codec::write_field(packer, nullptr, mapping);
}

void encode_mapping(codec::record_packer& packer, const continuous_mapping& mapping)
{
    codec::write_field(packer, nullptr, mapping);
}

void encode_mapping(codec::record_packer& packer, const switch_mapping& mapping)
{
    codec::write_field(packer, nullptr, mapping);
}

void encode_pedal_assignment(codec::record_packer& packer, const pedal_assignment& assignment)
{
    codec::write_field(packer, nullptr, assignment);
}

}  // namespace vq::odr::midi_mappings::midi_template_codec
