/*
 * Checks the conversions from msgpack values to symbols, UUIDs and milliseconds. Each test packs a
 * value, unpacks it again and converts it with as<>(), expecting either the exact result or
 * msgpack::type_error for a wrong type, length or range.
 */
#include "base/msgpack_support/msgpack_adaptors.hpp"
#include "base/msgpack_support/testing/packed.hpp"

#include <boost/uuid/string_generator.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

using vq::symbol;

using namespace vq::msgpack_support::testing;

// A std::string is packed as str, so bin values need their header and body written by hand.
msgpack::object_handle packed_bin(std::string_view bytes)
{
    return packed_with([&](test_packer& packer) {
        packer.pack_bin(static_cast<std::uint32_t>(bytes.size()));
        packer.pack_bin_body(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    });
}

TEST(MsgpackAdaptors, SymbolsAreReadFromStrOrBinOnly)
{
    EXPECT_EQ(packed(std::string("client_page_set")).get().as<symbol>(), symbol("client_page_set"));
    EXPECT_EQ(packed_bin("raw").get().as<symbol>(), symbol("raw"));
    EXPECT_THROW(packed(5).get().as<symbol>(), msgpack::type_error);
    EXPECT_THROW(packed(msgpack::type::nil_t()).get().as<symbol>(), msgpack::type_error);
}

TEST(MsgpackAdaptors, UuidsAreReadFromSixteenBytesOrFromTheirTextForm)
{
    const std::string text = "0123abcd-4567-89ef-0123-456789abcdef";
    const auto expected = boost::uuids::string_generator()(text);
    // The 16 raw bytes and the 36-character text describe the same UUID, so both must convert to
    // `expected`.
    const std::string bytes(reinterpret_cast<const char*>(expected.data), 16);

    EXPECT_EQ(packed_bin(bytes).get().as<boost::uuids::uuid>(), expected);
    EXPECT_EQ(packed(text).get().as<boost::uuids::uuid>(), expected);

    // One character too many (37), one too few (35), and text that is no UUID at all.
    for (const std::string& bad : {text + "x", text.substr(0, 35), std::string("not a uuid")}) {
        EXPECT_THROW(packed(bad).get().as<boost::uuids::uuid>(), msgpack::type_error) << bad;
    }
    EXPECT_THROW(packed_bin(bytes.substr(0, 15)).get().as<boost::uuids::uuid>(), msgpack::type_error);
    EXPECT_THROW(packed(16).get().as<boost::uuids::uuid>(), msgpack::type_error);
}

TEST(MsgpackAdaptors, NanosecondsAreTruncatedTowardsZeroToMilliseconds)
{
    using ms = vq::milliseconds_from_nanoseconds;
    EXPECT_EQ(packed(1'999'999).get().as<ms>().count(), 1);
    // -1.999999 ms becomes -1; rounding down would give -2.
    EXPECT_EQ(packed(-1'999'999).get().as<ms>().count(), -1);
    EXPECT_EQ(packed(999'999).get().as<ms>().count(), 0);
    // The lowest input converts without overflow, to -9223372036854.
    EXPECT_EQ(packed(INT64_MIN).get().as<ms>().count(), INT64_MIN / 1'000'000);
}

TEST(MsgpackAdaptors, NanosecondsMustBeASigned64BitInteger)
{
    using ms = vq::milliseconds_from_nanoseconds;
    EXPECT_THROW(packed(1.5).get().as<ms>(), msgpack::type_error);
    EXPECT_THROW(packed(std::string("5")).get().as<ms>(), msgpack::type_error);
    // Too large for a signed 64-bit count, so it is refused and does not wrap to a negative one.
    EXPECT_THROW(packed(UINT64_MAX).get().as<ms>(), msgpack::type_error);
}

}  // namespace
