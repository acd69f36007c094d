#include "board/bootenv/uboot_environment.hpp"

#include "vqcore/board_root.hpp"
#include "base/util/error_text.hpp"
#include "board/bootenv/usb_serial.hpp"
#include "board/versions/version_files.hpp"
#include "board/versions/version_text.hpp"

#include <cstddef>
#include <libuboot.h>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <string_view>

namespace vq::stm32mp1 {
namespace {

std::string_view error_text(int result)
{
    return util::errno_text(-result);
}

// Sets one key; a failure is logged at `level` as "<failure>: <reason>".
void set_key(uboot_ctx* context, const char* key, const char* value, spdlog::level::level_enum level,
             std::string_view failure)
{
    if (const int result = libuboot_set_env(context, key, value); result != 0) {
        spdlog::log(level, "{}: {}", failure, error_text(result));
    }
}

void store(uboot_ctx* context, std::string_view failure)
{
    if (const int result = libuboot_env_store(context); result != 0) {
        spdlog::error("{}: {}", failure, error_text(result));
    }
}

}  // namespace

void uboot_context_closer::operator()(uboot_ctx* context) const
{
    libuboot_close(context);
    libuboot_exit(context);
}

uboot_context uboot_open_environment()
{
    uboot_ctx* context = nullptr;
    if (const int result = libuboot_initialize(&context, nullptr); result != 0) {
        spdlog::error("libuboot_initialize failed: {}", error_text(result));
        return nullptr;
    }
    const auto config = os::board_path("/etc/fw_env.config");
    if (const int result = libuboot_read_config(context, config.c_str()); result != 0) {
        spdlog::error("libuboot_read_config failed: {}", error_text(result));
        libuboot_exit(context);
        return nullptr;
    }
    if (const int result = libuboot_open(context); result != 0) {
        spdlog::info("libuboot_open failed: {}", error_text(result));
        // A failed open keeps the library's lock file locked until the
        // environment is closed; without this every later call would hang.
        libuboot_close(context);
        libuboot_exit(context);
        return nullptr;
    }
    return uboot_context(context);
}

void uboot_set_environment_key(const char* key, const char* value)
{
    const auto context = uboot_open_environment();
    if (!context) {
        return;
    }
    set_key(context.get(), key, value, spdlog::level::err, "uboot_set_environment_key: libuboot_set_env failed");
    store(context.get(), "uboot_set_environment_key: libuboot_env_store failed");
}

void uboot_reset_boot_counter()
{
    const auto context = uboot_open_environment();
    if (!context) {
        return;
    }
    set_key(context.get(), "bootcount", "0", spdlog::level::critical,
            "uboot_reset_boot_counter: libuboot_set_env failed");
    store(context.get(), "uboot_reset_boot_counter: libuboot_env_store failed");
}

void uboot_write_environment(std::uint16_t dfu_product_id, std::string dfu_product_name)
{
    const auto context = uboot_open_environment();
    if (!context) {
        return;
    }
    std::string_view lumeros = "6.6.6";
    if (const auto& version = cached_lumeros_version(); version && !version->empty()) {
        lumeros = std::string_view(version->data(), version->size());
    } else {
        spdlog::error("uboot_write_environment: cannot infer lumeros version");
    }
    const auto version_text = usb_version_text(lumeros);
    const auto serial = get_usb_serial_string();
    const auto product_id = fmt::format("{:X}", dfu_product_id);
    constexpr const char* set_failed = "uboot_write_environment: libuboot_set_env failed";
    set_key(context.get(), "vq_device_serial_number", serial.c_str(), spdlog::level::err, set_failed);
    set_key(context.get(), "vq_dfu_name", dfu_product_name.c_str(), spdlog::level::err, set_failed);
    set_key(context.get(), "vq_dfu_pid", product_id.c_str(), spdlog::level::err, set_failed);
    set_key(context.get(), "vq_lumeros_version", version_text.c_str(), spdlog::level::err, set_failed);
    store(context.get(), "uboot_write_environment: libuboot_env_store failed");
}

}  // namespace vq::stm32mp1
