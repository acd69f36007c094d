#pragma once

#include <cstdint>
#include <string_view>

// The reboot into the boot loader's DFU mode: the DFU-mode USB device is
// described in the boot loader's environment, the forced-boot register is
// set, and the board reboots.
namespace vq::stm32mp1 {

// The DFU product name of a model ("TAMSOR K61 MK3 DFU"), "unknown" for an
// unknown product id. The DFU product id is the model's product id + 2.
std::string_view dfu_product_name(std::uint16_t product_id);

// Writes 3 into the boot loader's forced-boot register (TAMP backup register
// 20); logged and left alone when /dev/mem cannot be used.
void set_forced_boot_mode();

// Every step runs even when an earlier one failed; failures are only logged.
void reboot_into_dfu();

}  // namespace vq::stm32mp1
