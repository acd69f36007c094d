/*
 * Checks that one unpacker can read message after message, that the strings in a result point into
 * the input bytes, and that malformed or cut-off input throws without spoiling the next read.
 * Messages are packed by one helper and handed over as raw bytes by the other.
 */
#include "base/msgpack_support/message_unpacker.hpp"

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>
#include <vector>

namespace {

using vq::msgpack_support::message_unpacker;

std::string packed_notification(const std::string& method, const std::vector<int>& params)
{
    msgpack::sbuffer buffer;
    // The tuple becomes an array of three elements: the number 2, the method name and the array of
    // params.
    msgpack::pack(buffer, std::make_tuple(2, method, params));
    return {buffer.data(), buffer.size()};
}

// Strings in the result point into `bytes`, so the caller must keep `bytes` alive and unchanged
// while reading it.
const msgpack::object& unpack(message_unpacker& unpacker, const std::string& bytes)
{
    return unpacker.unpack(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size());
}

TEST(MessageUnpacker, UnpacksMessageAfterMessageAndReferencesTheirBytes)
{
    message_unpacker unpacker;
    const std::string first = packed_notification("client_page_set", {1, 2, 3});
    const std::string second = packed_notification("pad_color", {});

    const msgpack::object& one = unpack(unpacker, first);
    EXPECT_EQ((one.as<std::tuple<int, std::string, std::vector<int>>>()),
              std::make_tuple(2, std::string("client_page_set"), std::vector<int>{1, 2, 3}));
    const msgpack::object_str& name = one.via.array.ptr[1].via.str;
    EXPECT_GE(name.ptr, first.data());
    EXPECT_LT(name.ptr, first.data() + first.size());

    const msgpack::object& two = unpack(unpacker, second);
    EXPECT_EQ(two.via.array.ptr[1].as<std::string>(), "pad_color");
    EXPECT_EQ(two.via.array.ptr[2].via.array.size, 0U);
}

// A record holding an empty string and empty binary data is copied whole (the
// host passes such records on as copies); the copy of a null pointer was
// undefined behaviour.
TEST(MessageUnpacker, EmptyStringsAndBinaryDataPointAtBytesAndCopy)
{
    message_unpacker unpacker;
    // An array of two: an empty str (a0) and a bin of length 0 (c4 00). The length 4 is passed
    // because the final zero byte would otherwise end the literal.
    const std::string bytes("\x92\xa0\xc4\x00", 4);
    const msgpack::object& record = unpack(unpacker, bytes);
    for (const msgpack::object& empty : std::span(record.via.array.ptr, record.via.array.size)) {
        EXPECT_NE(empty.type == msgpack::type::STR ? empty.via.str.ptr : empty.via.bin.ptr, nullptr);
    }
    const msgpack::object_handle copy = msgpack::clone(record);
    EXPECT_EQ(copy.get(), record);
}

TEST(MessageUnpacker, RefusesWhatIsNoWholeValueAndRecoversForTheNext)
{
    message_unpacker unpacker;
    const std::string whole = packed_notification("m", {7});
    // The second text is only a label for failure output; the exception type is what gets checked.
    // In the last entry, df 00 01 00 00 announces a map of 65536 pairs with no bytes after it.
    const std::vector<std::pair<std::string, std::string>> refused{
        {"", "insufficient"},
        {whole.substr(0, whole.size() - 1), "insufficient"},
        {std::string("\xc1", 1), "parse error"},
        {std::string("\xdd\xff\xff\xff\xff", 5), "array"},  // 4 billion elements announced in 5 bytes
        {std::string("\x91\xdf\x00\x01\x00\x00", 6), "map"},
    };
    for (const auto& [bytes, what] : refused) {
        EXPECT_THROW(unpack(unpacker, bytes), msgpack::unpack_error) << what;
        // The same unpacker reads a whole message after each refusal, so no state of the failed
        // read may remain.
        EXPECT_EQ(unpack(unpacker, whole).via.array.ptr[2].via.array.ptr[0].as<int>(), 7) << what;
    }
}

}  // namespace
