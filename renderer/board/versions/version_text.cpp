#include "board/versions/version_text.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <charconv>
#include <limits>
#include <optional>

namespace vq::stm32mp1 {
namespace {

// A decimal number with at most one leading '+', nothing else, within `limit`.
std::optional<std::uint32_t> parse_unsigned(std::string_view text, std::uint32_t limit)
{
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() < '0' || text.front() > '9') {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > limit) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

version_parts split_version(std::string_view text)
{
    version_parts parts;
    const auto first_dot = text.find('.');
    parts.major = text.substr(0, first_dot);
    if (first_dot == std::string_view::npos) {
        return parts;
    }
    const auto rest = text.substr(first_dot + 1);
    const auto second_dot = rest.find('.');
    parts.minor = rest.substr(0, second_dot);
    if (second_dot == std::string_view::npos) {
        return parts;
    }
    const auto patch = rest.substr(second_dot + 1);
    parts.patch = patch.substr(0, patch.find(' '));
    return parts;
}

std::string usb_version_text(std::string_view text)
{
    const auto parts = split_version(text);
    return fmt::format("{}.{}{}", parts.major, parts.minor, parts.patch);
}

std::uint32_t lumeros_version_bcd_as_uint32_t(std::string_view text)
{
    const auto parts = split_version(text);
    const auto major = parse_unsigned(parts.major, 0xFFFF);
    const auto minor = parse_unsigned(parts.minor, 0xFF);
    const auto patch = parse_unsigned(parts.patch, 0xFF);
    if (!major || !minor || !patch) {
        spdlog::error("lumeros_version_bcd_as_uint32_t: cannot convert version: {}", text);
        return std::numeric_limits<std::uint32_t>::max();
    }
    return *major << 16 | *minor << 8 | *patch;
}

}  // namespace vq::stm32mp1
