#include "diagnostics/bulk_pipe_validator/bulk_pipe_validator.hpp"

#include "diagnostics/bulk_pipe_validator/command_line.hpp"
#include "diagnostics/bulk_pipe_validator/pipe_modes.hpp"
#include "toolcli/family_options.hpp"

#include <spdlog/cfg/env.h>
#include <spdlog/spdlog.h>

namespace vq::diagnostics {

int run_bulk_pipe_validator(boost::asio::io_context& context, std::span<const char* const> arguments,
                            std::ostream& out)
{
    if (toolcli::printVersionIfAsked(static_cast<int>(arguments.size()), arguments.data(), "vq-bulk-pipe-validator",
                                     out)) {
        return 0;
    }
    spdlog::cfg::load_env_levels();
    const auto parsed = parse_command_line(arguments, out);
    if (const auto* ending = std::get_if<exit_now>(&parsed)) {
        return ending->status;
    }
    const auto& args = std::get<cli_args>(parsed);
    if (args.verbose) {
        spdlog::set_level(spdlog::level::trace);
    }
    if (args.validate_sync_in) {
        return run_sync_in_writer(context, args);
    }
    if (args.sync_pipe) {
        return run_sync_out_reader(context, args);
    }
    return run_async_out_reader(context, args);
}

}  // namespace vq::diagnostics
