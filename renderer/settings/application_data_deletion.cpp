/*
 * Each public function passes a fixed list of paths to one shared helper, which deletes them in
 * list order and turns errors into log lines.
 */
#include "settings/application_data_deletion.hpp"

#include "base/util/error_text.hpp"
#include "board/files/application_data_paths.hpp"
#include "settings/settings_files.hpp"

#include <spdlog/spdlog.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>

namespace vq::odr::renderer {
namespace {

// `operation` only prefixes the log line, to tell which of the two callers failed.
void remove_all(std::string_view operation, std::initializer_list<std::string> paths)
{
    // The error_code overload reports a filesystem error through `error` instead of throwing, so
    // one failed path cannot end the loop.
    for (const std::string& path : paths) {
        std::error_code error;
        std::filesystem::remove_all(path, error);
        if (error) {
            spdlog::error("{}: error deleting {} ({})", operation, path, vq::util::error_code_text(error));
        }
    }
}

}  // namespace

void deleteApplicationData()
{
    remove_all("deleteApplicationData",
               {settings_files::user_data_path(), settings_files::pedal_calibration_path(),
                settings_files::play_assist_data_path(), vq::stm32mp1::first_handshake_flag_path(),
                vq::stm32mp1::datatracking_path()});
}

void deleteCacheAndCrashdumps()
{
    // The usage data is in both lists; whichever function runs second finds the path gone, which
    // std::filesystem::remove_all does not count as an error.
    remove_all("deleteCacheAndCrashdumps", {vq::stm32mp1::crashlogs_path(), vq::stm32mp1::shared_cache_path(),
                                            vq::stm32mp1::datatracking_path()});
}

}  // namespace vq::odr::renderer
