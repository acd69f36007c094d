/*
 * Converts mixer state between msgpack and typed records, and applies updates of single properties
 * to a mixer model that the caller holds. The tables at the top give the codec its enum names and
 * record keys. A property value is read in two steps: the property is decoded first, and it then
 * decides the type in which the value is read and the field the value may enter. Incoming values
 * find their field through the switches of visit_field, while packing, comparing and copying a
 * track's property go by its position in the record layout. The enum values, the name lists and
 * the track layout therefore have to stay in the same order.
 */
#include "models/mixer/mixer_records.hpp"

#include "models/codec/record_codec.hpp"
#include "models/codec/take_alternative.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace vq::odr::codec {

template <>
struct enum_names<models::track_type> {
    static constexpr name_list<7> names{"generic_track", "audio", "midi", "group", "returnBus", "master", "empty"};
};

template <>
struct enum_names<models::display_type> {
    static constexpr name_list<4> names{"unipolar_knob", "bipolar_knob", "switch_button", "text"};
};

template <>
struct enum_names<models::mixer_track_data_property> {
    // property_name uses the numeric value of the enum as an index into this list, so a name
    // inserted out of step with the enum would shift those after it.
    static constexpr name_list<6> names{"focused_track",          "track_infos",
                                        "selected_track_parameters", "current_parameter_page",
                                        "number_of_parameter_pages", "plugin_preset_name"};
};

template <>
struct enum_names<models::track_info_property> {
    // Indexed by the numeric value of the property, and in step with the layout of mixer_track
    // below: position 12, for example, is type in both.
    static constexpr name_list<15> names{"arm",  "automation", "color",      "meter", "mute",
                                         "mute_by_solo", "name", "pan",       "pan_label", "selected",
                                         "short_name",   "solo", "type",      "volume",    "volume_label"};
};

// Keys in the order of track_info_property, which is not the order of the
// fields.
template <>
struct record_layout<models::mixer_track> {
    using record = models::mixer_track;
    // The order carries meaning beyond the written form, as with_track_member picks a member by
    // counting entries. Swapping two lines here would make a property pack, compare and copy the
    // wrong field without a compile error.
    static constexpr std::tuple fields{
        field{"arm", &record::arm},
        field{"automation", &record::automation},
        field{"color", &record::color},
        field{"meter", &record::meter},
        field{"mute", &record::mute},
        field{"mute_by_solo", &record::mute_by_solo},
        field{"name", &record::name},
        field{"pan", &record::pan},
        field{"pan_label", &record::pan_label},
        field{"selected", &record::selected},
        field{"short_name", &record::short_name},
        field{"solo", &record::solo},
        field{"type", &record::type},
        field{"volume", &record::volume},
        field{"volume_label", &record::volume_label},
    };
};

template <>
struct record_layout<models::selected_track_parameter> {
    using record = models::selected_track_parameter;
    static constexpr std::tuple fields{
        field{"name", &record::name},
        field{"value", &record::value},
        field{"display_value", &record::display_value},
        field{"display_type", &record::display_type},
        field{"section_name", &record::section_name},
    };
};

template <>
struct record_layout<models::mixer_model_track_data> {
    using record = models::mixer_model_track_data;
    // Nothing in this code counts positions in this layout; a property of the model reaches its
    // field through visit_field.
    static constexpr std::tuple fields{
        field{"focused_track", &record::focused_track},
        field{"track_infos", &record::track_infos},
        field{"selected_track_parameters", &record::selected_track_parameters},
        field{"current_parameter_page", &record::current_parameter_page},
        field{"number_of_parameter_pages", &record::number_of_parameter_pages},
        field{"plugin_preset_name", &record::plugin_preset_name},
    };
};

}  // namespace vq::odr::codec

