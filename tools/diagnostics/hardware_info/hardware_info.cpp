#include "diagnostics/hardware_info/hardware_info.hpp"

#include "board/factory/factory_data.hpp"
#include "board/model/hardware_model.hpp"

#include <spdlog/cfg/env.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <string_view>

namespace vq::diagnostics {

int run_hardware_info()
{
    spdlog::cfg::load_env_levels();
    int status = EXIT_SUCCESS;

    if (const auto product_id = stm32mp1::detect_hardware_version()) {
        spdlog::info("Hardware Version: {:X}", *product_id);
    } else {
        spdlog::error("cannot tell the hardware version");
        status = EXIT_FAILURE;
    }

    const std::string partition = stm32mp1::factory_partition_path();
    const auto block = stm32mp1::loadFirmware(partition.c_str());
    if (!block) {
        spdlog::error("cannot read the factory partition {}", partition);
        return EXIT_FAILURE;
    }
    if (const auto serial = stm32mp1::extract_factory_serial(*block)) {
        const auto formatted = stm32mp1::format_factory_serial(*serial);
        spdlog::info("PRDS Serial: {}", std::string_view(formatted.data(), formatted.size()));
    }
    return status;
}

}  // namespace vq::diagnostics
