#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Finding the minidumps that the crash handler left in the crash folder, so
// that they can be sent to the agent.
namespace vq::stm32mp1 {

// The regular files (symbolic links followed) with the extension ".dmp"
// (exactly that case) anywhere below `folder`, in the order the walk meets
// them. Subfolders that cannot be read and entries whose type cannot be read
// are skipped, so that they do not hide the other dumps; a walk that fails
// keeps what it found before (logged). A missing folder gives an empty list.
// Never throws.
std::vector<std::filesystem::path> collect_all_crashdumps(const char* folder);

}  // namespace vq::stm32mp1
