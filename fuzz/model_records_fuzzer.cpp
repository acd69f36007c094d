// Feeds one arbitrary msgpack value to every reader of the host data models,
// with or without a symbol registry, within the decoding budget of a host
// message of its size, and arbitrary text to the version
// parser. Readers may only refuse input with msgpack::type_error (or
// std::invalid_argument for a version text); anything else that escapes, and
// every sanitizer report, is a finding. A record that was read must read back
// from what its writer makes of it, to the same bytes.

#include "base/msgpack_support/decoding_scope.hpp"
#include "base/msgpack_support/symbol_registry.hpp"
#include "base/msgpack_support/unpack_limits.hpp"
#include "base/semver/semver.hpp"
#include "models/codec/record_codec.hpp"
#include "models/connection/accessibility.hpp"
#include "models/connection/handshake.hpp"
#include "models/connection/instance_info.hpp"
#include "models/connection/notifications.hpp"
#include "models/connection/system_command.hpp"
#include "models/connection/data_tracking.hpp"
#include "models/fluxplay/device_owned_viewstate.hpp"
#include "models/midi_mappings/midi_template_codec.hpp"
#include "models/settings/settings_model_data.hpp"
#include "models/template_transfer/midi_template_transfer.hpp"
#include "models/fluxplay_engines/fluxplay_engine_state.hpp"
#include "models/instance/instance_client_state_data.hpp"
#include "models/key_glow/keyglow_model.hpp"
#include "models/browser/browser_results.hpp"
#include "models/mixer/mixer_records.hpp"
#include "models/parameters/plugin_data.hpp"
#include "models/parameters/plugin_data_property.hpp"
#include "models/parameters/view_navigation.hpp"
#include "models/plugin_chain/plugin_chain_model_data.hpp"

#include <spdlog/spdlog.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace {

using vq::symbol;
using vq::msgpack_support::symbol_registry;

// A record with a field of every kind the framework converts.
enum class shade : std::uint8_t { dark, light, none };

// Serves three places of every_kind: the elements of `parts`, the field `nested` and one
// alternative of `pick`, so a change here alters the bytes of all three.
struct part {
    std::int16_t offset = 0;
    std::optional<shade> tint;
};

using choice = std::variant<std::monostate, part, float, std::pair<std::int32_t, bool>>;

// check_round_trip compares bytes and not records, so a member added here also needs an entry in
// record_layout<every_kind> below; without one its loss on the way would not show.
struct every_kind {
    bool flag = false;
    std::uint8_t small = 0;
    std::int64_t large = 0;
    std::uint64_t huge = 0;
    float ratio = 0;
    double precise = 0;
    std::string text;
    symbol name;
    shade tone = shade::dark;
    std::optional<std::string> note;
    std::vector<part> parts;
    // Holds at most four elements in place, while the msgpack array an input offers for it can be
    // longer, unlike `parts`, which can grow.
    boost::container::static_vector<std::uint32_t, 4> few;
    // The empty braces zero the four bytes; a std::array member without an initializer would start
    // with indeterminate values.
    std::array<std::uint8_t, 4> fixed{};
    std::pair<float, std::string> couple;
    boost::static_strings::static_string<16> label;
    boost::uuids::uuid id{};
    // A default record holds std::monostate, the first alternative, which is named "nothing"
    // below.
    choice pick;
    part nested;
};

}  // namespace

