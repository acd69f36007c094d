#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

// The command line of vq-tarn, which serves diagnosis only: the version
// report, the list of tracer environment variables and a raised log level.
namespace vq::odr::renderer {

struct command_line_options {
    bool version = false;
    bool verbose = false;
    bool list_extended_tracers = false;
};

// The environment variables that switch on extended tracing (none here).
std::span<const std::string_view> extended_tracers();

// Parses the arguments; arguments that match no option are ignored. On a
// help request the help text and the tracer section go to `out` and the
// result holds no options and exit code 0; on a parse error the message goes
// to `err` and the exit code is 1.
struct parse_outcome {
    std::optional<command_line_options> options;
    int exit_code = 0;
};
parse_outcome parse_arguments(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// parse_arguments on the standard streams; ends the process after help or an error.
command_line_options parse_command_line(int argc, char** argv);

// "Firmware Version: ...\nLumeros Version: ...\nRenderer Version: ...\n", with
// "6.6.6" for a version file that cannot be read.
std::string version_report();
// "Extended tracers:\n    ...\n".
std::string tracer_list();

}  // namespace vq::odr::renderer
