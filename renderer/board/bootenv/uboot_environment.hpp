#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct uboot_ctx;

// The boot loader's environment, through libubootenv. The configuration file
// is the board path of /etc/fw_env.config. Every call opens and closes its own
// context; failures are only logged.
namespace vq::stm32mp1 {

struct uboot_context_closer {
    void operator()(uboot_ctx* context) const;
};
using uboot_context = std::unique_ptr<uboot_ctx, uboot_context_closer>;

// An open environment, or null after logging why.
uboot_context uboot_open_environment();

// Sets one key and stores the environment.
void uboot_set_environment_key(const char* key, const char* value);

// Sets "bootcount" to "0" and stores the environment: this start succeeded.
void uboot_reset_boot_counter();

// Writes the keys that describe the DFU-mode USB device: serial number,
// product name, product id (upper-case hexadecimal) and Lumeros version.
void uboot_write_environment(std::uint16_t dfu_product_id, std::string dfu_product_name);

}  // namespace vq::stm32mp1
