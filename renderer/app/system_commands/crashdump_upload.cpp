#include "app/system_commands/crashdump_upload.hpp"

#include <boost/iostreams/device/mapped_file.hpp>
#include <spdlog/spdlog.h>

#include <exception>
#include <system_error>

namespace vq::odr::renderer {
namespace {

std::vector<std::byte> readDump(const std::filesystem::path& path)
{
    std::error_code error;
    if (std::filesystem::file_size(path, error) == 0 || error) {
        return {};
    }
    const boost::iostreams::mapped_file_source mapped(path.string());
    const auto* first = reinterpret_cast<const std::byte*>(mapped.data());
    return std::vector<std::byte>(first, first + mapped.size());
}

}  // namespace

void uploadCrashdumps(TarnAgentCommunicator& agent, const AbstractParserRendererMediator& mediator,
                      const std::vector<std::filesystem::path>& dumps,
                      const std::map<std::string, std::string>& metadata)
{
    for (const auto& path : dumps) {
        if (!mediator.agentPresent() || !agent.commandHandler().has_message_sender()) {
            spdlog::info("uploadCrashdumps: no agent to take {}, kept", path.string());
            return;
        }
        spdlog::info("Sending off crashdump: {}", path.string());
        system::crashdump dump{.metadata = metadata, .filename = path.filename().string(), .minidump = {}};
        try {
            dump.minidump = readDump(path);
        } catch (const std::exception& error) {
            spdlog::error("uploadCrashdumps: {} not sent, kept: {}", path.string(), error.what());
            continue;
        }
        // A link that failed to take one dump is not given the next.
        if (!agent.sendCrashdump(dump)) {
            spdlog::error("uploadCrashdumps: {} not sent, kept: the link did not take it", path.string());
            return;
        }
        std::error_code error;
        std::filesystem::remove(path, error);
        if (error) {
            spdlog::info("Could not remove {}, error: {}", path.string(), error.message());
        }
    }
}

}  // namespace vq::odr::renderer
