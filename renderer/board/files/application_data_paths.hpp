#pragma once

#include <string>

// Where the renderer keeps its state on the data partition, below the board
// root. Folder paths end with a slash.
namespace vq::stm32mp1 {

// The marker written after the first handshake with the agent.
std::string first_handshake_flag_path();
// The asset cache's folder.
std::string shared_cache_path();
// Crash dumps.
std::string crashlogs_path();
// Usage-data files.
std::string datatracking_path();

}  // namespace vq::stm32mp1
