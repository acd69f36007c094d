#include "clients/midi_template_browser/midi_template_list.hpp"

#include "clients/midi_template_browser/midi_template_naming.hpp"

#include <spdlog/spdlog.h>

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
