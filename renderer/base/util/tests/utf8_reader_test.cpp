#include "base/util/utf8_reader.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace vq::util {
namespace {

using code_points = std::array<std::int32_t, 5>;

struct read_case {
    const char* name;
    void (utf8_reader::*read)();
    std::string text;
    code_points expected;
    int consumed;
};

class Utf8Reader : public ::testing::TestWithParam<read_case> {};

TEST_P(Utf8Reader, ReadsOneCharacter)
{
    const auto& c = GetParam();
    utf8_reader reader;
    reader.position = c.text.c_str();
    (reader.*c.read)();
    EXPECT_EQ(reader.code_points, c.expected);
    EXPECT_EQ(reader.last_length, c.consumed);
    EXPECT_EQ(reader.position, c.text.c_str() + c.consumed);
}

// "e" + U+0301 COMBINING ACUTE ACCENT, U+00E9 LATIN SMALL LETTER E WITH ACUTE.
const std::string e_acute_combining = "e\xCC\x81";
const std::string e_acute = "\xC3\xA9";

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Reader,
    ::testing::Values(
        read_case{"code_point_ascii", &utf8_reader::next_code_point, "ab", {'a'}, 1},
        read_case{"code_point_of_base_letter", &utf8_reader::next_code_point, e_acute_combining, {'e'}, 1},
        read_case{"code_point_four_bytes", &utf8_reader::next_code_point, "\xF0\x9F\x8E\xB9x", {0x1F3B9}, 4},
        read_case{"composed_with_acute", &utf8_reader::next_composed, e_acute_combining + "x", {0xE9}, 3},
        read_case{"composed_without_marks", &utf8_reader::next_composed, e_acute + "x", {0xE9}, 2},
        // a + U+0302 + U+0301 composes in two steps into U+1EA5.
        read_case{"composed_two_marks", &utf8_reader::next_composed, "a\xCC\x82\xCC\x81", {0x1EA5}, 5},
        // The acute reaches the base across an overlay mark (U+0334) that does not compose.
        read_case{"composed_across_mark", &utf8_reader::next_composed, "a\xCC\xB4\xCC\x81", {0xE1}, 5},
        // The fourth mark would compose with the base but only three take part;
        // all five marks are consumed.
        read_case{"composed_five_marks", &utf8_reader::next_composed,
                  "a\xCC\xB4\xCC\xB4\xCC\xB4\xCC\x81\xCC\x81z", {'a'}, 11},
        read_case{"composed_ascii", &utf8_reader::next_composed, "q", {'q'}, 1},
        read_case{"decomposed_e_acute", &utf8_reader::next_decomposed, e_acute + "x", {'e', 0x301}, 2},
        read_case{"decomposed_ascii", &utf8_reader::next_decomposed, "x", {'x'}, 1},
        // U+1F82 GREEK SMALL LETTER ALPHA WITH PSILI AND VARIA AND YPOGEGRAMMENI: four code points.
        read_case{"decomposed_into_four", &utf8_reader::next_decomposed, "\xE1\xBE\x82",
                  {0x3B1, 0x313, 0x300, 0x345}, 3},
        read_case{"decomposed_without_decomposition", &utf8_reader::next_decomposed, "\xE2\x82\xAC", {0x20AC}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

struct invalid_case {
    const char* name;
    std::string text;
};

class Utf8ReaderInvalid : public ::testing::TestWithParam<invalid_case> {};

TEST_P(Utf8ReaderInvalid, EveryReadStopsOnTheBadByte)
{
    const std::string& text = GetParam().text;
    for (auto read : {&utf8_reader::next_code_point, &utf8_reader::next_composed, &utf8_reader::next_decomposed}) {
        utf8_reader reader;
        reader.position = text.c_str();
        reader.last_length = 7;
        (reader.*read)();
        EXPECT_EQ(reader.code_points, (code_points{-1}));
        EXPECT_EQ(reader.last_length, 0);
        EXPECT_EQ(reader.position, text.c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8ReaderInvalid,
                         ::testing::Values(invalid_case{"truncated_at_end", "\xC3"},
                                           invalid_case{"truncated_four_bytes", "\xF0\x9F\x8E"},
                                           invalid_case{"lone_continuation", "\x81x"},
                                           invalid_case{"overlong", "\xC0\xAF"},
                                           invalid_case{"surrogate", "\xED\xA0\x80"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8ReaderWalk, WalksTheTextToItsEndThenReportsNothing)
{
    const std::string text = "K" + e_acute_combining + "\xCC\x81" "!";  // e with two acute accents
    utf8_reader reader;
    reader.position = text.c_str();
    std::vector<std::int32_t> read;
    for (reader.next_composed(); reader.code_points[0] > 0; reader.next_composed()) {
        read.push_back(reader.code_points[0]);
    }
    EXPECT_EQ(read, (std::vector<std::int32_t>{'K', 0xE9, '!'}));
    EXPECT_EQ(reader.code_points, (code_points{}));
    EXPECT_EQ(reader.last_length, 0);
    EXPECT_EQ(reader.position, text.c_str() + text.size());
}

TEST(Utf8ReaderWalk, BrokenMarkEndsTheCharacterBeforeIt)
{
    // "e", then the first byte of U+0301 without its continuation.
    const std::string text = "e\xCC";
    utf8_reader reader;
    reader.position = text.c_str();
    reader.next_composed();
    EXPECT_EQ(reader.code_points, (code_points{'e'}));
    EXPECT_EQ(reader.last_length, 1);
    reader.next_composed();
    EXPECT_EQ(reader.code_points[0], -1);
    EXPECT_EQ(reader.position, text.c_str() + 1);
}

TEST(Utf8ReaderWalk, NullPositionReadsNothing)
{
    utf8_reader reader;
    reader.code_points = {1, 2, 3, 4, 5};
    reader.last_length = 3;
    reader.next_code_point();
    EXPECT_EQ(reader.code_points, (code_points{}));
    EXPECT_EQ(reader.last_length, 0);
    EXPECT_EQ(reader.position, nullptr);
}

TEST(Utf8Encode, WritesOneToFourBytesAndNothingForNonScalarValues)
{
    const std::array<std::pair<char32_t, std::string>, 7> cases{{
        {U'A', "A"},
        {U'\u00A1', "\xC2\xA1"},
        {U'\u2013', "\xE2\x80\x93"},
        {U'\U0001F3B9', "\xF0\x9F\x8E\xB9"},
        {char32_t{0xD800}, ""},
        {char32_t{0x110000}, ""},
        {char32_t{0}, std::string(1, '\0')},
    }};
    for (const auto& [code_point, expected] : cases) {
        std::array<char, 4> buffer{};
        const std::size_t length = utf8_encode(code_point, buffer);
        EXPECT_EQ(std::string(buffer.data(), length), expected) << static_cast<std::uint32_t>(code_point);
    }
}

}  // namespace
}  // namespace vq::util
