#pragma once

#include "clients/midi_templates/midi_templates_view_state_model.hpp"
#include "clients/text_input/text_input_handler.hpp"
#include "models/midi_mappings/midi_template.hpp"
#include "models/settings/settings_model.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The names of MIDI templates: what the add, duplicate and rename entries
// start with, their titles, which names they accept and what Save does. Names
// are compared byte for byte; they are neither trimmed nor folded. Event
// thread.
namespace vq::odr::renderer::midi_templates_detail {

inline constexpr std::size_t max_template_name_characters = 32;

// The characters of a UTF-8 text, a letter with its combining diacritical
// marks (U+0300 to U+036F) counted once; counting stops at the first byte
// that is not UTF-8.
std::size_t count_name_characters(std::string_view text);

// Empty or whitespace only, then more than 32 characters, then a template
// already carrying exactly this name.
text_input_validation validate_template_name(const odr::pmx::settings::settings_model_data& settings,
                                             std::string_view name);

// "Midi Template", else the first free of "Midi Template 2", "Midi Template 3", ...
std::string first_free_default_name(const odr::pmx::settings::settings_model_data& settings);

// The base of a copy name: the name without its last " (digits)" suffix;
// nothing when it has none, or when it holds a line feed or carriage return.
std::optional<std::string_view> copy_name_base(std::string_view name);

// The first free of "base (2)", "base (3)", ...: the source's own number is
// dropped, and the source name itself is never the result.
std::string make_copy_name(const odr::pmx::settings::settings_model_data& settings, const std::string& source);

// Adds a template: starts with the first free default name; Save hands the
// built-in default template and the name on.
class new_template_name_text_handler : public text_input_handler {
public:
    // Receives the template (still under its own name) and the name chosen.
    using name_chosen = std::function<void(midi_mappings::midi_template, std::string)>;

    new_template_name_text_handler(std::shared_ptr<odr::pmx::settings::settings_model> settings,
                                   name_chosen on_name_chosen);

    text_input_validation validate(std::string_view text) const override;
    std::string initial_text(std::string_view current) const override;
    std::string title() const override;
    void commit(std::string text) override;

protected:
    std::shared_ptr<odr::pmx::settings::settings_model> settings_;
    name_chosen onNameChosen_;
};

// Duplicates the template at the index given when the entry starts: starts
// with its copy name; Save hands a copy of it and the name on. An index that
// names no template starts empty and saves nothing.
class duplicate_template_name_text_handler final : public new_template_name_text_handler {
public:
    duplicate_template_name_text_handler(std::shared_ptr<odr::pmx::settings::settings_model> settings,
                                         name_chosen on_name_chosen, std::int32_t source_index);

    std::string initial_text(std::string_view current) const override;
    void commit(std::string text) override;

private:
    const midi_mappings::midi_template* source() const;

    std::int32_t sourceIndex_;
};

// Renames the template selected at each call. Renaming the active template
// renames the active name too and tells the settings' observers. A selection
// that names no template shows no name and saves nothing.
class rename_template_name_text_handler final : public text_input_handler {
public:
    rename_template_name_text_handler(std::shared_ptr<odr::pmx::settings::settings_model> settings,
                                      std::shared_ptr<const midi_templates_view_state_model> view_state);

    text_input_validation validate(std::string_view text) const override;
    std::string initial_text(std::string_view current) const override;
    std::string title() const override;
    void commit(std::string text) override;

private:
    midi_mappings::midi_template* selected() const;

    std::shared_ptr<odr::pmx::settings::settings_model> settings_;
    std::shared_ptr<const midi_templates_view_state_model> viewState_;
};

}  // namespace vq::odr::renderer::midi_templates_detail
