/*
 * Changes keys of the boot loader's environment with one session per call: open, set in memory,
 * store once. The session is owned by a local variable, so the environment is closed on return,
 * whatever failed. A null session ends the call without a message because open has already logged
 * the reason. After a failed set the store still runs, so the other keys are written.
 */
#include "board/bootenv/uboot_environment.hpp"

#include "base/util/error_text.hpp"
#include "board/bootenv/uboot_env_storage.hpp"
#include "board/bootenv/usb_serial.hpp"
#include "board/versions/version_files.hpp"
#include "board/versions/version_text.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <string_view>

namespace vq::stm32mp1 {
namespace {

std::string_view error_text(int result)
{
    // Session results are 0 or negative, while the lookup takes the positive number: -5 becomes 5,
    // EIO.
    return util::errno_text(-result);
}

// Sets one key; a failure is logged at `level` as "<failure>: <reason>".
void set_key(uboot_env_session& environment, const char* key, const char* value, spdlog::level::level_enum level,
             std::string_view failure)
{
    if (const int result = environment.set(key, value); result != 0) {
        spdlog::log(level, "{}: {}", failure, error_text(result));
    }
}

// Called once, after the last set_key; without it the changes stay in memory and are lost when the
// session closes.
void store(uboot_env_session& environment, std::string_view failure)
{
    if (const int result = environment.store(); result != 0) {
        spdlog::error("{}: {}", failure, error_text(result));
    }
}

}  // namespace

void uboot_set_environment_key(const char* key, const char* value)
{
    const auto environment = uboot_env().open();
    if (!environment) {
        return;
    }
    set_key(*environment, key, value, spdlog::level::err, "uboot_set_environment_key: libuboot_set_env failed");
    store(*environment, "uboot_set_environment_key: libuboot_env_store failed");
}

void uboot_reset_boot_counter()
{
    const auto environment = uboot_env().open();
    if (!environment) {
        return;
    }
    set_key(*environment, "bootcount", "0", spdlog::level::critical,
            "uboot_reset_boot_counter: libuboot_set_env failed");
    store(*environment, "uboot_reset_boot_counter: libuboot_env_store failed");
}

void uboot_write_environment(std::uint16_t dfu_product_id, std::string dfu_product_name)
{
    // Opened before the texts are built, so without an environment neither the version nor the
    // chip's serial is read.
    const auto environment = uboot_env().open();
    if (!environment) {
        return;
    }
    // Stays in use when the version is missing or empty, so the key is written either way.
    std::string_view lumeros = "6.6.6";
    if (const auto& version = cached_lumeros_version(); version && !version->empty()) {
        lumeros = std::string_view(version->data(), version->size());
    } else {
        spdlog::error("uboot_write_environment: cannot infer lumeros version");
    }
    const auto version_text = usb_version_text(lumeros);
    const auto serial = get_usb_serial_string();
    // No prefix and no padding: 0x0A1B becomes "A1B".
    const auto product_id = fmt::format("{:X}", dfu_product_id);
    constexpr const char* set_failed = "uboot_write_environment: libuboot_set_env failed";
    set_key(*environment, "vq_device_serial_number", serial.c_str(), spdlog::level::err, set_failed);
    set_key(*environment, "vq_dfu_name", dfu_product_name.c_str(), spdlog::level::err, set_failed);
    set_key(*environment, "vq_dfu_pid", product_id.c_str(), spdlog::level::err, set_failed);
    set_key(*environment, "vq_lumeros_version", version_text.c_str(), spdlog::level::err, set_failed);
    store(*environment, "uboot_write_environment: libuboot_env_store failed");
}

}  // namespace vq::stm32mp1
