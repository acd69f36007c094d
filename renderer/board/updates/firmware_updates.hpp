#pragma once

#include "board/versions/version_files.hpp"

#include <cstdint>
#include <span>
#include <string_view>

// Flashing the coprocessor chips with /usr/bin/openocd and installing the
// boot-image package with /usr/bin/vq-update-fip (both run by their paths
// below the board root, each with a time limit). Each success is recorded by
// copying the Lumeros version file into its version record; a failed update
// leaves the record, so the next start tries again.
namespace vq::stm32mp1 {

// The openocd board configurations of a model, in the order they are flashed.
std::span<const std::string_view> coprocessor_board_configurations(std::uint16_t product_id);

// Runs vq-update-fip; on success writes the boot-image version record.
void update_boot_image();

// Flashes every coprocessor of the model; when all succeed writes the
// coprocessor version record. The first form uses hardware_version().
void update_coprocessors(std::uint16_t product_id);
void update_coprocessors();

// The boot image first, then the coprocessors, as the flags ask.
void run_firmware_updates(firmware_update_flags flags);

}  // namespace vq::stm32mp1
