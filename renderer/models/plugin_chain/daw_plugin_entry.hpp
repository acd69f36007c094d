#pragma once

#include <string>
#include <variant>
#include <vector>

// One entry of the plug-in chain that a DAW sends over the generic DAW
// protocol: a plain name, or an object entry with a name and children.
namespace vq::odr::models {

struct daw_plugin_object;

using daw_plugin_entry = std::variant<std::string, daw_plugin_object>;

struct daw_plugin_object {
    std::string name;
    std::vector<daw_plugin_entry> children;
    // True when the object had no children member at all.
    bool is_leaf = true;
};

inline const std::string& entry_name(const daw_plugin_entry& entry)
{
    if (const auto* object = std::get_if<daw_plugin_object>(&entry)) {
        return object->name;
    }
    return std::get<std::string>(entry);
}

}  // namespace vq::odr::models
