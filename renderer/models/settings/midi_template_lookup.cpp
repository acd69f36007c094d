/*
 * Finds MIDI templates by name and resolves the active one, which the settings store as a name
 * rather than a position. The accessors that return a template throw when that name is not in the
 * list, whereas get_active_midi_template_index logs an error and falls back. Callers can ask
 * is_valid first to learn whether the active name resolves.
 */
#include "models/settings/settings_model_data.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <iterator>

namespace vq::odr::pmx::settings {
namespace {

std::size_t active_position(const settings_model_data& settings)
{
    const auto index = settings.find_midi_template_index(settings.active_midi_template);
    if (!index) {
        throw missing_midi_template(settings.active_midi_template);
    }
    return *index;
}

}  // namespace

missing_midi_template::missing_midi_template(const std::string& name)
    : message_(fmt::format("settings_model_data: no MIDI template named \"{}\"", name))
{
}

const char* missing_midi_template::what() const noexcept
{
    return message_.what();
}

std::optional<std::size_t> settings_model_data::find_midi_template_index(std::string_view name) const
{
    // Takes the first match, so a later template with the same name is never found by name.
    const auto found = std::find_if(midi_templates.begin(), midi_templates.end(),
                                    [name](const auto& midi_template) { return midi_template.template_name == name; });
    if (found == midi_templates.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(std::distance(midi_templates.begin(), found));
}

const midi_mappings::midi_template& settings_model_data::find_active_midi_template() const
{
    return midi_templates[active_position(*this)];
}

const midi_mappings::midi_template& settings_model_data::get_active_midi_template() const
{
    return midi_templates[active_position(*this)];
}

midi_mappings::midi_template& settings_model_data::get_active_midi_template()
{
    // The reference points into midi_templates and does not survive a change that moves its
    // elements.
    return midi_templates[active_position(*this)];
}

std::optional<std::size_t> settings_model_data::get_active_midi_template_index() const
{
    if (const auto index = find_midi_template_index(active_midi_template)) {
        return index;
    }
    spdlog::error("settings_model_data::get_active_midi_template_index: Template {} not found", active_midi_template);
    if (midi_templates.empty()) {
        return std::nullopt;
    }
    // The first template stands in, but active_midi_template keeps the unknown name, so the
    // throwing accessors still throw.
    return 0;
}

bool settings_model_data::is_valid() const
{
    // An empty list fails on the first condition. One template without pages is enough to fail the
    // second, even if it is not the active one.
    return find_midi_template_index(active_midi_template).has_value() &&
           std::ranges::none_of(midi_templates, [](const auto& midi_template) { return midi_template.pages.empty(); });
}

}  // namespace vq::odr::pmx::settings
