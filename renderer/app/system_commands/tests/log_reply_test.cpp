#include "app/system_commands/log_reply.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vq::odr::renderer {
namespace {

std::string reply(std::string_view journal, std::size_t limit = max_log_reply_size)
{
    const auto bytes = prepare_log_reply(journal, limit);
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TEST(LogReply, SecretsAreMaskedAndTheRestStays)
{
    const struct {
        std::string_view journal;
        std::string_view expected;
    } cases[] = {
        {"wpa: password=hunter2 ssid=home\n", "wpa: password=[redacted] ssid=home\n"},
        {"PASSWD : \"abc def\" ok", "PASSWD : \"[redacted]\" ok"},
        {"secret='open", "secret='[redacted]"},
        {"Passwd: abc,next", "Passwd: [redacted],next"},
        {"token=a1;secret=b2", "token=[redacted];secret=[redacted]"},
        {"Authorization: Bearer eyJhbGciOi rest", "Authorization: [redacted] rest"},
        {"api_key= k-123\nprivate_key:xyz", "api_key= [redacted]\nprivate_key:[redacted]"},
        {"tokens 5, password reset requested", "tokens 5, password reset requested"},
        {"password=", "password="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.journal);
        EXPECT_EQ(reply(c.journal), c.expected);
    }
}

TEST(LogReply, ALongJournalKeepsItsNewestWholeLines)
{
    EXPECT_EQ(reply("first line\nsecond\nthird\n", 14), "second\nthird\n");
    EXPECT_EQ(reply("first line\nsecond\nthird\n", 13), "second\nthird\n");
    EXPECT_EQ(reply("first line\nsecond\nthird\n", 12), "third\n");
    EXPECT_EQ(reply("first line\nsecond\nthird\n", 24), "first line\nsecond\nthird\n");
    EXPECT_EQ(reply("one endless line", 4), "");
}

}  // namespace
}  // namespace vq::odr::renderer
