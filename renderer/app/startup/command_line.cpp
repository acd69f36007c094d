#include "app/startup/command_line.hpp"

#include "app/startup/renderer_version.hpp"
#include "app/startup/version_or.hpp"
#include "board/versions/version_files.hpp"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cstdlib>
#include <iostream>

namespace vq::odr::renderer {
namespace {

constexpr std::string_view unknown_version = "6.6.6";

}  // namespace

std::span<const std::string_view> extended_tracers()
{
    return {};
}

parse_outcome parse_arguments(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    command_line_options options;
    CLI::App app("vq-tarn");
    app.set_help_flag("-h,--help", "Print this help message and exit");
    app.allow_extras();
    app.add_flag("-V, --version", options.version, "version");
    app.add_flag("-v, --verbose", options.verbose, "verbose");
    app.add_flag("--list-extended-tracers", options.list_extended_tracers, "list extended tracer names");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << fmt::format("{}", app.help())
            << fmt::format("\nExtended tracer environment variables:\n    {}\n",
                           fmt::join(extended_tracers(), "\n    "));
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& error) {
        err << fmt::format("{}\n", error.what());
        return {std::nullopt, 1};
    }
    return {options, 0};
}

command_line_options parse_command_line(int argc, char** argv)
{
    const auto outcome = parse_arguments(argc, argv, std::cout, std::cerr);
    if (!outcome.options) {
        std::cout.flush();
        std::exit(outcome.exit_code);
    }
    return *outcome.options;
}

std::string version_report()
{
    return fmt::format("Firmware Version: {}\nLumeros Version: {}\nRenderer Version: {}\n",
                       version_or(vq::stm32mp1::cached_coprocessor_firmware_version(), unknown_version),
                       version_or(vq::stm32mp1::cached_lumeros_version(), unknown_version), renderer_version);
}

std::string tracer_list()
{
    return fmt::format("Extended tracers:\n    {}\n", fmt::join(extended_tracers(), "\n    "));
}

}  // namespace vq::odr::renderer
