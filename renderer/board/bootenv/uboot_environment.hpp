#pragma once

#include <cstdint>
#include <string>

// The writers of the boot loader's environment (uboot_env_storage.hpp). The
// environment is opened and closed by every call; failures are only logged.
namespace vq::stm32mp1 {

// Sets one key and stores the environment.
void uboot_set_environment_key(const char* key, const char* value);

// Sets "bootcount" to "0" and stores the environment: this start succeeded.
void uboot_reset_boot_counter();

// Writes the keys that describe the DFU-mode USB device: serial number,
// product name, product id (upper-case hexadecimal) and Lumeros version.
void uboot_write_environment(std::uint16_t dfu_product_id, std::string dfu_product_name);

}  // namespace vq::stm32mp1
