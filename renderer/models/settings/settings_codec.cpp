/*
 * Maps the settings record to and from MessagePack by listing which key belongs to which member,
 * and offers reading, partial updating and packing on top of that. The specializations come first
 * because C++ requires them to be declared before the functions below use them. The calls pass no
 * registry, in keeping with the text-only keys. A partial update travels in two steps:
 * convert_settings_update notes which fields arrived, and apply_to later carries them into the
 * current settings.
 */
#include "models/codec/record_codec.hpp"
#include "models/midi_mappings/midi_template_codec.hpp"
#include "models/settings/settings_model_data.hpp"
#include "models/settings/settings_value_names.hpp"

#include "base/msgpack_support/msgpack_adaptors.hpp"

namespace vq::odr::codec {

using namespace pmx::settings;

// An integer count of nanoseconds, kept as milliseconds (truncated towards
// zero) and written back as the milliseconds times 1,000,000.
template <>
struct field_codec<std::chrono::milliseconds> {
    // 1,999,999 ns is kept as 1 ms and written back as 1,000,000 ns, so anything below a
    // millisecond is lost on a round trip.
    static void read(const msgpack::object& object, const symbol_registry*, std::chrono::milliseconds& field)
    {
        field = object.as<vq::milliseconds_from_nanoseconds>();
    }
    static void write(record_packer& packer, const symbol_registry*, std::chrono::milliseconds field)
    {
        packer.pack_int64(static_cast<std::int64_t>(field.count()) * 1'000'000);
    }
};

template <>
struct record_layout<aftertouch_configuration> {
    using record = aftertouch_configuration;
    static constexpr key_form keys = key_form::text_only;
    static constexpr std::tuple fields{field{"curve", &record::curve}, field{"sensitivity", &record::sensitivity},
                                       field{"threshold", &record::threshold}, field{"delay", &record::delay}};
};

template <>
struct record_layout<settings_model_data> {
    using record = settings_model_data;
    static constexpr key_form keys = key_form::text_only;
    static constexpr std::tuple fields{
        field{"led_brightness", &record::led_brightness},
        field{"display_brightness", &record::display_brightness},
        field{"keyglow_enabled", &record::keyglow_enabled},
        field{"global_led_color", &record::global_led_color},
        field{"usb_midi_2_enabled", &record::usb_midi_2_enabled},
        field{"usage_data_tracking_enabled", &record::usage_data_tracking_enabled},
        field{"midi_output_port", &record::midi_output_port},
        field{"velocity_curve", &record::velocity_curve},
        field{"aftertouch_mode", &record::aftertouch_mode},
        field{"aftertouch_configuration", &record::aftertouch_configuration},
        field{"active_midi_template", &record::active_midi_template},
        field{"midi_templates", &record::midi_templates},
        field{"speak_browser_preset", &record::speak_browser_preset},
        field{"experimental_features_enabled", &record::experimental_features_enabled},
    };
};

// Stops the build when the list above and settings_wire_fields disagree, so a new entry needs both
// changed together.
static_assert(detail::field_count<settings_model_data> == settings_wire_fields);

}  // namespace vq::odr::codec

namespace vq::odr::pmx::settings {

settings_model_data convert_settings_model_data(const msgpack::object& object)
{
    return codec::read_record<settings_model_data>(object, nullptr);
}

settings_update convert_settings_update(const msgpack::object& object)
{
    settings_update update;
    // values starts as a default record and holds received data only where sent says so; read on
    // its own, it can't tell a default from a sent value.
    update.sent = codec::read_record_into(object, nullptr, update.values);
    return update;
}

void settings_update::apply_to(settings_model_data& current) const
{
    // If only led_brightness was sent, the other members of current keep their values instead of
    // being overwritten with defaults.
    codec::assign_fields(current, values, sent);
}

void pack_settings_model_data(codec::record_packer& packer, const settings_model_data& settings)
{
    codec::write_record(packer, nullptr, settings);
}

}  // namespace vq::odr::pmx::settings