namespace vq::odr::codec {

// The names stand in the order of the enumerators, whose values run from 0 to 2: "light" is at
// index 1, as shade::light is 1. These specializations must come before the first use of
// read_record or write_record on the types, or the program is ill-formed.
template <>
struct enum_names<shade> {
    static constexpr name_list<3> names{"dark", "light", "none"};
};

// One name for each alternative, in the order of the variant: index 0 is std::monostate, 1 is
// part, 2 is the float ("amount") and 3 is the pair. Reordering `choice` means reordering this
// list too.
template <>
struct alternative_names<choice> {
    static constexpr name_list<4> names{"nothing", "part", "amount", "pair"};
};

// Ties each key to a pointer to the member that holds its value, so a renamed member can keep its
// key.
template <>
struct record_layout<part> {
    static constexpr std::tuple fields{field{"offset", &part::offset}, field{"tint", &part::tint}};
};

// Lists the 18 members of every_kind in the order of their declaration. A key is a string of its
// own, so the compiler does not notice when it differs from the member's name.
template <>
struct record_layout<every_kind> {
    using r = every_kind;
    static constexpr std::tuple fields{
        field{"flag", &r::flag},   field{"small", &r::small},   field{"large", &r::large},
        field{"huge", &r::huge},   field{"ratio", &r::ratio},   field{"precise", &r::precise},
        field{"text", &r::text},   field{"name", &r::name},     field{"tone", &r::tone},
        field{"note", &r::note},   field{"parts", &r::parts},   field{"few", &r::few},
        field{"fixed", &r::fixed}, field{"couple", &r::couple}, field{"label", &r::label},
        field{"id", &r::id},       field{"pick", &r::pick},     field{"nested", &r::nested},
    };
};

}  // namespace vq::odr::codec

