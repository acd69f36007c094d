#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// Which of the four keyboard models the renderer runs on. The model is told by
// three GPIO lines of the board (or forced with TMK3_OVERRIDE_USB_PID) and is
// expressed as the model's USB product id.
namespace vq::stm32mp1 {

inline constexpr std::uint16_t product_id_k49 = 0x2100;
inline constexpr std::uint16_t product_id_k61 = 0x2110;
inline constexpr std::uint16_t product_id_k88 = 0x2120;
inline constexpr std::uint16_t product_id_k32 = 0x2410;

// Detects the model (override first, then the GPIO lines); never fails, the
// fallback is K61. Not cached: callers use hardware_version.
std::uint16_t infer_hardware_version();

// The same detection without the fallback: nothing (logged) when the lines
// cannot be read or tell no model. For tools that must not guess.
std::optional<std::uint16_t> detect_hardware_version();

// The product id of this board, detected once per process on first use.
std::uint16_t hardware_version();

// 49, 61, 88 or 32 keys for the model's product id, 255 for any other id.
std::uint8_t number_of_keys(std::uint16_t product_id);
std::uint8_t number_of_keys();

// "Tamsor K49 MK3", "Tamsor K61 MK3", "Tamsor K88 MK3", "Tamsor K32", or
// "unknown" for any other id.
std::string_view hardware_model_name(std::uint16_t product_id);
std::string_view hardware_model_name();

// Reads the GPIO lines at `offsets` of `chip` into `values` (at least as long);
// true when every value was read. Failures are logged.
bool read_gpio_lines_with_pulldown(const char* chip, std::span<const unsigned> offsets, std::span<int> values);

}  // namespace vq::stm32mp1
