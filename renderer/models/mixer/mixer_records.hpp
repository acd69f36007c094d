#pragma once

#include "base/msgpack_support/symbol_registry.hpp"
#include "models/codec/record_packer.hpp"

#include <msgpack.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The mixer page of a host instance: the workstation's tracks and the eight
// plug-in parameters of the selected track, as the agent sends them with
// "client_instance_mixer_set_track_data", "..._update_property",
// "..._update_track_property" and "..._set_meters". Track indexes and meter
// counts from the host are checked against the tracks before use.
namespace vq::odr::models {

enum class track_type : std::uint8_t { generic_track, audio, midi, group, return_bus, master, empty };

enum class display_type : std::uint8_t { unipolar_knob, bipolar_knob, switch_button, text };

// Left and right level.
using track_meter = std::array<float, 2>;

// One track; travels with its keys in the order of track_info_property.
struct mixer_track {
    std::string name;
    std::string short_name;
    // Passed to the screen as the host sends it.
    std::string color;
    track_meter meter{};
    float volume = 0;
    std::string volume_label;
    float pan = 0;
    std::string pan_label;
    bool arm = false;
    bool mute = false;
    // Silenced because other tracks are soloed.
    bool mute_by_solo = false;
    bool solo = false;
    bool automation = false;
    bool selected = false;
    track_type type = track_type::empty;

    friend bool operator==(const mixer_track&, const mixer_track&) = default;
};

// One of the eight encoders' parameters of the selected track.
struct selected_track_parameter {
    std::string name;
    float value = 0;
    std::string display_value;
    models::display_type display_type = models::display_type::unipolar_knob;
    std::string section_name;

    friend bool operator==(const selected_track_parameter&, const selected_track_parameter&) = default;
};

using selected_track_parameters = std::array<selected_track_parameter, 8>;

struct mixer_model_track_data {
    // As the host numbers its tracks.
    std::int32_t focused_track = 0;
    std::vector<mixer_track> track_infos;
    models::selected_track_parameters selected_track_parameters;
    std::int32_t current_parameter_page = 0;
    std::int32_t number_of_parameter_pages = 0;
    std::string plugin_preset_name;

    friend bool operator==(const mixer_model_track_data&, const mixer_model_track_data&) = default;
};

enum class mixer_track_data_property : std::uint8_t {
    focused_track,
    track_infos,
    selected_track_parameters,
    current_parameter_page,
    number_of_parameter_pages,
    plugin_preset_name,
};

enum class track_info_property : std::uint8_t {
    arm,
    automation,
    color,
    meter,
    mute,
    mute_by_solo,
    name,
    pan,
    pan_label,
    selected,
    short_name,
    solo,
    type,
    volume,
    volume_label,
};

using mixer_track_data_property_value =
    std::variant<std::int32_t, std::vector<mixer_track>, selected_track_parameters, std::string>;
using track_info_property_value = std::variant<bool, std::string, track_meter, float, track_type>;
// One pair a track, in the order of the tracks.
using mixer_meters = std::vector<track_meter>;

// With a registry keys, names and texts may also be registry ids, and the
// eight slots and the two meter levels must all be sent; without one fewer
// are taken, the rest keeping their defaults.
mixer_model_track_data convert_mixer_model_track_data(const msgpack::object& object,
                                                      const msgpack_support::symbol_registry* registry);
mixer_track convert_mixer_track(const msgpack::object& object, const msgpack_support::symbol_registry* registry);
selected_track_parameters convert_selected_track_parameters(const msgpack::object& object,
                                                            const msgpack_support::symbol_registry* registry);
mixer_track_data_property convert_mixer_track_data_property(const msgpack::object& object,
                                                            const msgpack_support::symbol_registry* registry);
track_info_property convert_track_info_property(const msgpack::object& object,
                                                const msgpack_support::symbol_registry* registry);
// The value read as the field that `property` names.
mixer_track_data_property_value convert_mixer_track_data_property_value(
    const msgpack::object& object, mixer_track_data_property property,
    const msgpack_support::symbol_registry* registry);
track_info_property_value convert_track_info_property_value(const msgpack::object& object,
                                                            track_info_property property,
                                                            const msgpack_support::symbol_registry* registry);
mixer_meters convert_mixer_meters(const msgpack::object& object, const msgpack_support::symbol_registry* registry);

// The property's wire name ("focused_track", "mute_by_solo" ...).
std::string_view property_name(mixer_track_data_property property);
std::string_view property_name(track_info_property property);

void pack_mixer_model_track_data(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                                 const mixer_model_track_data& data);
// An array of track maps of 15 entries each.
void pack_track_infos(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                      const std::vector<mixer_track>& tracks);
// Whether the field that `property` names is equal in both tracks.
bool same_track_property(const mixer_track& a, const mixer_track& b, track_info_property property);
// Copies the field that `property` names.
void copy_track_property(mixer_track& into, const mixer_track& from, track_info_property property);
// The one field of `track` that `property` names, as inside a track map.
void pack_track_property(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                         const mixer_track& track, track_info_property property);

// Each replaces one field and returns whether it did. A value of another
// field's type, or a track index outside the tracks, is logged at warning
// level and changes nothing.
bool apply_mixer_property(mixer_model_track_data& data, mixer_track_data_property property,
                          mixer_track_data_property_value value);
bool apply_track_property(mixer_model_track_data& data, std::int32_t track, track_info_property property,
                          track_info_property_value value);
// Pair i goes to track i. A count that differs from the tracks is logged at
// warning level; the tracks that have a pair still take it.
void apply_meters(mixer_model_track_data& data, const mixer_meters& meters);

}  // namespace vq::odr::models
