#pragma once

#include "vqcore/symbol.hpp"

#include <cstdint>
#include <optional>

// The names clients use in set_odr_model and set_page. Each table is built
// once, on first use, sorted by symbol and searched by binary search.
namespace vq::odr::renderer::pmx_mk3 {

enum class model_kind : std::uint8_t {
    mixer = 0,
    browser = 1,
    parameter = 2,
    plugin_chain = 3,
    notification = 4,
    midi_parameter = 5,
    keyglow = 6,
    instance_client_state = 7,
    text_input = 8,
};

// The page numbers are the display model's active page values.
enum page_number : std::uint32_t {
    undefined_page = 0,
    mixer_page = 1,
    browser_page = 2,
    parameter_page = 3,
    midi_parameter_page = 4,
    settings_page = 5,
    midi_template_browser_page = 6,
    midi_template_editor_page = 7,
    notification_page = 8,
    fluxplay_page = 10,
    tempo_config_page = 11,
    text_input_page = 12,
    factorytest_page = 0xFFFFFF,
};

std::optional<model_kind> find_model_kind(vq::symbol name);
std::optional<page_number> find_page(vq::symbol name);

}  // namespace vq::odr::renderer::pmx_mk3
