#pragma once

#include "models/midi_mappings/midi_template.hpp"
#include "models/settings/settings_model.hpp"

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

// The operations of the template browser on the settings' template list and
// its active template. Each tells the settings' observers what it changed.
// Event thread.
namespace vq::odr::renderer {

// The most templates one import from the agent may add.
inline constexpr std::size_t max_imported_templates = 128;

// Makes the template at `index` active; an index outside the list is
// refused. Whether the active template changed.
bool make_template_active(odr::pmx::settings::settings_model& settings, std::int32_t index);

// Appends the templates in order, each taken name replaced by its copy name
// against the list as it grows. An import of more than
// `max_imported_templates` is refused whole (logged). Whether it was taken.
bool import_templates(odr::pmx::settings::settings_model& settings, std::vector<midi_mappings::midi_template> list);

// Copies of the templates at the indexes, in ascending order; an index that
// names no template is skipped.
std::vector<midi_mappings::midi_template> collect_templates_for_export(
    const odr::pmx::settings::settings_model_data& settings, const std::set<std::int32_t>& indexes);

}  // namespace vq::odr::renderer
