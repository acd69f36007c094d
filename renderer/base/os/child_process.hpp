#pragma once

#include "base/os/system_calls.hpp"

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

// The kernel side of system_calls::run and system_calls::shell: a child
// process in a process group of its own, the newest `output_limit` bytes of
// its standard output kept (with 0 it goes to /dev/null), and a wait that ends
// at the time limit by killing the group.
namespace vq::os::detail {

process_result run_child(const std::vector<std::string>& argv, std::chrono::milliseconds time_limit,
                         std::size_t output_limit);

}  // namespace vq::os::detail
