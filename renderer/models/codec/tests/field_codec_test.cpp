/*
 * Pins how single field values are read and written: read_field must throw msgpack::type_error for
 * a wrong kind or range, and write_field must produce exact bytes. The sample enumeration, record
 * and variant get their wire names from specialisations, which have to stand before the first test
 * that uses them. Reading goes through read_as, which can preset the target so that a test tells
 * an overwritten value from an untouched one. Cases with a registry share one constant table, and
 * their expected values depend on its order.
 */
#include "models/codec/record_codec.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "models/testing/registry_builder.hpp"
#include "models/testing/written.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace {

using namespace vq::odr::models::testing;
using vq::msgpack_support::symbol_registry;
using vq::odr::codec::read_field;
using vq::odr::codec::write_field;

enum class colour : std::uint8_t { red, green, blue };

// The variant's comparison in EXPECT_EQ needs this type's operator==.
struct level {
    std::uint8_t value = 0;
    friend bool operator==(const level&, const level&) = default;
};

// Alternatives "none", "level" and "amount".
using setting = std::variant<std::monostate, level, float>;

}  // namespace

namespace vq::odr::codec {

template <>
struct enum_names<colour> {
    // The order must follow the enumerators, because a name's position is cast to the value:
    // "blue" sorts first by bytes, yet its stored position 2 gives colour::blue.
    static constexpr name_list<3> names{"red", "green", "blue"};
};

template <>
struct alternative_names<setting> {
    // In the order of the variant's alternatives. "none" is not in the test registry while the
    // other two are, so both key forms occur.
    static constexpr name_list<3> names{"none", "level", "amount"};
};

template <>
struct record_layout<level> {
    // This layout makes level a described record, so as a field it travels as a map with the key
    // "value".
    static constexpr std::tuple fields{field{"value", &level::value}};
};

}  // namespace vq::odr::codec

