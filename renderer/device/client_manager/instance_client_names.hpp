#pragma once

#include "device/actions/client_action.hpp"
#include "models/connection/instance_info.hpp"
#include "models/instance/instance_client_state_data.hpp"
#include "vqcore/symbol.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// The names that the parts of the instance client share: its pages, the
// host's plug-in formats and the preset buttons.
namespace vq::odr::renderer::pmx::detail {

// By page value.
inline const std::array<vq::symbol, 4>& page_names()
{
    static const std::array<vq::symbol, 4> names{vq::symbol("browser"), vq::symbol("mixer"),
                                                 vq::symbol("parameter"), vq::symbol("fluxplay")};
    return names;
}

inline std::optional<odr::pmx::instance::instance_page> page_named(vq::symbol name)
{
    const auto& names = page_names();
    const auto found = std::ranges::find(names, name);
    if (found == names.end()) {
        return std::nullopt;
    }
    return static_cast<odr::pmx::instance::instance_page>(found - names.begin());
}

inline vq::symbol page_name(odr::pmx::instance::instance_page page)
{
    return page_names()[static_cast<std::size_t>(page)];
}

inline std::string_view plugin_format_name(instance_type type)
{
    static constexpr std::array<std::string_view, 6> names{"standalone", "vst2", "vst3", "audio_unit", "aax", "unknown"};
    const auto index = static_cast<std::size_t>(type);
    return index < names.size() ? names[index] : names.back();
}

inline constexpr std::array<client_action_kind, 2> preset_buttons{client_action_kind::button_preset_previous,
                                                                  client_action_kind::button_preset_next};

}  // namespace vq::odr::renderer::pmx::detail
