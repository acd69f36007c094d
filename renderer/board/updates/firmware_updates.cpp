#include "board/updates/firmware_updates.hpp"

#include "vqcore/board_root.hpp"
#include "base/os/system_calls.hpp"
#include "base/util/error_text.hpp"
#include "board/model/hardware_model.hpp"

#include <spdlog/spdlog.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace vq::stm32mp1 {
namespace {

using namespace std::chrono_literals;

// The board's installer programs, at their paths in the Lumeros image.
constexpr const char* boot_image_installer = "/usr/bin/vq-update-fip";
constexpr const char* flasher = "/usr/bin/openocd";
// Installing writes the boot partitions; flashing one chip takes seconds. A
// program that hangs must not keep the update screen up for good.
constexpr std::chrono::milliseconds boot_image_time_limit = 10min;
constexpr std::chrono::milliseconds flash_time_limit = 5min;

constexpr std::array<std::string_view, 1> k32_configurations{"board/vq-gd32.cfg"};
constexpr std::array<std::string_view, 3> mk3_configurations{"board/vq-cy8c4124.cfg", "board/vq-samd20.cfg",
                                                             "board/vq-stm32g0.cfg"};

// Runs one of the update programs; the result is its exit status, the number
// of the signal that ended it, or nonzero when it could not be started or
// outlived its time limit (logged).
int run_update_program(std::vector<std::string> argv, std::chrono::milliseconds time_limit)
{
    const std::string path = argv.front();
    argv.front() = os::board_path(path);
    const os::process_result result = os::sys().run(argv, time_limit);
    if (result.timed_out) {
        argv.front() = path;
        spdlog::critical("{}", os::time_limit_text(argv, time_limit));
        return -1;
    }
    return result.signal != 0 ? result.signal : result.exit_code;
}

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
    const int result = run_update_program({boot_image_installer}, boot_image_time_limit);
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
        const int result = run_update_program({flasher, "-f", std::string(configuration)}, flash_time_limit);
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
