#include "models/connection/data_tracking.hpp"
#include "models/connection/device_property_value.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "models/testing/written.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using namespace vq::odr::protocol;
using namespace vq::odr::models::testing;

property_value read_into(property_value value, const msgpack_literal& input)
{
    const auto unpacked = input.unpacked();
    convert_property_value(unpacked.get(), value);
    return value;
}

property_value read(const msgpack_literal& input)
{
    return read_into(property_value{}, input);
}

TEST(PropertyValueReader, ReadsEveryKindOfStoredValue)
{
    EXPECT_EQ(read(nullptr), property_value{});
    EXPECT_EQ(read(-5), property_value{std::int64_t{-5}});
    EXPECT_EQ(read(200u), property_value{std::int64_t{200}});
    EXPECT_EQ(read(float32(0.5F)), property_value{0.5});
    EXPECT_EQ(read(0.25), property_value{0.25});
    EXPECT_EQ(read("text"), property_value{std::string("text")});
    EXPECT_EQ(read(array({1, array({})})),
              (property_value{property_array{property_value{std::int64_t{1}}, property_value{property_array{}}}}));

    EXPECT_EQ(read(msgpack_literal::raw({0xCF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})),
              property_value{std::int64_t{0x7FFFFFFFFFFFFFFF}});
    // One above the signed range would turn negative: refused.
    EXPECT_THROW(read(msgpack_literal::raw({0xCF, 0x80, 0, 0, 0, 0, 0, 0, 0})), msgpack::type_error);
}

TEST(PropertyValueReader, AMapKeyGivenTwiceKeepsTheLaterValue)
{
    property_map expected;
    expected["a"] = property_value{std::int64_t{2}};
    expected["b"] = property_value{};
    EXPECT_EQ(read(map({{"a", 1}, {bin("b"), nullptr}, {"a", 2}})), property_value{expected});
    EXPECT_THROW(read(map({{1, 1}})), msgpack::type_error);
}

TEST(PropertyValueReader, RefusedValuesLeaveTheTargetAsItWas)
{
    const property_value before{property_array{property_value{std::string("kept")}}};
    const msgpack_literal refused[] = {
        true, bin("x"), msgpack_literal::raw({0xD4, 0x01, 0x00}), array({1, false}), map({{"a", map({{"b", true}})}}),
    };
    for (const auto& input : refused) {
        property_value target = before;
        const auto unpacked = input.unpacked();
        EXPECT_THROW(convert_property_value(unpacked.get(), target), msgpack::type_error);
        EXPECT_EQ(target, before);
    }
}

TEST(PropertyValueReader, RefusesNestingDeeperThanStoredEventsUse)
{
    const auto nested = [](std::size_t depth) {
        bytes encoded(depth, 0x91);
        encoded.push_back(0xC0);
        return msgpack_literal::raw(encoded);
    };
    EXPECT_NO_THROW(read(nested(max_property_value_depth)));
    EXPECT_THROW(read(nested(max_property_value_depth + 1)), msgpack::type_error);
    EXPECT_THROW(read(nested(100000)), msgpack::type_error);
}

TEST(PropertyValueWriter, WritesWhatTheReaderReads)
{
    property_map inner;
    inner["n"] = property_value{std::int64_t{-70000}};
    const property_value value{property_array{property_value{1.5}, property_value{inner}, property_value{}}};
    const bytes encoded = written([&](auto& packer) { pack_property_value(packer, value); });
    EXPECT_EQ(read(msgpack_literal::raw(encoded)), value);
}

TEST(DevicePropertyValue, WritesEachAlternativeInItsShortestForm)
{
    const auto bytes_of = [](device_property_value value) {
        return written([&](auto& packer) { pack_device_property_value(packer, value); });
    };
    EXPECT_EQ(bytes_of({}), (bytes{0xC0}));
    EXPECT_EQ(bytes_of({true}), (bytes{0xC3}));
    EXPECT_EQ(bytes_of({1.0F}), (bytes{0xCA, 0x3F, 0x80, 0x00, 0x00}));
    EXPECT_EQ(bytes_of({std::int32_t{-1}}), (bytes{0xFF}));
    EXPECT_EQ(bytes_of({std::int32_t{200}}), (bytes{0xCC, 0xC8}));
    EXPECT_EQ(bytes_of({std::int32_t{-200}}), (bytes{0xD1, 0xFF, 0x38}));
    EXPECT_EQ(bytes_of({std::string("on")}), (bytes{0xA2, 'o', 'n'}));
    EXPECT_EQ(bytes_of({std::uint32_t{0xFFFFFFFD}}), (bytes{0xCE, 0xFF, 0xFF, 0xFF, 0xFD}));
}

}  // namespace
