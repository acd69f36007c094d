#pragma once

#include "clients/midi_templates/midi_templates_view_state_model.hpp"
#include "models/midi_mappings/midi_template.hpp"
#include "models/settings/settings_model.hpp"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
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

// The view state's page count becomes the active template's (0 without one).
void update_page_count(const odr::pmx::settings::settings_model_data& settings, midi_templates_view_state_model& view);

// Moves the browser's selection by `step` (negative: towards the first
// template), clamped to the list; a move resets the editor's position.
// Whether the selection moved.
bool move_template_selection(const odr::pmx::settings::settings_model_data& settings,
                             midi_templates_view_state_model& view, std::int32_t step);

// Makes the template after (`step` > 0) or before the active one active;
// nothing past either end. A selection on the active template first moves
// along by `step`. Whether the active template changed.
bool step_active_template(odr::pmx::settings::settings_model& settings, midi_templates_view_state_model& view,
                          std::int32_t step);

// Appends the template under `name` and makes it the active and selected
// one, the editor's position reset.
void finish_adding_new_template(odr::pmx::settings::settings_model& settings, midi_templates_view_state_model& view,
                                midi_mappings::midi_template added, std::string name);

// Removes the selected template, the selection clamped to the shorter list;
// when the active template was removed, the newly selected one becomes
// active. Refused while only one template is left or the selection names no
// template. Whether a template was removed.
bool delete_selected_template(odr::pmx::settings::settings_model& settings, midi_templates_view_state_model& view);

// Appends the templates in order, each taken name replaced by its copy name
// against the list as it grows. An import of more than
// `max_imported_templates` is refused whole (logged). Whether it was taken.
bool import_templates(odr::pmx::settings::settings_model& settings, std::vector<midi_mappings::midi_template> list);

// Copies of the templates at the indexes, in ascending order; an index that
// names no template is skipped.
std::vector<midi_mappings::midi_template> collect_templates_for_export(
    const odr::pmx::settings::settings_model_data& settings, const std::set<std::int32_t>& indexes);

}  // namespace vq::odr::renderer
