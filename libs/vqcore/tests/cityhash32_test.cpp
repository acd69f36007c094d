#include "vqcore/cityhash32.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string_view>

namespace {

struct published_value {
    std::string_view text;
    std::uint32_t hash;
};

// Published CityHash32 values; the lengths cover every branch of the
// algorithm (0-4, 5-12, 13-24, over 24 bytes with one and many chunks) and
// bytes of 0x80 and above.
constexpr published_value published_texts[] = {
    {"", 0xdc56d17a},
    {"key", 0x1096a99d},
    {"\xe4\xbd\xa0", 1290029860},                     // one CJK character in UTF-8
    {"\xe4\xbd\xa0\xe5\xa5\xbd", 1374181357},         // two
    {"Hello, world!", 1877063093},
    {"\xe8\xa7\x81\xe5\x88\xb0\xe4\xbd\xa0\xe5\xbe\x88\xe9\xab\x98\xe5\x85\xb4", 1475516842},
    {"Lorem ipsum dolor sit amet, consectetur adipiscing elit.", 3701358904},
};

TEST(cityhash32, matches_published_values_for_texts)
{
    for (const auto& [text, hash] : published_texts) {
        EXPECT_EQ(vq::cityhash32(text), hash) << "length " << text.size();
    }
}

TEST(cityhash32, matches_published_values_for_counting_bytes)
{
    // Hash of the bytes 0, 1, ..., length - 1.
    struct case_ {
        std::size_t length;
        std::uint32_t hash;
    };
    constexpr case_ cases[] = {
        {1, 0xc0a92754}, {4, 0x616e1132},  {5, 0xfe6e37d4},  {12, 0xde42ef1c},
        {13, 0x8add7404}, {24, 0x60cf6aa4}, {25, 0x2e6ddf78}, {40, 0x5042df8c},
        {45, 0x716e5ed0},
    };
    std::array<char, 64> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i);
    }
    for (const auto& [length, hash] : cases) {
        EXPECT_EQ(vq::cityhash32(bytes.data(), length), hash) << "length " << length;
    }
}

}  // namespace