namespace {

// `input` read into `start`.
template <typename T>
T read_as(const msgpack_literal& input, const symbol_registry* registry = nullptr, T start = {})
{
    // The handle stays in a local so that the object taken from it remains valid during the read.
    const auto unpacked = input.unpacked();
    read_field(unpacked.get(), registry, start);
    return start;
}

// Ids follow the list from 0: "blue" 0, "level" 1, "other" 2, "amount" 3. Id 4 is the first
// unknown one; reordering the list changes the expected values below.
const auto registry = registry_of({"blue", "level", "other", "amount"});

TEST(FieldCodec, RefusesKindsAndValuesOutsideTheFieldsType)
{
    // Each read is wrapped in a function so that it throws inside EXPECT_THROW and not while the
    // list is built. Id 2 is a registered symbol but no colour, so it fails at the name lookup;
    // "blu" fails because the search lands on "blue" and then compares for equality.
    const std::vector<std::pair<std::string, std::function<void()>>> refused{
        {"bool from 0", [] { read_as<bool>(0); }},
        {"bool from 1", [] { read_as<bool>(1); }},
        {"u8 from -1", [] { read_as<std::uint8_t>(-1); }},
        {"u8 from 256", [] { read_as<std::uint8_t>(256); }},
        {"i8 from -129", [] { read_as<std::int8_t>(-129); }},
        {"u64 from -1", [] { read_as<std::uint64_t>(-1); }},
        {"i64 from 2^64-1", [] { read_as<std::int64_t>(18446744073709551615ull); }},
        {"u16 from a float", [] { read_as<std::uint16_t>(1.0); }},
        {"float from a str", [] { read_as<float>("3"); }},
        {"string from nil", [] { read_as<std::string>(nullptr); }},
        {"string from an id without a registry", [] { read_as<std::string>(0); }},
        {"string from an unknown id", [] { read_as<std::string>(4, registry.get()); }},
        {"enum from a wrong-case name", [] { read_as<colour>("Blue"); }},
        {"enum from a prefix", [] { read_as<colour>("blu"); }},
        {"enum from a longer name", [] { read_as<colour>("blues"); }},
        {"enum from a bin", [] { read_as<colour>(bin("blue"), registry.get()); }},
        {"enum from an id without a registry", [] { read_as<colour>(0); }},
        {"enum from the id of another name", [] { read_as<colour>(2, registry.get()); }},
        {"enum from a negative id", [] { read_as<colour>(-1, registry.get()); }},
        {"enum from an unknown id", [] { read_as<colour>(4, registry.get()); }},
        {"variant of 0 entries", [] { read_as<setting>(map({})); }},
        {"variant of 2 entries", [] { read_as<setting>(map({{"none", nullptr}, {"amount", 1.0}})); }},
        {"variant of an unknown alternative", [] { read_as<setting>(map({{"nothing", nullptr}})); }},
        {"variant without data given data", [] { read_as<setting>(map({{"none", 0}})); }},
        {"variant with a wrong-kind value", [] { read_as<setting>(map({{"amount", "1"}})); }},
        {"variant that is no map", [] { read_as<setting>(array({"none", nullptr})); }},
        {"pair of 1", [] { read_as<std::pair<int, int>>(array({1})); }},
        {"pair of 3", [] { read_as<std::pair<int, int>>(array({1, 2, 3})); }},
        {"list from a map", [] { read_as<std::vector<int>>(map({})); }},
        {"list with a wrong element", [] { read_as<std::vector<int>>(array({1, "2"})); }},
        {"static list beyond its capacity", [] { read_as<boost::container::static_vector<int, 2>>(array({1, 2, 3})); }},
        {"short text of 17 bytes", [] { read_as<boost::static_strings::static_string<16>>("12345678901234567"); }},
        {"short text from an id", [] { read_as<boost::static_strings::static_string<16>>(1, registry.get()); }},
        {"symbol from a bool", [] { read_as<vq::symbol>(true, registry.get()); }},
        {"symbol from a negative id", [] { read_as<vq::symbol>(-1, registry.get()); }},
    };
    // A failed expectation does not end the loop, so the label tells which row broke and the rest
    // still run.
    for (const auto& [what, read] : refused) {
        EXPECT_THROW(read(), msgpack::type_error) << what;
    }
}

TEST(FieldCodec, ConvertsWhatTheFieldsTypeAccepts)
{
    EXPECT_EQ(read_as<std::uint8_t>(255), 255);
    EXPECT_EQ(read_as<std::int8_t>(-128), -128);
    EXPECT_EQ(read_as<float>(3), 3.0f);
    EXPECT_EQ(read_as<float>(-2), -2.0f);
    // 0.5 is exact in both widths, so the widened value can be compared for equality.
    EXPECT_EQ(read_as<double>(float32(0.5f)), 0.5);
    EXPECT_EQ(read_as<std::string>(bin("raw")), "raw");
    EXPECT_EQ(read_as<std::string>(3, registry.get()), "amount");
    EXPECT_EQ(read_as<colour>("green"), colour::green);
    EXPECT_EQ(read_as<colour>("blue", registry.get()), colour::blue);
    EXPECT_EQ(read_as<colour>(0, registry.get()), colour::blue);
    EXPECT_EQ(read_as<vq::symbol>(1, registry.get()), vq::symbol("level"));
    EXPECT_EQ(read_as<vq::symbol>(bin("any name")), vq::symbol("any name"));
    // Starting from the float alternative shows that reading "none" replaces what the field held.
    EXPECT_EQ(read_as<setting>(map({{"none", nullptr}}), nullptr, setting{1.0f}), setting{});
    EXPECT_EQ(read_as<setting>(map({{"level", map({{"value", 3}})}})), setting{level{3}});
    // Key 3 is the id of "amount", and the integer 2 is converted to the float alternative.
    EXPECT_EQ(read_as<setting>(map({{3, 2}}), registry.get()), setting{2.0f});
    EXPECT_EQ((read_as<std::pair<int, std::string>>(array({-4, "x"}))), (std::pair<int, std::string>{-4, "x"}));
    // An empty list must clear the 9 that was there before.
    EXPECT_EQ(read_as<std::vector<int>>(array({}), nullptr, {9}), std::vector<int>{});
}

TEST(FieldCodec, AFixedArrayMayBeShorterOnlyWithoutARegistry)
{
    using four = std::array<std::uint8_t, 4>;
    // The nines mark elements that a read left alone.
    const four start{9, 9, 9, 9};

    EXPECT_EQ(read_as<four>(array({1, 2, 3, 4}), registry.get(), start), (four{1, 2, 3, 4}));
    // Three values fill the first three elements and the fourth keeps its 9; with the registry the
    // same input is refused.
    EXPECT_EQ(read_as<four>(array({1, 2, 3}), nullptr, start), (four{1, 2, 3, 9}));
    EXPECT_EQ(read_as<four>(array({}), nullptr, start), start);
    EXPECT_THROW(read_as<four>(array({1, 2, 3}), registry.get(), start), msgpack::type_error);
    EXPECT_THROW(read_as<four>(array({1, 2, 3, 4, 5}), registry.get(), start), msgpack::type_error);
    EXPECT_THROW(read_as<four>(array({1, 2, 3, 4, 5}), nullptr, start), msgpack::type_error);
}

TEST(FieldCodec, WritesTheSmallestFormsAndNamesByRegistry)
{
    // Without a second argument the registry is null, so names are written as text.
    const auto bytes_of = [](const auto& value, const symbol_registry* with = nullptr) {
        return written([&](auto& packer) { write_field(packer, with, value); });
    };

    EXPECT_EQ(bytes_of(std::int32_t{-1}), (bytes{0xFF}));
    // 200 is above 127, the largest one-byte positive form, so it takes the 0xCC header although
    // its type is signed.
    EXPECT_EQ(bytes_of(std::int32_t{200}), (bytes{0xCC, 0xC8}));
    // 70000 is 0x11170, too large for 16 bits, hence the four-byte form.
    EXPECT_EQ(bytes_of(std::uint32_t{70000}), (bytes{0xCE, 0x00, 0x01, 0x11, 0x70}));
    // -200 is below -128, so it needs two bytes: 65536 - 200 is 0xFF38.
    EXPECT_EQ(bytes_of(std::int16_t{-200}), (bytes{0xD1, 0xFF, 0x38}));
    EXPECT_EQ(bytes_of(1.5f), (bytes{0xCA, 0x3F, 0xC0, 0x00, 0x00}));
    EXPECT_EQ(bytes_of(1.0f), (bytes{0xCA, 0x3F, 0x80, 0x00, 0x00}));
    EXPECT_EQ(bytes_of(-2.0), (bytes{0xCB, 0xC0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(bytes_of(std::optional<int>{}), (bytes{0xC0}));
    EXPECT_EQ(bytes_of(colour::blue), (bytes{0xA4, 'b', 'l', 'u', 'e'}));
    EXPECT_EQ(bytes_of(colour::blue, registry.get()), (bytes{0x00}));
    // "red" has no id, so even with the registry it goes as text: 0xA0 plus length 3, then the
    // letters.
    EXPECT_EQ(bytes_of(colour::red, registry.get()), (bytes{0xA3, 'r', 'e', 'd'}));
    EXPECT_EQ(bytes_of(setting{}), map({{"none", nullptr}}).encoded());
    // The alternative's key becomes id 1, while the inner key "value" is not registered and stays
    // text.
    EXPECT_EQ(bytes_of(setting{level{2}}, registry.get()), map({{1, map({{"value", 2}})}}).encoded());
    EXPECT_EQ(bytes_of(std::array<std::uint8_t, 2>{1, 2}), array({1, 2}).encoded());
    EXPECT_EQ(bytes_of(std::pair<int, bool>{1, true}), array({1, true}).encoded());

    boost::uuids::uuid id{};
    id.data[15] = 0x2A;
    // A binary header and the length 16, then the bytes in index order, so the one set last in the
    // array also comes last on the wire.
    bytes uuid_bytes{0xC4, 0x10};
    uuid_bytes.insert(uuid_bytes.end(), 15, 0x00);
    uuid_bytes.push_back(0x2A);
    EXPECT_EQ(bytes_of(id), uuid_bytes);
}

}  // namespace
