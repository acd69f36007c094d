#include "app/startup/crash_folder.hpp"

#include "board/files/application_data_paths.hpp"
#include "board/files/file_helpers.hpp"

namespace vq::odr::renderer {

void tidyCrashFolder(bool usageDataTracking)
{
    const auto folder = vq::stm32mp1::crashlogs_path();
    if (!usageDataTracking || vq::stm32mp1::directory_exceeds_size_limit(folder.c_str())) {
        vq::stm32mp1::remove_directory_contents(folder.c_str());
    }
}

}  // namespace vq::odr::renderer
