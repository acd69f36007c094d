/*
 * Determines the keyboard model as a USB product id and derives the key count and display name
 * from it. A known id in the environment wins; otherwise three GPIO lines are read and looked up
 * in a pattern table. Callers can get an empty result on failure, a K61 default, or the
 * default-backed value that is detected once and kept for the process.
 */
#include "board/model/hardware_model.hpp"

#include "base/util/environment.hpp"
#include "board/model/gpio_lines.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <spdlog/spdlog.h>

#include <array>
#include <sstream>

namespace vq::stm32mp1 {
namespace {

constexpr const char* model_chip = "gpiochip5";

// The values stand in the order of the offsets in detect_model, so the two must change together.
struct line_pattern {
    std::array<int, 3> lines;  // lines 2, 1 and 0
    std::uint16_t product_id;
};

// Compared in this order; a pattern with line 2 high is no model.
constexpr std::array<line_pattern, 4> model_patterns{{
    {{0, 1, 1}, product_id_k32},
    {{0, 0, 0}, product_id_k49},
    {{0, 0, 1}, product_id_k61},
    {{0, 1, 0}, product_id_k88},
}};

bool is_known_product_id(std::uint16_t product_id)
{
    return product_id == product_id_k49 || product_id == product_id_k61 || product_id == product_id_k88 ||
           product_id == product_id_k32;
}

// Returns 0 when the variable is unset or does not parse.
std::uint16_t overridden_product_id()
{
    const char* text = util::getenv("TMK3_OVERRIDE_USB_PID", nullptr);
    if (text == nullptr) {
        return 0;
    }
    std::istringstream stream(text);
    std::uint16_t product_id = 0;
    // Hexadecimal with or without a 0x prefix is accepted. A number too large for 16 bits sets the
    // fail state and so counts as no override.
    stream >> std::hex >> product_id;
    return stream.fail() ? 0 : product_id;
}

}  // namespace

bool read_gpio_lines_with_pulldown(const char* chip, std::span<const unsigned> offsets, std::span<int> values)
{
    switch (gpio_lines().read_inputs(chip, offsets, values)) {
    case gpio_read_status::ok:
        return true;
    case gpio_read_status::no_chip:
        spdlog::error("gpiod_chip_open_lookup failed: {}", chip);
        return false;
    case gpio_read_status::lines_unavailable:
        spdlog::error("gpiod_chip_get_lines failed");
        return false;
    case gpio_read_status::request_failed:
        spdlog::error("gpiod_line_request_bulk_input failed");
        return false;
    case gpio_read_status::read_failed:
        spdlog::error("gpiod_line_get_value_bulk failed");
        return false;
    }
    // Reached only for a status outside the enumerators, as each of them returns above.
    return false;
}

namespace {

// The model from the override or the lines; a failure is logged with
// `consequence` appended.
std::optional<std::uint16_t> detect_model(std::string_view consequence)
{
    // With a known override the GPIO lines are not read at all; an unknown one is ignored without
    // a message and detection goes on.
    if (const std::uint16_t product_id = overridden_product_id(); is_known_product_id(product_id)) {
        return product_id;
    }
    constexpr std::array<unsigned, 3> offsets{2, 1, 0};
    std::array<int, 3> values{};
    if (!read_gpio_lines_with_pulldown(model_chip, offsets, values)) {
        spdlog::error("read_gpio_lines_with_pulldown failed: cannot infer device{}", consequence);
        return std::nullopt;
    }
    for (const auto& pattern : model_patterns) {
        if (pattern.lines == values) {
            return pattern.product_id;
        }
    }
    spdlog::error("infer_hardware_version failed ({} gives [{}]){}", model_chip, fmt::join(values, ", "), consequence);
    return std::nullopt;
}

}  // namespace

std::uint16_t infer_hardware_version()
{
    return detect_model(" .. defaulting to K61").value_or(product_id_k61);
}

std::optional<std::uint16_t> detect_hardware_version()
{
    return detect_model("");
}

std::uint16_t hardware_version()
{
    // Detection runs on the first call, and the result stays even if it is the fallback. Later
    // changes to the environment or the GPIO reader have no effect here; detect_hardware_version
    // looks again each time.
    static const std::uint16_t product_id = infer_hardware_version();
    return product_id;
}

std::uint8_t number_of_keys(std::uint16_t product_id)
{
    switch (product_id) {
    case product_id_k49:
        return 49;
    case product_id_k61:
        return 61;
    case product_id_k88:
        return 88;
    case product_id_k32:
        return 32;
    default:
        // An unknown id gives the largest value of the return type, not 0, so callers must not
        // take it for a real key count.
        return 255;
    }
}

std::uint8_t number_of_keys()
{
    return number_of_keys(hardware_version());
}

std::string_view hardware_model_name(std::uint16_t product_id)
{
    switch (product_id) {
    case product_id_k49:
        return "Tamsor K49 MK3";
    case product_id_k61:
        return "Tamsor K61 MK3";
    case product_id_k88:
        return "Tamsor K88 MK3";
    case product_id_k32:
        return "Tamsor K32";
    default:
        return "unknown";
    }
}

std::string_view hardware_model_name()
{
    return hardware_model_name(hardware_version());
}

}  // namespace vq::stm32mp1
