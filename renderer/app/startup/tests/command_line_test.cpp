#include "app/startup/command_line.hpp"

#include "base/os/testing/board_test.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

struct parse_case {
    std::vector<const char*> arguments;  // after the program name
    int exit_code;
    bool version, verbose, tracers;
};

parse_outcome parse(std::vector<const char*> arguments, std::ostream& out, std::ostream& err)
{
    arguments.insert(arguments.begin(), "/usr/bin/vq-tarn");
    return parse_arguments(static_cast<int>(arguments.size()), arguments.data(), out, err);
}

TEST(CommandLine, FlagsAreParsedAndExtraArgumentsIgnored)
{
    const parse_case cases[] = {
        {{"--version"}, 0, true, false, false},
        {{"-V", "-v"}, 0, true, true, false},
        {{"--verbose"}, 0, false, true, false},
        {{"--list-extended-tracers", "--version"}, 0, true, false, true},
        {{"--no-such-option", "extra"}, 0, false, false, false},
    };
    for (const auto& entry : cases) {
        std::ostringstream out, err;
        const auto outcome = parse(entry.arguments, out, err);
        ASSERT_TRUE(outcome.options.has_value()) << entry.arguments[0];
        EXPECT_EQ(outcome.options->version, entry.version) << entry.arguments[0];
        EXPECT_EQ(outcome.options->verbose, entry.verbose) << entry.arguments[0];
        EXPECT_EQ(outcome.options->list_extended_tracers, entry.tracers) << entry.arguments[0];
        EXPECT_TRUE(out.str().empty());
        EXPECT_TRUE(err.str().empty());
    }
}

TEST(CommandLine, HelpWinsOverTheOtherFlagsAndEndsWithTheTracerSection)
{
    std::ostringstream out, err;
    const auto outcome = parse({"--help", "--version"}, out, err);
    EXPECT_FALSE(outcome.options.has_value());
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_THAT(out.str(), HasSubstr("vq-tarn"));
    EXPECT_THAT(out.str(), HasSubstr("Print this help message and exit"));
    EXPECT_THAT(out.str(), HasSubstr("list extended tracer names"));
    EXPECT_THAT(out.str(), EndsWith("\nExtended tracer environment variables:\n    \n"));
    EXPECT_THAT(out.str(), ::testing::Not(HasSubstr("Firmware Version")));
}

TEST(CommandLine, AFlagWithAValueThatIsNoBooleanIsAParseError)
{
    std::ostringstream out, err;
    const auto outcome = parse({"--version=maybe"}, out, err);
    EXPECT_FALSE(outcome.options.has_value());
    EXPECT_EQ(outcome.exit_code, 1);
    EXPECT_TRUE(out.str().empty());
    EXPECT_THAT(err.str(), HasSubstr("maybe"));
    EXPECT_THAT(err.str(), EndsWith("\n"));
}

using VersionReport = os::testing::board_test;

TEST_F(VersionReport, WithoutVersionFilesShowsTheFallbacks)
{
    EXPECT_EQ(version_report(), "Firmware Version: 6.6.6\nLumeros Version: 6.6.6\nRenderer Version: v2.0.7\n");
    EXPECT_EQ(tracer_list(), "Extended tracers:\n    \n");
}

}  // namespace
}  // namespace vq::odr::renderer