namespace {

// Names the inputs can refer to by id: keys, enumeration and alternative
// names of the records above and of the connection records.
const symbol_registry& fuzz_registry()
{
    // Static, so the reference handed out stays valid for the whole process and the names are
    // added once, not for each input.
    static symbol_registry registry;
    // The initializer of this static runs on the first call and fills `registry`, which therefore
    // has to be declared before it. The lambda needs no capture because `registry` is static too.
    static const bool filled = [] {
        // The list is fixed, so a saved input meets the same registry when it is replayed. Some
        // names of the records above, such as "large", "dark" and "nothing", are left out, so a
        // writer given the registry meets both names it holds and names it lacks.
        for (const char* name : {"flag", "small", "text", "name", "tone", "pick", "nested", "light", "part", "pair",
                                 "offset", "tint", "connected", "reboot", "self_test", "level", "title", "info",
                                 "view_address", "vts2_view_address", "section_index", "plugin_data", "parameters",
                                 "background", "discrete_parameter", "index", "display_value", "plugins",
                                 "identifier", "instrument", "vts2", "keybed", "client_midi_addressing",
                                 "transport_section_state", "playing", "arpeggiator_engine", "engine_model",
                                 "note_repeat", "harmonizer", "softbutton_shortcuts", "items", "selection"}) {
            registry.add(symbol(name));
        }
        return true;
    }();
    // Counts as a use of `filled`, whose value matters to nobody; only its initializer does.
    static_cast<void>(filled);
    return registry;
}

// The registry may be null. A caller that reads the bytes back has to pass the reader the same
// one, since names may have been written as ids.
std::vector<char> written(const every_kind& record, const symbol_registry* registry)
{
    vq::msgpack_support::size_prefixed_buffer buffer(256);
    vq::odr::codec::record_packer packer(buffer);
    vq::odr::codec::write_record(packer, registry, record);
    const auto payload = buffer.payload();
    const auto* bytes = reinterpret_cast<const char*>(payload.data);
    // Copies the bytes out, because the buffer ends with this function. The braces pick the
    // vector's iterator-range constructor: two pointers cannot be taken as a list of char.
    return {bytes, bytes + payload.size};
}

// Reads what the writer made of `record` and writes it again.
void check_round_trip(const every_kind& record, const symbol_registry* registry)
{
    const std::vector<char> first = written(record, registry);
    // The handle owns the memory of the unpacked objects, so it has to outlive the reading. Bytes
    // that msgpack cannot unpack throw msgpack::unpack_error, which no caller catches, so a writer
    // that makes malformed output ends the run.
    const auto handle = msgpack::unpack(first.data(), first.size());
    const auto again = vq::odr::codec::read_record<every_kind>(handle.get(), registry);
    // Comparing bytes needs no operator== on the records and copes with NaN: a NaN in `ratio`
    // differs from itself as a float, but its bytes can be compared.
    if (written(again, registry) != first) {
        // An abort ends the process, and libFuzzer reports it as a crash and keeps the input.
        std::abort();
    }
}

// For readers whose result is not written again: the value is dropped, and what counts is how the
// call ends. Other exceptions, such as std::out_of_range or std::bad_alloc, pass through and end
// the run. The reader must take (object, registry); those that take the object alone are wrapped
// first.
template <typename Reader>
void read_with(Reader reader, const msgpack::object& object, const symbol_registry* registry)
{
    try {
        static_cast<void>(reader(object, registry));
    } catch (const msgpack::type_error&) {
    } catch (const std::invalid_argument&) {
    }
}

// What `write` makes of `record` reads back to a record that it writes the same.
template <typename Record, typename Read, typename Write>
void check_written_reads_back(const Record& record, Read read, Write write, const symbol_registry* registry)
{
    // Both writes go through this one lambda, each with a fresh buffer, so nothing of the first
    // can leak into the second.
    const auto bytes_of = [&](const Record& r) {
        vq::msgpack_support::size_prefixed_buffer buffer(256);
        vq::odr::codec::record_packer packer(buffer);
        write(packer, registry, r);
        const auto payload = buffer.payload();
        const auto* bytes = reinterpret_cast<const char*>(payload.data);
        return std::vector<char>(bytes, bytes + payload.size);
    };
    // The reference is the writer's output and not the fuzz input, as msgpack has several
    // encodings of one value: an input may spell 5 in one byte or as a 32-bit integer in five, and
    // the writer need not choose the same.
    const std::vector<char> first = bytes_of(record);
    const auto handle = msgpack::unpack(first.data(), first.size());
    if (bytes_of(read(handle.get(), registry)) != first) {
        std::abort();
    }
}

// Parameter pages: the records, property updates (of the property `pick`
// chooses), and the encoders' moves over a layout and address sent as [host
// view state, device view state].
void read_parameter_pages(const msgpack::object& object, const symbol_registry* registry, std::size_t pick)
{
    namespace models = vq::odr::models;
    // Each reader has a try block of its own, so a refusal by one does not keep the object from
    // the next.
    try {
        const auto data = models::convert_parameter_page_plugin_data(object, registry);
        check_written_reads_back(data, models::convert_parameter_page_plugin_data,
                                 models::write_parameter_page_plugin_data, registry);
    } catch (const msgpack::type_error&) {
    }
    try {
        const auto value = models::convert_parameter_value(object, registry);
        check_written_reads_back(value, models::convert_parameter_value, models::write_parameter_value, registry);
    } catch (const msgpack::type_error&) {
    }
    try {
        const auto layout = models::read_host_owned_viewstate(object, registry);
        check_written_reads_back(layout, models::read_host_owned_viewstate, models::write_host_owned_viewstate,
                                 registry);
    } catch (const msgpack::type_error&) {
    }
    read_with(models::convert_parameter_page_viewmodel_data, object, registry);
    read_with(models::read_device_owned_viewstate, object, registry);
    read_with(models::convert_parameter_page_plugin_data_property, object, registry);
    {
        // Gives a value from 0 to 4: a pick of 7 reads the object as property 2. If the
        // enumeration grows, the 5 has to grow with it, or the new property is not reached here.
        const auto property = static_cast<models::parameter_page_plugin_data_property>(pick % 5);
        try {
            models::parameter_page_plugin_data<vq::odr::protocol::device_asset_id> data;
            // The value is converted before apply_plugin_data_property is entered, so a refused
            // value leaves `data` untouched.
            models::apply_plugin_data_property(
                data, property, models::convert_parameter_page_plugin_data_property_value(object, property, registry));
        } catch (const msgpack::type_error&) {
        }
    }
    // The type has to be tested first: `via` is a union, and its array member means something only
    // when the object is an array. The size test then allows ptr[0] and ptr[1] below.
    if (object.type != msgpack::type::ARRAY || object.via.array.size != 2) {
        return;
    }
    try {
        const auto layout = models::read_host_owned_viewstate(object.via.array.ptr[0], registry);
        const auto address = models::read_device_owned_viewstate(object.via.array.ptr[1], registry).view_address;
        // The address comes from the input and is not checked against the layout first, so these
        // functions have to cope with one that points at no section or page of it. Their results
        // are dropped; a crash or a sanitizer report is what would show.
        static_cast<void>(models::view_address_page_count(layout, address));
        static_cast<void>(models::view_address_page_index(layout, address));
        static_cast<void>(models::view_address_has_previous(layout, address));
        static_cast<void>(models::view_address_has_next(layout, address));
        static_cast<void>(models::view_address_sections(layout, address));
        static_cast<void>(models::view_address_clamp(layout, address));
        // The `<=` is deliberate in effect: besides the encoders 0 to page size minus one, it asks
        // for the index equal to the page size, the first beyond a page.
        for (std::size_t encoder = 0; encoder <= models::view_address_page_size; ++encoder) {
            static_cast<void>(models::view_address_parameter(layout, address, encoder));
        }
        // Eight moves, four step counts by two units, each from the same starting address and not
        // from the result of the move before.
        for (const int steps : {-2, -1, 1, 2}) {
            for (const auto unit : {models::view_address_unit::slot, models::view_address_unit::page}) {
                const auto moved = models::view_address_increment(layout, address, steps, unit);
                // An empty result is accepted as a move that is not possible. An address that is
                // returned must be valid in the layout, even when the move started from one that
                // was not.
                if (moved && !models::view_address_is_valid(layout, *moved)) {
                    std::abort();
                }
            }
        }
    } catch (const msgpack::type_error&) {
    }
}

// The records of a host instance. The plug-in chain and the Fluxplay engines
// are sent as [client, record]; their predicates and checked accessors run
// over whatever index the host sent.
void read_instance_records(const msgpack::object& object, const symbol_registry* registry)
{
    namespace models = vq::odr::models;
    // The pack functions used below write [client, record], while the converters take the bare
    // record. This wraps a converter so that it skips the client and reads the second element.
    // `convert` is captured by value because the inner lambda outlives this call.
    const auto record_of_params = [](auto convert) {
        return [convert](const msgpack::object& params, const symbol_registry* r) {
            if (params.type != msgpack::type::ARRAY || params.via.array.size != 2) {
                // The array was made by the writer and not by the input, so a different shape is
                // an error of the writer and not a refusal.
                std::abort();
            }
            return convert(params.via.array.ptr[1], r);
        };
    };
    try {
        const auto chain = models::convert_plugin_chain_model_data(object, registry);
        // Nothing here compares the index with the number of plug-ins, so the accessor has to cope
        // with an empty chain and with an index past its end.
        static_cast<void>(chain.current_plugin());
        static_cast<void>(chain.has_previous_plugin() || chain.has_next_plugin() || chain.can_move_current_forward() ||
                          chain.can_move_current_backward() || chain.can_remove_current() ||
                          chain.can_bypass_current());
        check_written_reads_back(
            chain, record_of_params(models::convert_plugin_chain_model_data),
            [](auto& packer, const symbol_registry* r, const auto& c) {
                // The client is a placeholder: it is the same in both writes, and record_of_params
                // steps over it when reading.
                models::pack_plugin_chain_model_data(packer, r, symbol("fuzz"), c);
            },
            registry);
    } catch (const msgpack::type_error&) {
    }
    try {
        const auto state = models::convert_fluxplay_engine_state(object, registry);
        check_written_reads_back(
            state, record_of_params(models::convert_fluxplay_engine_state),
            [](auto& packer, const symbol_registry* r, const auto& s) {
                // As for the chain, the client name only fills the first element of the pair.
                models::pack_fluxplay_engine_state(packer, r, symbol("fuzz"), s);
            },
            registry);
    } catch (const msgpack::type_error&) {
    }
    read_with(vq::odr::pmx::instance::convert_host_owned_instance_client_state_data, object, registry);
    read_with(vq::odr::pmx::keyglow::convert_keyglow_model, object, registry);
}

// The device's own records: settings (read as a whole and as an update), MIDI
// templates with their mappings and transfer, the Fluxplay view state and
// stored usage-data values. Templates and settings travel as text only.
void read_device_records(const msgpack::object& object, const symbol_registry* registry)
{
    namespace settings = vq::odr::pmx::settings;
    namespace templates = vq::odr::midi_mappings::midi_template_codec;
    // Turns a decoder that fills an output argument into one that returns its result, the form
    // check_written_reads_back expects. Each call starts from a new template, so nothing of an
    // earlier reading remains in it.
    const auto read_template = [](const msgpack::object& o, const symbol_registry*) {
        vq::odr::midi_mappings::midi_template result;
        templates::decode_midi_template(o, result);
        return result;
    };
    try {
        // The conversion runs as an argument, so a refused input leaves for the catch before
        // anything is written.
        check_written_reads_back(
            settings::convert_settings_model_data(object),
            [](const msgpack::object& o, const symbol_registry*) { return settings::convert_settings_model_data(o); },
            [](auto& packer, const symbol_registry*, const auto& s) { settings::pack_settings_model_data(packer, s); },
            registry);
    } catch (const msgpack::type_error&) {
    }
    try {
        // The update is applied to a default-constructed record, so what it does not set keeps
        // that record's values.
        settings::settings_model_data current;
        settings::convert_settings_update(object).apply_to(current);
    } catch (const msgpack::type_error&) {
    }
    try {
        check_written_reads_back(
            read_template(object, registry), read_template,
            [](auto& packer, const symbol_registry*, const auto& t) { templates::encode_midi_template(packer, t); },
            registry);
    } catch (const msgpack::type_error&) {
    }
    // Gives a reader that takes the object alone the two-argument form of read_with; the registry
    // is accepted and ignored.
    const auto text_only = [](auto read) {
        return [read](const msgpack::object& o, const symbol_registry*) { return read(o); };
    };
    read_with(text_only(templates::decode_midi_templates), object, registry);
    read_with(text_only(templates::decode_knob_mapping), object, registry);
    read_with(text_only(templates::decode_button_mapping), object, registry);
    read_with(text_only(templates::decode_continuous_mapping), object, registry);
    read_with(text_only(templates::decode_switch_mapping), object, registry);
    read_with(text_only(templates::decode_pedal_assignment), object, registry);
    try {
        check_written_reads_back(
            vq::odr::protocol::convert_midi_template_transfer_event(object, registry),
            vq::odr::protocol::convert_midi_template_transfer_event,
            [](auto& packer, const symbol_registry*, const auto& e) {
                // The writer takes no registry, though the reader does, so this lambda drops it.
                vq::odr::protocol::pack_midi_template_transfer_event(packer, e);
            },
            registry);
    } catch (const msgpack::type_error&) {
    }
    try {
        check_written_reads_back(vq::odr::models::convert_fluxplay_device_owned_viewstate(object, registry),
                                 vq::odr::models::convert_fluxplay_device_owned_viewstate,
                                 vq::odr::models::pack_fluxplay_device_owned_viewstate, registry);
    } catch (const msgpack::type_error&) {
    }
    try {
        // convert_property_value fills an output argument too; the wrapper returns the value, so
        // the same lambda can read the input and the writer's bytes.
        const auto read_value = [](const msgpack::object& o, const symbol_registry*) {
            vq::odr::protocol::property_value value;
            vq::odr::protocol::convert_property_value(o, value);
            return value;
        };
        check_written_reads_back(
            read_value(object, registry), read_value,
            [](auto& packer, const symbol_registry*, const auto& v) {
                vq::odr::protocol::pack_property_value(packer, v);
            },
            registry);
    } catch (const msgpack::type_error&) {
    }
}

// The browser and the mixer: whole records, and a single filter, selection
// and track property read as the field of the property `pick` chooses.
void read_browser_and_mixer(const msgpack::object& object, const symbol_registry* registry, std::size_t pick)
{
    namespace models = vq::odr::models;
    try {
        const auto data = models::convert_browser_data(object, registry);
        // The packer is a template passed as a value, so its type argument has to be spelled out:
        // the parameter `Write` offers nothing to deduce it from.
        check_written_reads_back(data, models::convert_browser_data,
                                 models::pack_browser_data<vq::odr::protocol::device_asset_id>, registry);
    } catch (const msgpack::type_error&) {
    }
    try {
        const auto mixer = models::convert_mixer_model_track_data(object, registry);
        check_written_reads_back(mixer, models::convert_mixer_model_track_data, models::pack_mixer_model_track_data,
                                 registry);
    } catch (const msgpack::type_error&) {
    }
    read_with(models::convert_sound_item, object, registry);
    read_with(models::convert_browser_settings, object, registry);
    read_with(models::convert_sound_selection, object, registry);
    read_with(models::convert_browser_filters_property, object, registry);
    read_with(models::convert_mixer_meters, object, registry);
    read_with(models::convert_track_info_property, object, registry);
    read_with(models::convert_mixer_track_data_property, object, registry);
    {
        // Gives 0 to 9, so a pick of 23 chooses property 3. The modulus has to follow the number
        // of enumerators.
        const auto property = static_cast<models::browser_filters_property>(pick % 10);
        try {
            models::device_browser_filters filters;
            models::apply_filter(filters, property, models::convert_browser_filter_value(object, property, registry));
            // The selection is applied to the same filters that have just taken the value, so both
            // act on one property of one record.
            models::apply_filter_selection(filters, property,
                                           models::convert_browser_filter_selection(object, property, registry));
        } catch (const msgpack::type_error&) {
        }
    }
    {
        // Gives 0 to 14; the pick of 23 that chose browser filter 3 chooses track property 8.
        const auto property = static_cast<models::track_info_property>(pick % 15);
        try {
            models::mixer_model_track_data mixer;
            // The property is applied to track 0, which must exist: a default-constructed mixer
            // has been given no track yet.
            mixer.track_infos.resize(1);
            models::apply_track_property(mixer, 0, property,
                                         models::convert_track_info_property_value(object, property, registry));
        } catch (const msgpack::type_error&) {
        }
    }
}

// One object goes through every group of readers in turn. The groups catch refusals themselves, so
// the order decides only which finding shows first when an input has several.
void read_everything(const msgpack::object& object, const symbol_registry* registry, std::size_t pick)
{
    read_browser_and_mixer(object, registry, pick);
    read_device_records(object, registry);
    read_parameter_pages(object, registry, pick);
    read_instance_records(object, registry);
    read_with(vq::odr::protocol::pmx::convert_handshake, object, registry);
    read_with(vq::odr::models::convert_notification_content, object, registry);
    read_with(vq::odr::models::convert_global_notification, object, registry);
    read_with(vq::odr::models::convert_client_notification, object, registry);
    read_with(vq::odr::convert_instance_info, object, registry);
    read_with(vq::odr::system::convert_system_command, object, registry);
    read_with(vq::odr::protocol::convert_accessibility_status, object, registry);
    try {
        // Reading the input comes first and may be refused; the round trip starts only from a
        // record that was read.
        check_round_trip(vq::odr::codec::read_record<every_kind>(object, registry), registry);
    } catch (const msgpack::type_error&) {
    }
}

}  // namespace

