/*
 * Converts the engines' record and the preferred focus between the models and msgpack, and loads
 * both from their files. Saving copies the model into a file record through the `from` functions
 * and packs that. Loading makes a file record of the current model, reads the file over it and
 * copies it back through `apply_to`. The layouts and field codecs in between give the key names,
 * the allowed ranges and the way a nested part is read. A value out of range throws; the load
 * functions log any std::exception but std::bad_alloc and return normally.
 */
#include "settings/play_assist_files.hpp"

#include "base/midi/universal_packet.hpp"
#include "board/files/file_helpers.hpp"
#include "models/codec/record_codec.hpp"
#include "settings/play_assist_names.hpp"
#include "settings/settings_files.hpp"

#include <spdlog/spdlog.h>

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The file keeps the record in parts that differ a little from the model's:
// the chord position is a map of its own, the arpeggiator's page and the
// MIDI configuration's tempo are not kept. Each part has its file record
// here, converted from and to the model's.
namespace vq::odr::renderer::play_assist_file {

struct chord_position {
    std::int32_t position = 0;
    bool auto_position = false;
};

struct scale_part {
    bool enabled = false;
    models::root_note root_note{};
    scale_selection scale{};
    models::scale_mode scale_mode{};
    models::mapping_mode mapping_mode{};
    models::chromatic_chord chromatic_chord{};
    models::diatonic_chord diatonic_chord{};
    models::chord_set chord_set{};
    chord_position position;

    static scale_part from(const models::scale_model_data& data)
    {
        // The values are matched to members by position, so this list must follow the order in
        // which scale_part declares them. The inner braces build the nested chord_position from
        // two flat members of the model.
        return {data.enabled,         data.root_note,      data.scale,     data.scale_mode, data.mapping_mode,
                data.chromatic_chord, data.diatonic_chord, data.chord_set, {data.position, data.auto_position}};
    }
    void apply_to(models::scale_model_data& data) const
    {
        // Replaces the model's whole scale part, again by position, and unfolds the chord position
        // into its last two values. The arpeggiator and MIDI parts instead assign member by
        // member, because they must spare what the file does not keep.
        data = {enabled,        root_note, scale, scale_mode, mapping_mode, chromatic_chord, diatonic_chord,
                chord_set,      position.position, position.auto_position};
    }
};

using shortcut_array = std::array<models::arpeggiator_shortcut_data, models::arpeggiator_model_data::shortcut_count>;

// The four shortcuts; the file may hold fewer.
struct shortcuts {
    // The wrapper gives the array a type of its own, to which the field codec below attaches its
    // rule for short arrays.
    shortcut_array records;
};

struct arpeggiator_part {
    bool enabled = false;
    models::arpeggiator_mode mode{};
    bool hold = false;
    play_assist_file::shortcuts shortcuts;
    // An index into the shortcuts above, so it must stay below shortcut_count; the layout's check
    // refuses anything else.
    std::uint8_t current_shortcut = 0;

    static arpeggiator_part from(const models::arpeggiator_model_data& data)
    {
        return {data.enabled, data.mode, data.hold, {data.shortcuts}, data.current_shortcut};
    }
    void apply_to(models::arpeggiator_model_data& data) const
    {
        // Only these five members are assigned, so the page that the model holds survives a load.
        data.enabled = enabled;
        data.mode = mode;
        data.hold = hold;
        data.shortcuts = shortcuts.records;
        data.current_shortcut = current_shortcut;
    }
};

struct midi_configuration_part {
    bool use_external_midi_clock = false;
    bool send_midi_clock = false;
    std::uint8_t input_note_group = 0;
    std::uint8_t destination_group = 0;

    static midi_configuration_part from(const models::midi_configuration_data& data)
    {
        return {data.use_external_midi_clock, data.send_midi_clock, data.input_note_group, data.destination_group};
    }
    // Compares just the kept members, which is what lets same_stored_midi_configuration overlook
    // the tempo.
    friend bool operator==(const midi_configuration_part&, const midi_configuration_part&) = default;

    void apply_to(models::midi_configuration_data& data) const
    {
        data.use_external_midi_clock = use_external_midi_clock;
        data.send_midi_clock = send_midi_clock;
        data.input_note_group = input_note_group;
        data.destination_group = destination_group;
    }
};

struct record {
    scale_part scale_model;
    arpeggiator_part arpeggiator_model;
    midi_configuration_part midi_configuration;
    models::fluxplay_focus_kind fluxplay_focus{};

    static record from(const models::fluxplay_engine_model_data& data)
    {
        return {scale_part::from(data.scale_model), arpeggiator_part::from(data.arpeggiator_model),
                midi_configuration_part::from(data.midi_configuration), data.fluxplay_focus};
    }
    void apply_to(models::fluxplay_engine_model_data& data) const
    {
        scale_model.apply_to(data.scale_model);
        arpeggiator_model.apply_to(data.arpeggiator_model);
        midi_configuration.apply_to(data.midi_configuration);
        data.fluxplay_focus = fluxplay_focus;
    }
};

// A shortcut that the file lacks.
constexpr models::arpeggiator_shortcut_data missing_shortcut =
    models::shortcut_with_rate(models::arpeggiator_rate::quarter);

// Reports a value out of range with the exception msgpack itself uses for a value of the wrong
// type, so the load functions handle both alike. It ends the read of the whole file, not just of
// one field.
void refuse_unless(bool in_range)
{
    if (!in_range) {
        throw msgpack::type_error();
    }
}

}  // namespace vq::odr::renderer::play_assist_file

