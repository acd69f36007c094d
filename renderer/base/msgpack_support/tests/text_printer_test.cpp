/*
 * Builds msgpack values, prints them through printable_object, write_text or fmt, and compares the
 * result with the exact expected text. Most tests pack with a lambda, unpack through packed() and
 * print through text_of(). The object_handle must stay alive while its object is read, because
 * nested elements and string bytes live in the handle's zone. The tests for deep nesting and for
 * an unknown type fill msgpack::object by hand instead.
 */
#include "base/msgpack_support/base64.hpp"
#include "base/msgpack_support/printable_object.hpp"
#include "base/msgpack_support/text_printer.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

namespace {

using packer = msgpack::packer<msgpack::sbuffer>;

// Packs with `pack` and unpacks the result, as the host link receives it.
msgpack::object_handle packed(const std::function<void(packer&)>& pack)
{
    msgpack::sbuffer buffer;
    packer p(buffer);
    pack(p);
    // No reference function is passed, so string and binary bytes are copied into the handle's
    // zone and the result outlives `buffer`.
    return msgpack::unpack(buffer.data(), buffer.size());
}

std::string text_of(const msgpack::object& object, bool binary_as_base64 = true)
{
    std::ostringstream stream;
    stream << vq::msgpack_support::printable_object(object, binary_as_base64);
    return stream.str();
}

// The header announces the length and the body must supply exactly that many bytes, or the values
// packed next are misread. The length comes from the view, so zero bytes inside are kept.
void pack_bytes(packer& p, std::string_view bytes)
{
    p.pack_bin(static_cast<std::uint32_t>(bytes.size()));
    p.pack_bin_body(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

void pack_text(packer& p, std::string_view text)
{
    p.pack_str(static_cast<std::uint32_t>(text.size()));
    p.pack_str_body(text.data(), static_cast<std::uint32_t>(text.size()));
}

TEST(text_printer, writes_containers_without_white_space)
{
    const auto map = packed([](packer& p) {
        p.pack_map(1);
        pack_text(p, "a");
        p.pack_array(4);
        p.pack(1);
        p.pack(-2);
        p.pack_nil();
        p.pack(true);
    });
    EXPECT_EQ(text_of(map.get()), R"({"a":[1,-2,null,true]})");

    const auto nested = packed([](packer& p) {
        p.pack_array(4);
        p.pack_array(0);
        p.pack_map(0);
        // A map header counts pairs, so the values that follow alternate between key and value:
        // "k" with {false:[]}, then 7 with [[min]]. Keys need not be strings.
        p.pack_map(2);
        pack_text(p, "k");
        p.pack_map(1);
        p.pack(false);
        p.pack_array(0);
        p.pack(7);
        p.pack_array(1);
        p.pack_array(1);
        // The two ends of the integer range show that negative numbers print as signed and
        // positive ones as unsigned 64-bit values.
        p.pack(std::numeric_limits<std::int64_t>::min());
        p.pack(std::numeric_limits<std::uint64_t>::max());
    });
    EXPECT_EQ(text_of(nested.get()),
              R"([[],{},{"k":{false:[]},7:[[-9223372036854775808]]},18446744073709551615])");
}

TEST(text_printer, escapes_strings_byte_by_byte)
{
    struct case_ {
        std::string bytes;
        std::string text;
    };
    // The expected column uses raw literals, so \n there is a backslash and a letter. The third
    // row gives its length, since the zero byte would otherwise end the string after two bytes.
    const case_ cases[] = {
        {"\n\"\x01", R"("\n\"\u0001")"},
        {"/\\\b\f\r\t", R"("\/\\\b\f\r\t")"},
        {std::string("\x1f\x7f\0z", 4), R"("\u001f\u007f\u0000z")"},
        // Bytes of 0x80 and above pass unchanged, valid UTF-8 or not.
        {"caf\xc3\xa9 \xff", "\"caf\xc3\xa9 \xff\""},
        {"", R"("")"},
    };
    for (const case_& c : cases) {
        const auto object = packed([&](packer& p) { pack_text(p, c.bytes); });
        EXPECT_EQ(text_of(object.get()), c.text);
    }
}

TEST(text_printer, writes_binary_as_base64_only_when_asked)
{
    // The explicit length of 3 matters: the first byte is zero, so a plain literal would give an
    // empty string. The 24 bits split into 0, 0, 4, 2, which is AAEC.
    const auto bytes = packed([](packer& p) { pack_bytes(p, std::string("\x00\x01\x02", 3)); });
    EXPECT_EQ(text_of(bytes.get()), R"("AAEC")");
    EXPECT_EQ(text_of(bytes.get(), false), R"x("BIN(size:3)")x");

    const auto empty = packed([](packer& p) { pack_bytes(p, ""); });
    // Empty binary data still gets its quotes, so the text keeps a value in this place.
    EXPECT_EQ(text_of(empty.get()), R"("")");

    // The 16 bits split into 62, 63 and 60, which gives "+/8" and one padding character. The slash
    // stays bare here, while write_string would put a backslash before it.
    const auto two = packed([](packer& p) { pack_bytes(p, "\xfb\xff"); });
    EXPECT_EQ(text_of(two.get()), R"("+/8=")");
    EXPECT_EQ(text_of(two.get(), false), R"x("BIN(size:2)")x");
}

TEST(text_printer, base64_matches_the_standard_vectors)
{
    // The lengths 0 to 6 cover each remainder modulo 3, hence no padding, two padding characters
    // and one.
    const std::pair<std::string_view, std::string_view> vectors[] = {
        {"", ""},         {"f", "Zg=="},        {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(vq::msgpack_support::base64_encode(bytes.data(), bytes.size()), text);
    }
}

TEST(text_printer, writes_extensions_and_numbers)
{
    const auto ext = packed([](packer& p) {
        p.pack_ext(3, -1);
        p.pack_ext_body("xyz", 3);
    });
    EXPECT_EQ(text_of(ext.get()), R"x("EXT(type:-1,size:3)")x");
    // The binary flag has no effect on extensions, which print as type and size either way.
    EXPECT_EQ(text_of(ext.get(), false), R"x("EXT(type:-1,size:3)")x");

    const auto numbers = packed([](packer& p) {
        p.pack_array(3);
        // 0.1F widened to double is about 0.10000000149; the stream's default of six significant
        // digits rounds it to 0.1. The same precision cuts one third to 0.333333.
        p.pack_float(0.1F);
        p.pack_double(0.1);
        p.pack_double(1.0 / 3.0);
    });
    EXPECT_EQ(text_of(numbers.get()), "[0.1,0.1,0.333333]");
}

TEST(text_printer, follows_the_streams_number_format_and_leaves_it_as_it_was)
{
    const auto object = packed([](packer& p) {
        p.pack_array(2);
        p.pack(255);
        pack_text(p, "\x01");
    });
    std::ostringstream stream;
    stream << std::hex;
    vq::msgpack_support::write_text(stream, object.get());
    // The integer follows std::hex, while the control character keeps its four-digit escape, as
    // its digits come from a table and not from the stream.
    EXPECT_EQ(stream.str(), R"([ff,"\u0001"])");
    EXPECT_EQ(stream.flags() & std::ios::basefield, std::ios::hex);
    EXPECT_EQ(stream.fill(), ' ');
}

TEST(text_printer, deep_nesting_needs_no_recursion)
{
    constexpr int depth = 100000;
    msgpack::zone zone;
    // The block is raw zone memory, so the loop sets each field that the printer reads. The zone
    // releases the block as a whole.
    auto* levels = static_cast<msgpack::object*>(zone.allocate_align(sizeof(msgpack::object) * depth));
    for (int i = 0; i < depth; ++i) {
        levels[i].type = msgpack::type::ARRAY;
        // Each level holds just the next one, and the last is an empty array, so no pointer beyond
        // the block is followed.
        levels[i].via.array.size = i + 1 < depth ? 1 : 0;
        levels[i].via.array.ptr = i + 1 < depth ? &levels[i + 1] : nullptr;
    }
    std::ostringstream text;
    vq::msgpack_support::write_text(text, levels[0]);
    EXPECT_EQ(text.str(), std::string(depth, '[') + std::string(depth, ']'));
}

TEST(text_printer, unknown_object_type_throws)
{
    msgpack::object bad;
    bad.type = static_cast<msgpack::type::object_type>(0x0b);  // no such type, yet a valid enum value
    // The exception must also pass through the output operator of printable_object, not just
    // through write_text.
    EXPECT_THROW(text_of(bad), msgpack::type_error);
}

TEST(text_printer, formats_with_fmt)
{
    const auto map = packed([](packer& p) {
        p.pack_map(1);
        pack_text(p, "data");
        pack_bytes(p, std::string("\x00\x01\x02", 3));
    });
    EXPECT_EQ(fmt::format("args {}", vq::msgpack_support::printable_object(map.get())),
              R"(args {"data":"AAEC"})");
    // The flag given for the map must reach the binary value nested inside it.
    EXPECT_EQ(fmt::format("args {}", vq::msgpack_support::printable_object(map.get(), false)),
              R"x(args {"data":"BIN(size:3)"})x");
}

TEST(text_printer, printable_text_of_outside_data_is_cut)
{
    const auto huge = packed([](packer& p) {
        p.pack_array(2);
        pack_text(p, std::string(100, 'a'));
        pack_bytes(p, std::string(1 << 20, '\x7f'));  // 1 MiB, 1.4 million characters in base64
    });
    const std::string text = text_of(huge.get());
    // The extra 3 characters are the "..." that marks a cut.
    EXPECT_EQ(text.size(), vq::msgpack_support::printable_object::default_max_length + 3);
    EXPECT_EQ(text.substr(0, 104), "[\"" + std::string(100, 'a') + "\",");
    // Bytes of 0x7f encode as repeated "f39/". Before them stand 105 characters: 104 for the
    // bracket, the quoted text and the comma, then the opening quote. Ending after "f39" therefore
    // relies on default_max_length being a multiple of four.
    EXPECT_TRUE(text.ends_with("f39/f39..."));

    std::ostringstream exact;
    // 100 letters and two quotes make 102 characters, exactly the limit, so nothing is cut and no
    // dots are added.
    exact << vq::msgpack_support::printable_object(huge.get().via.array.ptr[0], true, 102);
    EXPECT_EQ(exact.str(), "\"" + std::string(100, 'a') + "\"");

    // A text longer than what the printer gathers at a time, within the limit.
    const auto long_text = packed([](packer& p) { pack_text(p, std::string(998, 'b')); });
    std::ostringstream whole;
    whole << vq::msgpack_support::printable_object(long_text.get(), true, 1000);
    EXPECT_EQ(whole.str(), "\"" + std::string(998, 'b') + "\"");
}

}  // namespace
