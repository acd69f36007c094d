/*
 * Checks the command line at three levels: the parser alone, the program's entry with its output
 * caught in a string, and the built executable run through a shell. The help text of the entry
 * serves as the reference: a refused command line must print its reason and then that same text,
 * and the executable must print what the entry prints. The program runs end before a pipe mode
 * starts; accepted option values are checked on the parser's result instead.
 */
#include "diagnostics/bulk_pipe_validator/bulk_pipe_validator.hpp"
#include "diagnostics/bulk_pipe_validator/command_line.hpp"

#include "base/testing/log_capture.hpp"

#include <sys/wait.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace vq::diagnostics {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// A status of -1 stands for a program that could not be started or did not exit normally.
struct program_run {
    int status = -1;
    std::string output;
};

// Runs the program's entry as main does, with the program name first.
program_run run_program(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "vq-bulk-pipe-validator");
    boost::asio::io_context context;
    std::ostringstream out;
    const int status = run_bulk_pipe_validator(context, arguments, out);
    return {status, out.str()};
}

// Runs the built program itself.
program_run run_built_program(const std::string& arguments)
{
    const std::string command = std::string(VQ_BULK_PIPE_VALIDATOR_PROGRAM) + " " + arguments;
    // popen passes the command to a shell, so arguments must need no quoting, and it catches
    // standard output only.
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return {};
    }
    program_run run;
    std::array<char, 256> chunk{};
    // Everything is read before pclose, since a program still writing into a closed pipe would be
    // ended by SIGPIPE.
    while (const std::size_t count = std::fread(chunk.data(), 1, chunk.size(), pipe)) {
        run.output.append(chunk.data(), count);
    }
    const int wait_status = ::pclose(pipe);
    // pclose gives a wait status, not an exit code: on Linux an exit with 1 arrives as 256, which
    // WEXITSTATUS turns back into 1.
    run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    return run;
}

TEST(BulkPipeValidatorCommandLine, HelpPrintsTheOptionDescriptionAndSucceeds)
{
    const auto help = run_program({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.output, StartsWith("Generic Options:\n"));
    // Only fragments are looked for, so the spacing between an option and its text is free;
    // defaults such as (=128) are part of what is checked.
    for (const char* line : {"-h [ --help ]", "Show help message", "--sync-pipe", "Read Sync pipe",
                             "Echo to Sync pipe", "--min-transfer-size arg (=1)",
                             "-m [ --max-transfer-size ] arg (=128)", "Write data to Sync in pipe",
                             "-v [ --verbose ]", "verbose output"}) {
        EXPECT_THAT(help.output, HasSubstr(line));
    }
    EXPECT_EQ(run_program({"-h"}).output, help.output);
}

TEST(BulkPipeValidatorCommandLine, RefusedCommandLinesNameTheReasonPrintTheDescriptionAndExitWithOne)
{
    vq::testing::log_capture log;
    const std::string help = run_program({"--help"}).output;
    struct refusal {
        std::vector<const char*> arguments;
        std::string reason;
    };
    // An unknown option is refused even next to --help. 129 fails as a minimum on its own because
    // the default maximum of 128 still applies. 0 and 0 are in order, yet a maximum of 0 would
    // give nothing but empty blocks. 536870912 is 2^29, one above the limit; at four bytes a value
    // it would make blocks of 2^31 bytes.
    for (const auto& r : std::vector<refusal>{
             {{"--bogus"}, "unrecognised option '--bogus'"},
             {{"stray"}, "too many positional options have been specified on the command line"},
             {{"-m", "many"}, "the argument ('many') for option '--max-transfer-size' is invalid"},
             {{"--min-transfer-size"}, "the required argument for option '--min-transfer-size' is missing"},
             {{"--help", "--bogus"}, "unrecognised option '--bogus'"},
             {{"--validate-sync-in", "--min-transfer-size", "5", "-m", "4"},
              "min-transfer-size 5 is above max-transfer-size 4"},
             {{"--min-transfer-size", "129"}, "min-transfer-size 129 is above max-transfer-size 128"},
             {{"--min-transfer-size", "0", "-m", "0"}, "max-transfer-size must be at least 1"},
             {{"-m", "536870912"}, "max-transfer-size 536870912 is above 536870911"},
         }) {
        // The capture spans the whole test, so it is emptied before each run; a refusal must go to
        // the output and leave the log untouched.
        log.clear();
        const auto run = run_program(r.arguments);
        EXPECT_EQ(run.status, 1) << r.arguments.front();
        EXPECT_EQ(run.output, "cannot parse command line: " + r.reason + "\n" + help) << r.arguments.front();
        EXPECT_TRUE(log.lines().empty()) << r.arguments.front();
    }
}

TEST(BulkPipeValidatorCommandLine, VersionNamesTheProgramAndTheProjectVersion)
{
    const auto run = run_program({"--version"});
    EXPECT_EQ(run.status, 0);
    // Adjacent literals are joined here, so VQ_PROJECT_VERSION has to be a macro that yields a
    // string literal.
    EXPECT_EQ(run.output, "vq-bulk-pipe-validator " VQ_PROJECT_VERSION "\n");
}

TEST(BulkPipeValidatorCommandLine, OptionsFillTheArguments)
{
    std::ostringstream out;
    const auto parse = [&](std::vector<const char*> arguments) {
        arguments.insert(arguments.begin(), "vq-bulk-pipe-validator");
        // std::get throws when the parser returned something other than arguments, which fails the
        // test.
        return std::get<cli_args>(parse_command_line(arguments, out));
    };
    const cli_args defaults = parse({});
    // With none of the flags set the program checks Async OUT; that mode has no option of its own.
    EXPECT_FALSE(defaults.verbose || defaults.sync_pipe || defaults.echo || defaults.validate_sync_in);
    EXPECT_EQ(defaults.min_transfer_size, 1U);
    EXPECT_EQ(defaults.max_transfer_size, 128U);

    // Both outer limits are accepted: a minimum of 0 and a maximum of 2^29 - 1.
    const cli_args writer = parse({"--validate-sync-in", "--min-transfer-size", "0", "-m", "536870911", "-v"});
    EXPECT_TRUE(writer.validate_sync_in && writer.verbose);
    EXPECT_EQ(writer.min_transfer_size, 0U);
    EXPECT_EQ(writer.max_transfer_size, 536870911U);

    // Equal limits are accepted too, and the maximum may come before the minimum.
    const cli_args echo = parse({"--sync-pipe", "--echo", "--max-transfer-size", "7", "--min-transfer-size", "7"});
    EXPECT_TRUE(echo.sync_pipe && echo.echo);
    EXPECT_FALSE(echo.verbose || echo.validate_sync_in);
    EXPECT_EQ(echo.min_transfer_size, 7U);
    EXPECT_EQ(echo.max_transfer_size, 7U);
    EXPECT_TRUE(out.str().empty());
}

TEST(BulkPipeValidatorCommandLine, TheBuiltProgramAnswersAsItsEntryDoes)
{
    // This covers what main itself adds: passing on argc and argv, standard output and the status.
    const auto help = run_built_program("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output, run_program({"--help"}).output);

    const auto refused = run_built_program("--bogus");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.output, run_program({"--bogus"}).output);
}

}  // namespace
}  // namespace vq::diagnostics