namespace vq::odr::codec {

namespace file = renderer::play_assist_file;

// The specialisations run from the innermost record to the outermost: an explicit specialisation
// has to be declared before the first use that would instantiate the general template.
template <>
struct record_layout<file::chord_position> {
    using record = file::chord_position;
    static constexpr key_form keys = key_form::text_only;
    // The strings are the keys in the file. A member can be renamed freely, but after a change of
    // key the values in existing files are no longer found under it.
    static constexpr std::tuple fields{field{"position", &record::position},
                                       field{"auto_position", &record::auto_position}};
    // Both ends are allowed: -8 and 8 pass, 9 throws.
    static void check(const record& position) { file::refuse_unless(position.position >= -8 && position.position <= 8); }
};

template <>
struct record_layout<file::scale_part> {
    using record = file::scale_part;
    static constexpr key_form keys = key_form::text_only;
    static constexpr std::tuple fields{
        field{"enabled", &record::enabled},
        field{"root_note", &record::root_note},
        field{"scale", &record::scale},
        field{"scale_mode", &record::scale_mode},
        field{"mapping_mode", &record::mapping_mode},
        field{"chromatic_chord", &record::chromatic_chord},
        field{"diatonic_chord", &record::diatonic_chord},
        field{"chord_set", &record::chord_set},
        field{"position", &record::position},
    };
};

// Shortcuts are stored straight from the model's type, with no file record in between, so a new
// member is kept only once it is listed here.
template <>
struct record_layout<models::arpeggiator_shortcut_data> {
    using record = models::arpeggiator_shortcut_data;
    static constexpr key_form keys = key_form::text_only;
    static constexpr std::tuple fields{
        field{"rate", &record::rate},
        field{"swing", &record::swing},
        field{"gate", &record::gate},
        field{"type", &record::type},
        field{"sequence_number", &record::sequence_number},
        field{"octaves", &record::octaves},
        field{"dynamic", &record::dynamic},
        field{"retrigger", &record::retrigger},
        field{"repeat", &record::repeat},
        field{"offset", &record::offset},
        field{"inversion", &record::inversion},
        field{"min_key", &record::min_key},
        field{"max_key", &record::max_key},
    };
    // Octaves and repeats count from 1 to 8.
    static void check(const record& shortcut)
    {
        // With octaves 8 and repeat 0 the first test passes and the second throws.
        file::refuse_unless(shortcut.octaves >= 1 && shortcut.octaves <= 8);
        file::refuse_unless(shortcut.repeat >= 1 && shortcut.repeat <= 8);
    }
};

// An array of at most four maps, read into four fresh shortcuts.
template <>
struct field_codec<file::shortcuts> {
    // Fills a local array and assigns it at the end, so a fault in any element leaves `field` as
    // it was. With two maps in the file, records 0 and 1 are read and records 2 and 3 stay
    // missing_shortcut.
    static void read(const msgpack::object& object, const symbol_registry* registry, file::shortcuts& field)
    {
        const auto elements = detail::array_elements(object);
        // Has to come before the loop, since it bounds the index into `records`: a fifth element
        // throws here instead of being written past the end.
        file::refuse_unless(elements.size() <= field.records.size());
        file::shortcut_array records;
        // The maps are read over these values, so a key absent from a map also takes its value
        // from missing_shortcut.
        records.fill(file::missing_shortcut);
        for (std::size_t i = 0; i < elements.size(); ++i) {
            read_record_into(elements[i], registry, records[i]);
        }
        field.records = records;
    }
    static void write(record_packer& packer, const symbol_registry* registry, const file::shortcuts& field)
    {
        // Writes the whole array, so a file that held fewer shortcuts holds all of them after the
        // next save.
        write_field(packer, registry, field.records);
    }
};

template <>
struct record_layout<file::arpeggiator_part> {
    using record = file::arpeggiator_part;
    static constexpr key_form keys = key_form::text_only;
    static constexpr std::tuple fields{
        field{"enabled", &record::enabled},
        field{"mode", &record::mode},
        field{"hold", &record::hold},
        field{"shortcuts", &record::shortcuts},
        field{"current_shortcut", &record::current_shortcut},
    };
    static void check(const record& part)
    {
        // The index is unsigned and needs no lower bound: with four shortcuts, 3 passes and 4
        // throws.
        file::refuse_unless(part.current_shortcut < models::arpeggiator_model_data::shortcut_count);
    }
};

template <>
struct record_layout<file::midi_configuration_part> {
    using record = file::midi_configuration_part;
    static constexpr key_form keys = key_form::text_only;
    static constexpr std::tuple fields{
        field{"use_external_midi_clock", &record::use_external_midi_clock},
        field{"send_midi_clock", &record::send_midi_clock},
        field{"input_note_group", &record::input_note_group},
        field{"destination_group", &record::destination_group},
    };
    // A group is the four-bit field of a MIDI packet.
    static void check(const record& part)
    {
        file::refuse_unless(part.input_note_group < ::midi::group_count &&
                             part.destination_group < ::midi::group_count);
    }
};

// A part is read into a fresh part of initial values and replaces the held
// one only once it has been read whole.
template <typename Part, typename Model>
struct fresh_part_codec {
    static void read(const msgpack::object& object, const symbol_registry* registry, Part& field)
    {
        // The initial values come from a default-built model, not from the defaults written in the
        // file record, so the two cannot drift apart in what a missing key yields.
        Part fresh = Part::from(Model{});
        read_record_into(object, registry, fresh);
        // Not reached when the read throws, so the field holds either the old part or the complete
        // new one.
        field = fresh;
    }
    static void write(record_packer& packer, const symbol_registry* registry, const Part& field)
    {
        write_record(packer, registry, field);
    }
};

template <>
struct field_codec<file::scale_part> : fresh_part_codec<file::scale_part, models::scale_model_data> {};
template <>
struct field_codec<file::arpeggiator_part> : fresh_part_codec<file::arpeggiator_part, models::arpeggiator_model_data> {
};
template <>
struct field_codec<file::midi_configuration_part>
    : fresh_part_codec<file::midi_configuration_part, models::midi_configuration_data> {};

template <>
struct record_layout<file::record> {
    using record = file::record;
    static constexpr key_form keys = key_form::text_only;
    static constexpr std::tuple fields{
        field{"scale_model", &record::scale_model},
        field{"arpeggiator_model", &record::arpeggiator_model},
        field{"midi_configuration", &record::midi_configuration},
        field{"fluxplay_focus", &record::fluxplay_focus},
    };
};

}  // namespace vq::odr::codec