namespace vq::odr::models {

namespace {

// Calls `visit` with the field of the record that `property` names.
template <typename Visitor>
decltype(auto) visit_field(mixer_model_track_data& data, mixer_track_data_property property, Visitor&& visit)
{
    using p = mixer_track_data_property;
    // There is no default label, so a compiler that checks switches over enums can point out an
    // enumerator without a case. The fields differ in type, but the visitor must return the same
    // type for each, because the function has a single deduced return type.
    switch (property) {
    case p::focused_track:
        return visit(data.focused_track);
    case p::track_infos:
        return visit(data.track_infos);
    case p::selected_track_parameters:
        return visit(data.selected_track_parameters);
    case p::current_parameter_page:
        return visit(data.current_parameter_page);
    case p::number_of_parameter_pages:
        return visit(data.number_of_parameter_pages);
    case p::plugin_preset_name:
        return visit(data.plugin_preset_name);
    }
    // Reached when the enum holds a number without an enumerator, as a cast can produce. Throwing
    // keeps such a value from passing as a field.
    throw std::out_of_range("mixer_track_data_property: no such field");
}

template <typename Visitor>
decltype(auto) visit_field(mixer_track& track, track_info_property property, Visitor&& visit)
{
    using p = track_info_property;
    // Independent of the order in the layout, since each case names its field. A new track
    // property needs a case here as well as an entry in the names and in the layout.
    switch (property) {
    case p::arm:
        return visit(track.arm);
    case p::automation:
        return visit(track.automation);
    case p::color:
        return visit(track.color);
    case p::meter:
        return visit(track.meter);
    case p::mute:
        return visit(track.mute);
    case p::mute_by_solo:
        return visit(track.mute_by_solo);
    case p::name:
        return visit(track.name);
    case p::pan:
        return visit(track.pan);
    case p::pan_label:
        return visit(track.pan_label);
    case p::selected:
        return visit(track.selected);
    case p::short_name:
        return visit(track.short_name);
    case p::solo:
        return visit(track.solo);
    case p::type:
        return visit(track.type);
    case p::volume:
        return visit(track.volume);
    case p::volume_label:
        return visit(track.volume_label);
    }
    throw std::out_of_range("track_info_property: no such field");
}

// The value read as the type of the field that `property` names in `Record`.
template <typename Value, typename Record, typename Property>
Value read_by_property(const msgpack::object& object, Property property, const msgpack_support::symbol_registry* registry)
{
    // Exists to give the visitor a field whose type can be deduced; its contents are not used.
    Record scratch;
    return visit_field(scratch, property, [&](auto& field) {
        using field_type = std::remove_reference_t<decltype(field)>;
        // Reads into a fresh value of the field's own type, so the msgpack object is interpreted
        // as that type and no other.
        field_type value{};
        codec::read_field(object, registry, value);
        // Names the alternative outright. Converting from the value instead would leave the choice
        // to overload resolution, which may be ambiguous or pick another type when alternatives
        // convert into each other.
        return Value(std::in_place_type<field_type>, std::move(value));
    });
}

// Moves the value into the field that `property` names, when it is of the
// field's type.
template <typename Record, typename Property, typename Value>
bool take_by_property(Record& record, Property property, Value& value)
{
    // On success the value has been moved out, so the caller must not use it again; on a mismatch
    // the result is false and the field stays as it was.
    return visit_field(record, property, [&](auto& field) { return codec::take_alternative(field, value); });
}

// Calls use(member) with the pointer to the member of mixer_track that
// `property` names: the track's keys follow the order of the properties.
template <typename Use>
void with_track_member(track_info_property property, Use&& use)
{
    // The comma fold visits the members from left to right and raises the position at each step.
    // For the property with value 2, the first two comparisons fail and the third calls use with
    // the pointer to color. A number past the last entry matches nothing, so use is not called and
    // nothing is thrown, unlike in visit_field. The callable must return void and accept each
    // member type, since it is compiled for all of them.
    std::size_t position = 0;
    std::apply(
        [&](const auto&... field) {
            ((position++ == static_cast<std::size_t>(property) ? use(field.member) : void()), ...);
        },
        codec::record_layout<mixer_track>::fields);
}

}  // namespace

std::string_view property_name(mixer_track_data_property property)
{
    // at() throws std::out_of_range for a number beyond the list, where plain indexing would read
    // past its end. The returned view refers to static data and does not expire.
    return codec::enum_names<mixer_track_data_property>::names.at(static_cast<std::size_t>(property));
}

std::string_view property_name(track_info_property property)
{
    return codec::enum_names<track_info_property>::names.at(static_cast<std::size_t>(property));
}

mixer_model_track_data convert_mixer_model_track_data(const msgpack::object& object,
                                                      const msgpack_support::symbol_registry* registry)
{
    return codec::read_record<mixer_model_track_data>(object, registry);
}

mixer_track convert_mixer_track(const msgpack::object& object, const msgpack_support::symbol_registry* registry)
{
    return codec::read_record<mixer_track>(object, registry);
}

selected_track_parameters convert_selected_track_parameters(const msgpack::object& object,
                                                            const msgpack_support::symbol_registry* registry)
{
    // Read as a field and not as a record: the value is the collection of parameters itself,
    // without keys of its own, and the layout above describes one element.
    selected_track_parameters slots;
    codec::read_field(object, registry, slots);
    return slots;
}

mixer_track_data_property convert_mixer_track_data_property(const msgpack::object& object,
                                                            const msgpack_support::symbol_registry* registry)
{
    // The property arrives by name. Its result is what the matching value conversion below needs,
    // so it has to be decoded first.
    return codec::enum_from_symbol<mixer_track_data_property>(object, registry);
}

track_info_property convert_track_info_property(const msgpack::object& object,
                                                const msgpack_support::symbol_registry* registry)
{
    return codec::enum_from_symbol<track_info_property>(object, registry);
}

mixer_track_data_property_value convert_mixer_track_data_property_value(
    const msgpack::object& object, mixer_track_data_property property,
    const msgpack_support::symbol_registry* registry)
{
    // The model type is passed along to select the right visit_field overload and with it the
    // possible field types. The result can be given to apply_mixer_property with the same
    // property, which looks up the same field.
    return read_by_property<mixer_track_data_property_value, mixer_model_track_data>(object, property, registry);
}

track_info_property_value convert_track_info_property_value(const msgpack::object& object,
                                                            track_info_property property,
                                                            const msgpack_support::symbol_registry* registry)
{
    // A value converted for one property should be applied with that same property;
    // apply_track_property tests the type of the value, not which property it was read for.
    return read_by_property<track_info_property_value, mixer_track>(object, property, registry);
}

mixer_meters convert_mixer_meters(const msgpack::object& object, const msgpack_support::symbol_registry* registry)
{
    mixer_meters meters;
    codec::read_field(object, registry, meters);
    return meters;
}

void pack_mixer_model_track_data(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                                 const mixer_model_track_data& data)
{
    codec::write_record(packer, registry, data);
}

void pack_track_infos(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                      const std::vector<mixer_track>& tracks)
{
    // Hands the vector to the codec as a field, so just the list of tracks is written, without the
    // model around it.
    codec::write_field(packer, registry, tracks);
}

void pack_track_property(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                         const mixer_track& track, track_info_property property)
{
    // Passes the member's value alone, with no key beside it, so the receiver has to learn the
    // property in another way. For a number outside the layout nothing is written at all, which
    // would leave an enclosing array or map one element short.
    with_track_member(property, [&](auto member) { codec::write_field(packer, registry, track.*member); });
}

bool same_track_property(const mixer_track& a, const mixer_track& b, track_info_property property)
{
    // Starts as false, so a property outside the layout counts as different.
    bool same = false;
    with_track_member(property, [&](auto member) { same = a.*member == b.*member; });
    return same;
}

void copy_track_property(mixer_track& into, const mixer_track& from, track_info_property property)
{
    // Changes one member and leaves the others of the target alone. Both sides use the same member
    // pointer, so the types agree and no check is needed.
    with_track_member(property, [&](auto member) { into.*member = from.*member; });
}

bool apply_mixer_property(mixer_model_track_data& data, mixer_track_data_property property,
                          mixer_track_data_property_value value)
{
    // The value was received by copy or move, so it can be moved into the model without touching
    // the caller's. A property number without a field throws here instead of returning false.
    if (take_by_property(data, property, value)) {
        return true;
    }
    spdlog::warn("apply_mixer_property: value does not fit property {}; mixer unchanged", property_name(property));
    return false;
}

bool apply_track_property(mixer_model_track_data& data, std::int32_t track, track_info_property property,
                          track_info_property_value value)
{
    // Tracks are counted from zero, so three tracks accept 0, 1 and 2. The sign is tested before
    // the cast, as a negative number would otherwise turn into a huge unsigned one. An empty track
    // list refuses every index.
    if (track < 0 || static_cast<std::size_t>(track) >= data.track_infos.size()) {
        spdlog::warn("apply_track_property: no track {} of {}; mixer unchanged", track, data.track_infos.size());
        return false;
    }
    // Past the check the index is valid, and the value can change just one field of this one
    // track.
    if (take_by_property(data.track_infos[static_cast<std::size_t>(track)], property, value)) {
        return true;
    }
    spdlog::warn("apply_track_property: value does not fit property {}; mixer unchanged", property_name(property));
    return false;
}

void apply_meters(mixer_model_track_data& data, const mixer_meters& meters)
{
    // A difference in length is reported but does not stop the update, so the meters go on moving
    // when the two lists are briefly out of step.
    if (meters.size() != data.track_infos.size()) {
        spdlog::warn("apply_meters: {} meters for {} tracks", meters.size(), data.track_infos.size());
    }
    // The shorter list sets the limit, which keeps both indexes in bounds. With 4 meters for 6
    // tracks, the first 4 are updated and the last 2 keep their old meters; with 8 meters for 6
    // tracks, the 2 left over are ignored.
    const std::size_t count = std::min(meters.size(), data.track_infos.size());
    for (std::size_t i = 0; i < count; ++i) {
        data.track_infos[i].meter = meters[i];
    }
}

}  // namespace vq::odr::models
