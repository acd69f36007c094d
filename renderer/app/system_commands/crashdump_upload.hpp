#pragma once

#include "app/core/abstract_parser_renderer_mediator.hpp"
#include "device/agent/tarn_agent_communicator.hpp"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vq::odr::renderer {

// Sends each dump as one "crashdump" notification, in list order, and deletes
// it once the agent link has confirmed that it took the whole dump. A dump
// stays for the next request when no agent is present or the link has no
// transport, when it cannot be read, or when the send fails; after a failed
// send the rest stay too. IntercoreIO thread.
void uploadCrashdumps(TarnAgentCommunicator& agent, const AbstractParserRendererMediator& mediator,
                      const std::vector<std::filesystem::path>& dumps,
                      const std::map<std::string, std::string>& metadata);

}  // namespace vq::odr::renderer
