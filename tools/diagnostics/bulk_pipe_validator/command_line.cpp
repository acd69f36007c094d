#include "diagnostics/bulk_pipe_validator/command_line.hpp"

#include <boost/program_options.hpp>
#include <fmt/format.h>

#include <optional>
#include <ostream>
#include <string>

namespace vq::diagnostics {
namespace {

namespace po = boost::program_options;

po::options_description describe_options()
{
    po::options_description options("Generic Options");
    options.add_options()                                         //
        ("help,h", "Show help message")                           //
        ("sync-pipe", "Read Sync pipe")                           //
        ("echo", "Echo to Sync pipe")                             //
        ("min-transfer-size", po::value<std::uint32_t>()->default_value(1),
         "Minimum transfer size (number of uint32_t to send)")  //
        ("max-transfer-size,m", po::value<std::uint32_t>()->default_value(128),
         "Maximum transfer size (number of uint32_t to send)")  //
        ("validate-sync-in", "Write data to Sync in pipe")      //
        ("verbose,v", "verbose output");
    return options;
}

// Why the transfer sizes cannot work, or nothing when they can.
std::optional<std::string> transfer_size_problem(const cli_args& args)
{
    if (args.max_transfer_size == 0) {
        return "max-transfer-size must be at least 1";
    }
    if (args.max_transfer_size > transfer_size_limit) {
        return fmt::format("max-transfer-size {} is above {}", args.max_transfer_size, transfer_size_limit);
    }
    if (args.min_transfer_size > args.max_transfer_size) {
        return fmt::format("min-transfer-size {} is above max-transfer-size {}", args.min_transfer_size,
                           args.max_transfer_size);
    }
    return std::nullopt;
}

}  // namespace

std::variant<cli_args, exit_now> parse_command_line(std::span<const char* const> arguments, std::ostream& out)
{
    const po::options_description options = describe_options();
    // The reason on the first line, then what the options are.
    const auto refuse = [&](const std::string& reason) {
        out << "cannot parse command line: " << reason << "\n" << options << "\n";
        return exit_now{exit_usage_error};
    };

    po::variables_map values;
    try {
        // No positional arguments: a stray word is refused, not ignored.
        po::store(po::command_line_parser(static_cast<int>(arguments.size()), arguments.data())
                      .options(options)
                      .positional({})
                      .run(),
                  values);
        po::notify(values);
    } catch (const po::error& error) {
        return refuse(error.what());
    }
    if (values.count("help") != 0) {
        out << options << "\n";
        return exit_now{0};
    }

    cli_args args;
    args.verbose = values.count("verbose") != 0;
    args.sync_pipe = values.count("sync-pipe") != 0;
    args.echo = values.count("echo") != 0;
    args.validate_sync_in = values.count("validate-sync-in") != 0;
    args.min_transfer_size = values["min-transfer-size"].as<std::uint32_t>();
    args.max_transfer_size = values["max-transfer-size"].as<std::uint32_t>();
    if (const auto problem = transfer_size_problem(args)) {
        return refuse(*problem);
    }
    return args;
}

}  // namespace vq::diagnostics
