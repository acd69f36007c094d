#pragma once

#include "models/plugin_chain/device_plugin_chain_model.hpp"

#include <cstdint>
#include <string>
#include <vector>

// The DAW's plug-in chain as the display buttons show it: one entry per
// visible position, each a name and five flag bytes.
namespace vq::odr::models {

struct daw_chain_display_entry {
    std::string name;
    // Holds other plug-ins.
    std::uint8_t container = 0;
    // Sits inside a container.
    std::uint8_t child = 0;
    // 0 none, 1 expandable, 2 collapsible.
    std::uint8_t expansion = 0;
    // 1 shows no icon, 2 is a plug-in of the maker's control standard.
    std::uint8_t kind = 0;
    std::uint8_t removable = 0;

    friend bool operator==(const daw_chain_display_entry&, const daw_chain_display_entry&) = default;
};

namespace daw_chain_display {
constexpr std::uint8_t collapsible = 2;
constexpr std::uint8_t kind_without_icon = 1;
constexpr std::uint8_t kind_control_standard = 2;
}  // namespace daw_chain_display

// The DAW tells only names and children: an object entry with children is a
// container whose children follow it (so it shows collapsible), a plain name
// shows no icon, and the host plug-in's listed sections stand in for its
// entry as plug-ins of the maker's control standard. Nothing of the DAW's
// chain can be removed from the device.
std::vector<daw_chain_display_entry> daw_chain_display_entries(const device_plugin_chain_model_data& data);

}  // namespace vq::odr::models
