#include "diagnostics/hardware_info/hardware_info.hpp"

#include "board/factory/factory_data.hpp"
#include "board/model/hardware_model.hpp"
#include "toolcli/family_options.hpp"

#include <spdlog/cfg/env.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <string_view>

namespace vq::diagnostics {

namespace {

constexpr std::string_view help_text =
    "Usage: vq-pmx-mk3-hardware-info [--help | --version]\n"
    "Prints the board's hardware version (the USB product id of the model) and\n"
    "the factory serial number, as two log lines.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the program's version and exit\n"
    "\n"
    "Environment: SPDLOG_LEVEL sets the log levels; TMK3_OVERRIDE_USB_PID\n"
    "overrides the product id the board's GPIO lines tell.\n";

}  // namespace

int run_hardware_info(std::span<const char* const> arguments, std::ostream& out)
{
    if (toolcli::printVersionIfAsked(static_cast<int>(arguments.size()), arguments.data(),
                                     "vq-pmx-mk3-hardware-info", out)) {
        return EXIT_SUCCESS;
    }
    if (arguments.size() > 1 && (std::string_view(arguments[1]) == "--help" || std::string_view(arguments[1]) == "-h")) {
        out << help_text;
        return EXIT_SUCCESS;
    }
    return run_hardware_info();
}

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
