#include "models/plugin_chain/daw_chain_display.hpp"

#include <cstddef>
#include <variant>

namespace vq::odr::models {

std::vector<daw_chain_display_entry> daw_chain_display_entries(const device_plugin_chain_model_data& data)
{
    const auto flat = flatten(data.entries);
    const auto host = host_slot_index(data);
    const std::uint32_t sections = host ? listed_host_sections(data) : 0;
    std::vector<daw_chain_display_entry> shown;
    shown.reserve(flat.size() + sections);
    for (std::size_t i = 0; i < flat.size(); ++i) {
        const std::uint8_t child = flat[i].path.size() >= 2 ? 1 : 0;
        if (host && i == *host) {
            for (std::uint32_t section = 0; section < sections; ++section) {
                shown.push_back({.name = data.host_sections[section].name,
                                 .child = child,
                                 .kind = daw_chain_display::kind_control_standard});
            }
            continue;
        }
        daw_chain_display_entry entry{.name = entry_name(*flat[i].entry), .child = child};
        if (const auto* object = std::get_if<daw_plugin_object>(flat[i].entry)) {
            if (!object->children.empty()) {
                entry.container = 1;
                entry.expansion = daw_chain_display::collapsible;
            }
        } else {
            entry.kind = daw_chain_display::kind_without_icon;
        }
        shown.push_back(std::move(entry));
    }
    return shown;
}

}  // namespace vq::odr::models
