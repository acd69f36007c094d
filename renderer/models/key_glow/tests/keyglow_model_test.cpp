/*
 * Checks which key-light maps the reader accepts and what it makes of them: the two alternatives,
 * the order and low bits of the pairs, refusals, long lists and registry ids. Inputs are written
 * as literals, mostly through lights, and decoded by read.
 */
#include "models/key_glow/keyglow_model.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "models/testing/registry_builder.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace vq::odr::models::testing;
using namespace vq::odr::pmx::keyglow;
using vq::msgpack_support::symbol_registry;
using note = vq::midi_support::midi_note_nr;
using vq::odr::led_value;

keyglow_model_data read(const msgpack_literal& input, const symbol_registry* registry = nullptr)
{
    const auto unpacked = input.unpacked();
    return convert_keyglow_model(unpacked.get(), registry);
}

// Takes any literals as pairs, so that malformed ones can be written the same way as good ones.
msgpack_literal lights(std::initializer_list<msgpack_literal> pairs)
{
    return map({{"client_midi_addressing", array(pairs)}});
}

TEST(KeyglowModel, NilKeybedIsTheDeviceAndAnEmptyListIsTheHost)
{
    EXPECT_EQ(read(map({{"keybed", nullptr}})), keyglow_model_data(device_owned_keyglow{}));
    // No lights from the host is still host control; it must not fall back to the device
    // alternative.
    EXPECT_EQ(read(lights({})), keyglow_model_data(key_lights{}));
}

TEST(KeyglowModel, KeepsPairsInOrderWithTheirLowBits)
{
    // 44 is blue (code 11); 47 is blue with both low bits set; 0 black; 127
    // white with its low bits; 120 grey.
    const auto model =
        read(lights({array({60, 44}), array({60, 47}), array({-1, 4}), array({-128, 0}), array({127, 127}),
                     array({0, 120})}));

    // Note 60 appears twice and both entries stay: the list is not a map by note. Notes -1 and
    // -128 keep their sign.
    const key_lights expected{{note(60), led_value(44)},  {note(60), led_value(47)},   {note(-1), led_value(4)},
                              {note(-128), led_value(0)}, {note(127), led_value(127)}, {note(0), led_value(120)}};
    EXPECT_EQ(std::get<key_lights>(model), expected);
}

TEST(KeyglowModel, RefusesAnyBadPairOrShape)
{
    // Besides the colour codes, the pairs probe the number ranges: 256 and -4 do not fit an
    // unsigned byte, 128 and -129 do not fit a signed one, and 60.0 is no integer. In the last
    // entry a good pair does not save the list from the bad one after it.
    const std::vector<msgpack_literal> refused{
        map({{"keybed", array({})}}),
        map({{"keybed", false}}),
        map({{"keybed", nullptr}, {"client_midi_addressing", array({})}}),
        map({}),
        map({{"Keybed", nullptr}}),
        map({{"client_midi_addressing", nullptr}}),
        array({}),
        // Colour codes 17 and 29 lie in the gap, 32 and 63 above the palette.
        lights({array({60, 68})}),
        lights({array({60, 119})}),
        lights({array({60, 128})}),
        lights({array({60, 255})}),
        lights({array({60, 256})}),
        lights({array({60, -4})}),
        lights({array({128, 4})}),
        lights({array({-129, 4})}),
        lights({array({60.0, 4})}),
        lights({array({60})}),
        lights({array({60, 4, 0})}),
        lights({60}),
        lights({array({60, 4}), array({61, 68})}),
    };
    for (const auto& input : refused) {
        EXPECT_THROW(read(input), msgpack::type_error);
    }
}

TEST(KeyglowModel, ReadsMoreLightsThanItsInlineCapacity)
{
    std::vector<msgpack_literal> pairs;
    for (int i = 0; i < 200; ++i) {
        // The remainders keep each pair valid: notes 0 to 127, and values 0 to 64, whose colour
        // codes are 0 to 16.
        pairs.push_back(array({i % 128, (i % 17) * 4}));
    }
    // An initializer list cannot be built at run time: assemble the array's
    // bytes (array 16 header, then the pairs).
    bytes encoded{0xDC, 0x00, 200};
    // The header already announces 200 elements, so the loop above must produce exactly that many.
    for (const auto& pair : pairs) {
        encoded.insert(encoded.end(), pair.encoded().begin(), pair.encoded().end());
    }
    const auto model = read(map({{"client_midi_addressing", msgpack_literal::raw(encoded)}}));

    const auto& list = std::get<key_lights>(model);
    ASSERT_EQ(list.size(), 200U);
    // The last pair is note 71 with value 48, since 199 % 128 is 71 and 199 % 17 is 12.
    EXPECT_EQ(list[199], std::pair(note(199 % 128), led_value((199 % 17) * 4)));
}

TEST(KeyglowModel, WithARegistryTheAlternativeMayBeAnId)
{
    // "client_midi_addressing" has id 0 here but index 1 in the variant, so mixing up ids and
    // indexes would fail the checks.
    const auto registry = registry_of({"client_midi_addressing", "keybed", "other"});

    EXPECT_EQ(read(map({{1, nullptr}}), registry.get()), keyglow_model_data(device_owned_keyglow{}));
    EXPECT_EQ(read(map({{0, array({})}}), registry.get()), keyglow_model_data(key_lights{}));
    // Id 2 is registered but names no alternative; id 3 is not registered at all.
    EXPECT_THROW(read(map({{2, nullptr}}), registry.get()), msgpack::type_error);
    EXPECT_THROW(read(map({{3, nullptr}}), registry.get()), msgpack::type_error);
    // Without a registry an integer cannot stand for a name, even one that was a valid id above.
    EXPECT_THROW(read(map({{1, nullptr}})), msgpack::type_error);
}

}  // namespace
