/*
 * Checks how the active template is found by name. The lookups take the first exact match; without
 * one, the two template getters throw, while the index getter logs an error and falls back to the
 * first template or to nothing. The captured log tells these outcomes apart.
 */
#include "models/settings/settings_model_data.hpp"

#include "base/testing/log_capture.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace vq::odr::pmx::settings;
using vq::odr::midi_mappings::midi_template;

settings_model_data with_templates(std::vector<std::string> names, std::string active)
{
    settings_model_data settings;
    for (auto& name : names) {
        midi_template entry;
        entry.template_name = std::move(name);
        settings.midi_templates.push_back(std::move(entry));
    }
    settings.active_midi_template = std::move(active);
    return settings;
}

// The name follows without quotes, so an empty one leaves two spaces before "not found".
const std::string not_found = "error: settings_model_data::get_active_midi_template_index: Template ";

TEST(ActiveMidiTemplate, IsTheFirstTemplateOfExactlyThatName)
{
    vq::testing::log_capture log;
    struct lookup {
        std::vector<std::string> names;
        std::string active;
        std::optional<std::size_t> found;
    };
    // Covers a repeated name, letter case, an empty name and a trailing space; the last finds
    // nothing because names are not trimmed.
    for (const lookup& entry : {
             lookup{{"Pads", "Keys", "Keys"}, "Keys", 1},
             lookup{{"Keys", "keys"}, "keys", 1},
             lookup{{"Keys", "", ""}, "", 1},
             lookup{{"Keys"}, "Keys ", std::nullopt},
         }) {
        auto settings = with_templates(entry.names, entry.active);
        EXPECT_EQ(settings.find_midi_template_index(entry.active), entry.found) << entry.active;
        if (entry.found) {
            // Addresses are compared because the two templates named Keys are equal in value.
            EXPECT_EQ(&settings.find_active_midi_template(), &settings.midi_templates[*entry.found]);
            EXPECT_EQ(&settings.get_active_midi_template(), &settings.midi_templates[*entry.found]);
            // Asked only when a match exists: otherwise it logs, and the check for an empty log
            // would fail.
            EXPECT_EQ(settings.get_active_midi_template_index(), entry.found);
        }
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST(ActiveMidiTemplate, MissingThrowsWhileTheIndexLogsAndFallsBackToTheFirst)
{
    vq::testing::log_capture log;
    const auto settings = with_templates({"Keys", "Pads"}, "");

    EXPECT_THROW(settings.find_active_midi_template(), std::bad_optional_access);
    EXPECT_THROW(settings.get_active_midi_template(), missing_midi_template);
    EXPECT_EQ(settings.get_active_midi_template_index(), 0U);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{not_found + " not found"}));
}

TEST(ActiveMidiTemplate, WithoutTemplatesThereIsNoIndex)
{
    vq::testing::log_capture log;
    const auto settings = with_templates({}, "Keys");

    EXPECT_EQ(settings.get_active_midi_template_index(), std::nullopt);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{not_found + "Keys not found"}));
}

}  // namespace
