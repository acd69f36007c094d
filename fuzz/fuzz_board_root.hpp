#pragma once

#include "vqcore/board_root.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace vq::fuzz {

// Makes a board root of this run's own, `name` below the working folder, with
// the folder `inside` (a board path without its leading '/') made. For
// LLVMFuzzerInitialize.
inline void use_own_board_root(std::string_view name, std::string_view inside)
{
    const auto root = std::filesystem::absolute(name);
    std::filesystem::create_directories(root / inside);
    vq::os::detail::set_board_root(root.string());
}

// The same in memory: a fresh folder below /dev/shm (tmpfs) for this
// process, removed at its end, for targets that make and replace files for
// every input: on a busy disk their metadata writes wait for the journal far
// longer than the code under test runs. Below the working folder when there
// is no /dev/shm.
inline void use_own_memory_board_root(std::string_view name, std::string_view inside)
{
    std::error_code error;
    if (!std::filesystem::is_directory("/dev/shm", error)) {
        use_own_board_root(name, inside);
        return;
    }
    static std::filesystem::path root;
    root = std::filesystem::path("/dev/shm") / (std::string(name) + "." + std::to_string(::getpid()));
    std::filesystem::remove_all(root, error);
    std::filesystem::create_directories(root / inside);
    vq::os::detail::set_board_root(root.string());
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    });
}

}  // namespace vq::fuzz