namespace vq::odr::renderer {
namespace {

// The input note group the engines play after every start.
constexpr std::uint8_t loaded_input_note_group = 4;

// Gives nothing when the file is absent or cannot be read, and throws when its bytes do not
// unpack. `not_found` is the start of the log line for an absent file.
std::optional<msgpack::object_handle> read_value(const std::string& path, std::string_view not_found)
{
    if (!std::filesystem::exists(path)) {
        spdlog::info("{}: '{}'", not_found, path);
        return std::nullopt;
    }
    const auto bytes = vq::stm32mp1::read_file_to_byte_array(path.c_str());
    if (!bytes) {
        return std::nullopt;
    }
    // The handle keeps its own copy of the strings, so it stays usable after `bytes` is destroyed
    // on return.
    return settings_files::unpack_first_value(*bytes);
}

}  // namespace

// Making the file record drops the page and the tempo before anything is packed.
void pack_play_assist_data(codec::record_packer& packer, const models::fluxplay_engine_model_data& data)
{
    codec::write_record(packer, nullptr, play_assist_file::record::from(data));
}

void pack_global_play_assist_focus(codec::record_packer& packer, models::play_assist_focus preferred)
{
    // Packs one bare name with no map around it, which is the form load_global_play_assist_focus
    // expects.
    codec::pack_enum_symbol(packer, nullptr, preferred);
}

bool same_stored_midi_configuration(const models::midi_configuration_data& a,
                                    const models::midi_configuration_data& b)
{
    using part = play_assist_file::midi_configuration_part;
    // Two configurations that differ in tempo alone give equal parts, since `from` does not copy
    // the tempo. A member added to the part joins the comparison by itself.
    return part::from(a) == part::from(b);
}

void load_play_assist_data(models::fluxplay_engine_model_data& data)
{
    // Starting from `data` is what lets a part missing from the file return to the model
    // unchanged.
    auto file = play_assist_file::record::from(data);
    try {
        if (const auto value = read_value(settings_files::play_assist_data_path(),
                                          "DeviceSettings: Play Assist engine data not found")) {
            codec::read_record_into(value->get(), nullptr, file);
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory says nothing about the file, so it goes on to the caller, with
        // `data` still untouched. This handler must stand first, because std::bad_alloc is a
        // std::exception too.
        throw;
    } catch (const std::exception&) {
        spdlog::error("DeviceSettings: cannot load Play Assist engine data");
    }
    // Runs after a fault as well: if the scale was read and the arpeggiator then threw, the model
    // gets the new scale and its own old arpeggiator.
    file.apply_to(data);
    // Must follow apply_to, which would otherwise bring the stored group back: a file with group 7
    // still ends up with 4.
    data.midi_configuration.input_note_group = loaded_input_note_group;
}

void load_global_play_assist_focus(models::global_play_assist_data& data)
{
    try {
        if (const auto value = read_value(settings_files::global_play_assist_path(),
                                          "DeviceSettings: Global Play Assist Model data not found")) {
            // The name is converted before the assignment, so a conversion that throws leaves the
            // old focus in place.
            data.preferred_focus = codec::enum_from_name<models::play_assist_focus>(value->get());
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        spdlog::error("DeviceSettings: cannot load Global Play Assist Model data");
    }
}

}  // namespace vq::odr::renderer
