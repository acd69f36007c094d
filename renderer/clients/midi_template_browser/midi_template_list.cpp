#include "clients/midi_template_browser/midi_template_list.hpp"

#include "clients/midi_template_browser/midi_template_naming.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <utility>

namespace vq::odr::renderer {

bool make_template_active(odr::pmx::settings::settings_model& settings, std::int32_t index)
{
    auto& data = settings.data();
    if (index < 0 || static_cast<std::size_t>(index) >= data.midi_templates.size()) {
        spdlog::warn("make_template_active: no template at index {}", index);
        return false;
    }
    const std::string& name = data.midi_templates[static_cast<std::size_t>(index)].template_name;
    if (name == data.active_midi_template) {
        return false;
    }
    data.active_midi_template = name;
    settings.notify_active_midi_template_changed();
    return true;
}

void update_page_count(const odr::pmx::settings::settings_model_data& settings, midi_templates_view_state_model& view)
{
    const auto active = settings.find_midi_template_index(settings.active_midi_template);
    view.template_page_count = active ? static_cast<std::uint8_t>(settings.midi_templates[*active].pages.size()) : 0;
}

bool move_template_selection(const odr::pmx::settings::settings_model_data& settings,
                             midi_templates_view_state_model& view, std::int32_t step)
{
    const auto last = static_cast<std::int64_t>(settings.midi_templates.size()) - 1;
    const auto moved = static_cast<std::int32_t>(
        std::max<std::int64_t>(0, std::min<std::int64_t>(std::int64_t{view.selected_template} + step, last)));
    if (moved == view.selected_template) {
        return false;
    }
    view.selected_template = moved;
    reset_editor_position(view);
    return true;
}

bool step_active_template(odr::pmx::settings::settings_model& settings, midi_templates_view_state_model& view,
                          std::int32_t step)
{
    auto& data = settings.data();
    const auto active = data.find_midi_template_index(data.active_midi_template);
    if (!active || step == 0) {
        return false;
    }
    const auto target = static_cast<std::int64_t>(*active) + (step > 0 ? 1 : -1);
    if (target < 0 || target >= static_cast<std::int64_t>(data.midi_templates.size())) {
        return false;
    }
    if (view.selected_template == static_cast<std::int64_t>(*active)) {
        move_template_selection(data, view, step);
    }
    data.active_midi_template = data.midi_templates[static_cast<std::size_t>(target)].template_name;
    update_page_count(data, view);
    settings.notify_active_midi_template_changed();
    return true;
}

void finish_adding_new_template(odr::pmx::settings::settings_model& settings, midi_templates_view_state_model& view,
                                midi_mappings::midi_template added, std::string name)
{
    auto& data = settings.data();
    added.template_name = name;
    data.midi_templates.push_back(std::move(added));
    data.active_midi_template = std::move(name);
    view.selected_template = static_cast<std::int32_t>(data.midi_templates.size() - 1);
    reset_editor_position(view);
    update_page_count(data, view);
    settings.notify_active_midi_template_changed();
}

bool delete_selected_template(odr::pmx::settings::settings_model& settings, midi_templates_view_state_model& view)
{
    auto& data = settings.data();
    auto& templates = data.midi_templates;
    if (templates.size() < 2 || view.selected_template < 0 ||
        static_cast<std::size_t>(view.selected_template) >= templates.size()) {
        return false;
    }
    templates.erase(templates.begin() + view.selected_template);
    view.selected_template = std::min(view.selected_template, static_cast<std::int32_t>(templates.size() - 1));
    if (!data.find_midi_template_index(data.active_midi_template)) {
        data.active_midi_template = templates[static_cast<std::size_t>(view.selected_template)].template_name;
    }
    reset_editor_position(view);
    settings.notify_midi_templates_changed();
    update_page_count(data, view);
    return true;
}

bool import_templates(odr::pmx::settings::settings_model& settings, std::vector<midi_mappings::midi_template> list)
{
    if (list.size() > max_imported_templates) {
        spdlog::warn("import_templates: {} templates refused, at most {} are imported at once", list.size(),
                     max_imported_templates);
        return false;
    }
    auto& data = settings.data();
    for (auto& imported : list) {
        while (data.find_midi_template_index(imported.template_name)) {
            imported.template_name = midi_templates_detail::make_copy_name(data, imported.template_name);
        }
        data.midi_templates.push_back(std::move(imported));
    }
    settings.notify_midi_templates_changed();
    return true;
}

std::vector<midi_mappings::midi_template> collect_templates_for_export(
    const odr::pmx::settings::settings_model_data& settings, const std::set<std::int32_t>& indexes)
{
    std::vector<midi_mappings::midi_template> collected;
    for (const std::int32_t index : indexes) {
        if (index >= 0 && static_cast<std::size_t>(index) < settings.midi_templates.size()) {
            collected.push_back(settings.midi_templates[static_cast<std::size_t>(index)]);
        }
    }
    return collected;
}

}  // namespace vq::odr::renderer
