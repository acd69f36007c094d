#include "board/updates/firmware_updates.hpp"

#include "base/os/board_root.hpp"
#include "base/os/system_calls.hpp"
#include "base/util/error_text.hpp"
#include "board/model/hardware_model.hpp"

#include <spdlog/spdlog.h>

#include <array>
#include <filesystem>
#include <string>
#include <system_error>

namespace vq::stm32mp1 {
namespace {

// The board's installer programs, found on PATH.
constexpr const char* boot_image_installer = "vq-update-fip";
constexpr const char* flasher = "openocd";

constexpr std::array<std::string_view, 1> k32_configurations{"board/vq-gd32.cfg"};
constexpr std::array<std::string_view, 3> mk3_configurations{"board/vq-cy8c4124.cfg", "board/vq-samd20.cfg",
                                                             "board/vq-stm32g0.cfg"};

std::error_code copy_lumeros_version_to(const char* record)
{
    std::error_code error;
    std::filesystem::copy(os::board_path(lumeros_version_file), os::board_path(record),
                          std::filesystem::copy_options::overwrite_existing, error);
    return error;
}

}  // namespace

std::span<const std::string_view> coprocessor_board_configurations(std::uint16_t product_id)
{
    if (product_id == product_id_k32) {
        return k32_configurations;
    }
    return mk3_configurations;
}

void update_boot_image()
{
    const int result = os::sys().run({boot_image_installer}).exit_code;
    if (result != 0) {
        spdlog::critical("fip update failed: {}", result);
        return;
    }
    if (const auto error = copy_lumeros_version_to(boot_image_version_record)) {
        spdlog::critical("fip update: version file copy failed {}", error.message());
    }
}

void update_coprocessors(std::uint16_t product_id)
{
    bool all_flashed = true;
    for (const auto configuration : coprocessor_board_configurations(product_id)) {
        const int result = os::sys().run({flasher, "-f", std::string(configuration)}).exit_code;
        if (result != 0) {
            spdlog::critical("coprocessor update failed: {}", configuration);
            all_flashed = false;
        } else {
            spdlog::info("coprocessor update successful: {}", configuration);
        }
    }
    if (!all_flashed) {
        return;
    }
    if (const auto error = copy_lumeros_version_to(coprocessor_version_record)) {
        spdlog::critical("coprocessor update: version file copy failed {}", util::error_code_text(error));
    }
}

void update_coprocessors()
{
    update_coprocessors(hardware_version());
}

void run_firmware_updates(firmware_update_flags flags)
{
    if (flags.boot_image) {
        update_boot_image();
    }
    if (flags.coprocessor) {
        update_coprocessors();
    }
}

}  // namespace vq::stm32mp1
