/*
 * Checks that unpack_limit_for stops headers that announce more than the message can hold, and
 * that it lets complete messages through. unpack_limited() derives the limit from the whole length
 * of the bytes it unpacks.
 */
#include "base/msgpack_support/unpack_limits.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vq::msgpack_support::unpack_limit_for;

msgpack::object_handle unpack_limited(const std::string& bytes)
{
    return msgpack::unpack(bytes.data(), bytes.size(), nullptr, nullptr, unpack_limit_for(bytes.size()));
}

TEST(UnpackLimits, ContainersAnnouncingMoreElementsThanTheMessageHoldsAreRefused)
{
    // The first two headers announce 4294967295 entries in a five-byte message. The third message
    // nests: an array of one holding an array of 15, above the limit of 2 for two bytes.
    EXPECT_THROW(unpack_limited(std::string("\xdd\xff\xff\xff\xff", 5)), msgpack::array_size_overflow);
    EXPECT_THROW(unpack_limited(std::string("\xdf\xff\xff\xff\xff", 5)), msgpack::map_size_overflow);
    EXPECT_THROW(unpack_limited(std::string("\x91\x9f", 2)), msgpack::array_size_overflow);
}

TEST(UnpackLimits, WholeMessagesUnpackAsBefore)
{
    msgpack::sbuffer buffer;
    msgpack::pack(buffer, std::vector<std::vector<int>>{{}, {1, 2}, {3}});
    std::map<int, bool> map{{1, true}};
    msgpack::pack(buffer, map);

    // unpack moves `offset` to the end of the first value, which is where the map begins.
    std::size_t offset = 0;
    const auto handle = msgpack::unpack(buffer.data(), buffer.size(), offset, nullptr, nullptr,
                                        unpack_limit_for(buffer.size()));
    EXPECT_EQ(handle.get().as<std::vector<std::vector<int>>>(),
              (std::vector<std::vector<int>>{{}, {1, 2}, {3}}));
    const std::string just_map(buffer.data() + offset, buffer.size() - offset);
    EXPECT_EQ(unpack_limited(just_map).get().as<decltype(map)>(), map);
}

}  // namespace
