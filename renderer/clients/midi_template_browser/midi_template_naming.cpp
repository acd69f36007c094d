#include "clients/midi_template_browser/midi_template_naming.hpp"

#include "base/util/utf8_reader.hpp"
#include "models/midi_mappings/default_midi_template.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace vq::odr::renderer::midi_templates_detail {
namespace {

using odr::pmx::settings::settings_model_data;

constexpr std::string_view default_name_base = "Midi Template";
constexpr int first_name_number = 2;
constexpr std::string_view add_title = "Name your template";

bool name_taken(const settings_model_data& settings, std::string_view name)
{
    return std::ranges::any_of(settings.midi_templates,
                               [name](const auto& existing) { return existing.template_name == name; });
}

// The C library's whitespace: space, tab, line feed, vertical tab, form
// feed, carriage return.
bool is_blank(std::string_view text)
{
    return std::ranges::all_of(text, [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

bool is_combining_mark(std::int32_t code_point)
{
    return code_point >= 0x0300 && code_point <= 0x036F;
}

bool is_ascii_digit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

std::size_t count_name_characters(std::string_view text)
{
    // The reader walks a zero-terminated text.
    const std::string terminated(text);
    util::utf8_reader reader;
    reader.position = terminated.c_str();
    std::size_t count = 0;
    bool after_letter = false;
    for (;;) {
        reader.next_code_point();
        const std::int32_t code_point = reader.code_points[0];
        if (code_point <= 0) {
            return count;
        }
        if (!(after_letter && is_combining_mark(code_point))) {
            ++count;
        }
        after_letter = true;
    }
}

text_input_validation validate_template_name(const settings_model_data& settings, std::string_view name)
{
    if (is_blank(name)) {
        return text_input_validation::refuse(text_input_error::input_empty);
    }
    if (count_name_characters(name) > max_template_name_characters) {
        return text_input_validation::refuse(text_input_error::input_too_long);
    }
    if (name_taken(settings, name)) {
        return text_input_validation::refuse(text_input_error::input_not_available);
    }
    return text_input_validation::accept();
}

std::string first_free_default_name(const settings_model_data& settings)
{
    std::string candidate(default_name_base);
    for (int number = first_name_number; name_taken(settings, candidate); ++number) {
        candidate = fmt::format("{} {}", default_name_base, number);
    }
    return candidate;
}

std::optional<std::string_view> copy_name_base(std::string_view name)
{
    // " (" digits ")" at the very end.
    if (name.find_first_of("\n\r") != std::string_view::npos || name.size() < 4 || name.back() != ')') {
        return std::nullopt;
    }
    std::size_t open = name.size() - 1;
    while (open > 0 && is_ascii_digit(name[open - 1])) {
        --open;
    }
    const bool has_digits = open < name.size() - 1;
    if (!has_digits || open < 2 || name[open - 1] != '(' || name[open - 2] != ' ') {
        return std::nullopt;
    }
    return name.substr(0, open - 2);
}

std::string make_copy_name(const settings_model_data& settings, const std::string& source)
{
    std::string candidate = source;
    int number = first_name_number;
    do {
        const std::string_view base = copy_name_base(candidate).value_or(source);
        candidate = fmt::format("{} ({})", base, number);
        ++number;
    } while (name_taken(settings, candidate));
    return candidate;
}

new_template_name_text_handler::new_template_name_text_handler(
    std::shared_ptr<odr::pmx::settings::settings_model> settings, name_chosen on_name_chosen)
    : settings_(std::move(settings)), onNameChosen_(std::move(on_name_chosen))
{
}

text_input_validation new_template_name_text_handler::validate(std::string_view text) const
{
    return validate_template_name(settings_->get_data(), text);
}

std::string new_template_name_text_handler::initial_text(std::string_view /*current*/) const
{
    return first_free_default_name(settings_->get_data());
}

std::string new_template_name_text_handler::title() const
{
    return std::string(add_title);
}

void new_template_name_text_handler::commit(std::string text)
{
    onNameChosen_(midi_mappings::make_default_midi_template(), std::move(text));
}

duplicate_template_name_text_handler::duplicate_template_name_text_handler(
    std::shared_ptr<odr::pmx::settings::settings_model> settings, name_chosen on_name_chosen, std::int32_t source_index)
    : new_template_name_text_handler(std::move(settings), std::move(on_name_chosen)), sourceIndex_(source_index)
{
}

const midi_mappings::midi_template* duplicate_template_name_text_handler::source() const
{
    const auto& templates = settings_->get_data().midi_templates;
    if (sourceIndex_ < 0 || static_cast<std::size_t>(sourceIndex_) >= templates.size()) {
        return nullptr;
    }
    return &templates[static_cast<std::size_t>(sourceIndex_)];
}

std::string duplicate_template_name_text_handler::initial_text(std::string_view /*current*/) const
{
    const auto* copied = source();
    return copied ? make_copy_name(settings_->get_data(), copied->template_name) : std::string{};
}

void duplicate_template_name_text_handler::commit(std::string text)
{
    if (const auto* copied = source()) {
        onNameChosen_(*copied, std::move(text));
    }
}

rename_template_name_text_handler::rename_template_name_text_handler(
    std::shared_ptr<odr::pmx::settings::settings_model> settings,
    std::shared_ptr<const midi_templates_view_state_model> view_state)
    : settings_(std::move(settings)), viewState_(std::move(view_state))
{
}

midi_mappings::midi_template* rename_template_name_text_handler::selected() const
{
    auto& templates = settings_->data().midi_templates;
    const std::int32_t index = viewState_->selected_template;
    if (index < 0 || static_cast<std::size_t>(index) >= templates.size()) {
        return nullptr;
    }
    return &templates[static_cast<std::size_t>(index)];
}

text_input_validation rename_template_name_text_handler::validate(std::string_view text) const
{
    return validate_template_name(settings_->get_data(), text);
}

std::string rename_template_name_text_handler::initial_text(std::string_view /*current*/) const
{
    const auto* renamed = selected();
    return renamed ? renamed->template_name : std::string{};
}

std::string rename_template_name_text_handler::title() const
{
    return fmt::format("Rename template {}", initial_text({}));
}

void rename_template_name_text_handler::commit(std::string text)
{
    auto* renamed = selected();
    if (!renamed) {
        return;
    }
    auto& settings = settings_->data();
    const bool active = settings.find_midi_template_index(settings.active_midi_template) ==
                        static_cast<std::size_t>(viewState_->selected_template);
    renamed->template_name = std::move(text);
    if (active) {
        settings.active_midi_template = renamed->template_name;
        settings_->notify_active_midi_template_changed();
    }
}

}  // namespace vq::odr::renderer::midi_templates_detail
