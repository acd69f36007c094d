/*
 * Walks a folder tree and gathers the paths of its minidumps. The folder itself is checked first,
 * which tells a missing one from one that cannot be reached; the walk then reports through error
 * codes instead of exceptions.
 */
#include "board/crash/crashdumps.hpp"

#include "base/util/error_text.hpp"

#include <spdlog/spdlog.h>

#include <system_error>

namespace vq::stm32mp1 {
namespace {

// The crash handler names its minidumps "*.dmp"; other names are not ours.
bool has_dump_extension(const std::filesystem::path& path)
{
    return path.extension() == ".dmp";
}

}  // namespace

std::vector<std::filesystem::path> collect_all_crashdumps(const char* folder)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> dumps;
    std::error_code error;
    const auto status = fs::status(folder, error);
    // Tested before error, which status can also set for a missing path.
    if (status.type() == fs::file_type::not_found) {
        spdlog::info("crash dump path does not exist: {}", folder);
        return dumps;
    }
    if (error) {
        spdlog::info("filesystem::exists failed with: {}", util::error_code_text(error));
        return dumps;
    }
    error.clear();
    fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        // Kept apart from error, which would end the walk: one entry of unreadable type must not
        // stop it.
        std::error_code type_error;
        if (walk->is_regular_file(type_error) && has_dump_extension(walk->path())) {
            dumps.push_back(walk->path());
        }
    }
    if (error) {
        spdlog::error("collect_all_crashdumps: Could not collect crashdumps: {}", error.message());
    }
    return dumps;
}

}  // namespace vq::stm32mp1
