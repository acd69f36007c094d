/*
 * Maps the key-light variant to and from its one-entry MessagePack map. The specializations below
 * give the generic field codec the alternatives' wire names and a reader and writer for each
 * payload; the two functions at the end only enter that codec. The specializations must stay above
 * those functions, which cause them to be used.
 */
#include "models/key_glow/keyglow_model.hpp"

#include "models/codec/field_codec.hpp"

#include <algorithm>
#include <array>

namespace vq::odr::codec {

template <>
struct alternative_names<pmx::keyglow::keyglow_model_data> {
    // Same order as the variant's alternatives: index 0 is device_owned_keyglow, index 1
    // key_lights.
    static constexpr name_list<2> names{"keybed", "client_midi_addressing"};
};

template <>
struct field_codec<pmx::keyglow::device_owned_keyglow> {
    static void read(const msgpack::object& object, const symbol_registry*, pmx::keyglow::device_owned_keyglow&)
    {
        // The alternative carries no data, so nil is the sole payload accepted and there is
        // nothing to store.
        if (object.type != msgpack::type::NIL) {
            throw msgpack::type_error();
        }
    }
    static void write(record_packer& packer, const symbol_registry*, pmx::keyglow::device_owned_keyglow)
    {
        packer.pack_nil();
    }
};

// An array of [note, LED value] pairs; one bad pair refuses the whole list.
template <>
struct field_codec<pmx::keyglow::key_lights> {
    // The LED palette's colour codes, in code order.
    static constexpr std::array<std::uint8_t, 19> color_codes{0, 1,  2,  3,  4,  5,  6,  7,  8, 9,
                                                              10, 11, 12, 13, 14, 15, 16, 30, 31};

    static void read(const msgpack::object& object, const symbol_registry*, pmx::keyglow::key_lights& field)
    {
        // Collected aside and moved into `field` at the end, so a throw halfway leaves `field` as
        // it was.
        pmx::keyglow::key_lights lights;
        for (const msgpack::object& pair : detail::array_elements(object)) {
            const auto note_and_value = detail::array_elements(pair);
            if (note_and_value.size() != 2) {
                throw msgpack::type_error();
            }
            // as<>() throws type_error itself for a number that does not fit the type, such as
            // note 128 or value 256.
            const auto note = note_and_value[0].as<std::int8_t>();
            const auto value = note_and_value[1].as<std::uint8_t>();
            // The shift drops the two low bits: 47 gives code 11 and passes, 68 gives 17 and is
            // refused. The binary search needs color_codes to stay sorted.
            if (!std::binary_search(color_codes.begin(), color_codes.end(), static_cast<std::uint8_t>(value >> 2))) {
                throw msgpack::type_error();
            }
            // Keeps the whole byte, low bits included.
            lights.emplace_back(midi_support::midi_note_nr(note), led_value(value));
        }
        field = std::move(lights);
    }
    static void write(record_packer& packer, const symbol_registry*, const pmx::keyglow::key_lights& field)
    {
        // The header promises this many elements, so the loop must pack exactly one pair per
        // light.
        packer.pack_array(static_cast<std::uint32_t>(field.size()));
        for (const auto& [note, value] : field) {
            packer.pack_array(2);
            packer.pack(note.value());
            packer.pack(value.value());
        }
    }
};

}  // namespace vq::odr::codec

namespace vq::odr::pmx::keyglow {

keyglow_model_data convert_keyglow_model(const msgpack::object& object,
                                         const msgpack_support::symbol_registry* registry)
{
    keyglow_model_data model;
    codec::read_field(object, registry, model);
    return model;
}

void pack_keyglow_model(codec::record_packer& packer, const msgpack_support::symbol_registry* registry,
                        const keyglow_model_data& model)
{
    codec::write_field(packer, registry, model);
}

}  // namespace vq::odr::pmx::keyglow
