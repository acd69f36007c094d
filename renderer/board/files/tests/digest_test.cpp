#include "board/files/file_helpers.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace vq::stm32mp1 {
namespace {

TEST(Sha256, MatchesThePublishedDigests)
{
    EXPECT_EQ(to_hex_string(sha256("", 0)), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    const std::string abc = "abc";
    EXPECT_EQ(to_hex_string(sha256(abc.data(), abc.size())),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(HexString, IsLowerCaseMostSignificantNibbleFirstAndRoundTrips)
{
    sha256_digest digest{};
    for (std::size_t i = 0; i < digest.size(); ++i) {
        digest[i] = static_cast<std::uint8_t>(i * 37);
    }
    digest.front() = 0xBA;
    digest.back() = 0x0F;
    const sha256_text text = to_hex_string(digest);
    ASSERT_EQ(text.size(), 64U);
    EXPECT_EQ(text.substr(0, 2), "ba");
    EXPECT_EQ(text.substr(62), "0f");
    EXPECT_EQ(from_hex_string(std::string_view(text.data(), text.size())), digest);

    std::string upper(text.data(), text.size());
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(from_hex_string(upper), digest);
}

TEST(HexString, RejectsAnythingButSixtyFourHexDigits)
{
    const std::string valid(64, 'a');
    ASSERT_TRUE(from_hex_string(valid).has_value());
    EXPECT_FALSE(from_hex_string(valid.substr(1)).has_value());
    EXPECT_FALSE(from_hex_string(valid + "a").has_value());
    EXPECT_FALSE(from_hex_string("").has_value());
    // Every pair must be two hex digits: no letters past f, signs, blanks or prefixes.
    for (const std::string pair : {"ag", "g0", "-1", "+f", " f", "f ", "0x"}) {
        std::string text = valid;
        text.replace(30, 2, pair.data(), 2);
        EXPECT_FALSE(from_hex_string(text).has_value()) << '"' << pair << '"';
    }
}

}  // namespace
}  // namespace vq::stm32mp1