// libFuzzer calls this once, before the first input. The log level belongs to the whole process,
// so setting it here covers each run.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // No log line is formatted: the readers log every field they refuse, and
    // formatting those lines would take most of each run. The printer of
    // outside data runs in the harnesses that format their logs.
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A view and not a copy: the version parser and the msgpack parser both work on libFuzzer's
    // own bytes, which stay valid until this function returns.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const semver::version version = semver::version::from_string(text);
        // The text may differ from the input, but parsing it must give an equal version. The test
        // comes before the unpacking, so bytes that are no msgpack still exercise the version
        // parser.
        if (semver::version::from_string(version.to_string()) != version) {
            std::abort();
        }
    } catch (const std::invalid_argument&) {
    }

    // Declared outside the try block because the readers below use the objects it owns.
    msgpack::object_handle handle;
    try {
        // The two null pointers are there only to reach the limits, the last argument. Exceeding
        // one throws a kind of unpack_error, as truncated input does, so an empty input ends here
        // too.
        handle = msgpack::unpack(text.data(), text.size(), nullptr, nullptr,
                                 vq::msgpack_support::unpack_limit_for(size));
    } catch (const msgpack::unpack_error&) {
        // Returning 0 and not -1 lets libFuzzer keep the input in its corpus, as it may have
        // reached something new in the version parser.
        return 0;
    }
    // The reading has the budget of a host message of its size. Inputs of odd
    // size are read with the symbol registry, the others without; the rest of
    // the size picks the properties a value is read as (bytes after the value
    // are ignored, so every choice is a few bytes away). Reading a value as
    // every property instead took a fifth of each run, most of it refusals.
    const vq::msgpack_support::decoding_scope decoding(size);
    // An input of 47 bytes is odd, so it gets the registry, and its pick is 23. One of 46 bytes
    // has the same pick without the registry, so each choice can be met in both ways.
    read_everything(handle.get(), size % 2 == 1 ? &fuzz_registry() : nullptr, size / 2);
    return 0;
}
