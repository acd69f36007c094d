/*
 * Checks which selections report an assignment, first with a template passed in directly, then
 * through the settings. Both tests use the same two-page template, whose assigned slots differ by
 * page and by layer, so that mixing up either would show in the result.
 */
#include "clients/utilities/template_control_property.hpp"

#include "models/midi_mappings/midi_template.hpp"
#include "models/settings/settings_model.hpp"

#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

using midi_mappings::midi_template;

// Page 0: knob 2 and button 8 assigned; page 1: knob 1, no buttons.
midi_template two_pages()
{
    midi_template t;
    t.template_name = "Keys";
    t.pages.resize(2);
    t.pages[0].knobs[1] = midi_mappings::midi_template_knob{};
    // A page's buttons are optional as a whole, so they have to be created before one can be
    // assigned.
    t.pages[0].buttons.emplace();
    (*t.pages[0].buttons)[7] = midi_mappings::midi_template_button{};
    t.pages[1].knobs[0] = midi_mappings::midi_template_knob{};
    return t;
}

TEST(TemplateControlProperty, BothLayersAndControlsOutOfRange)
{
    constexpr std::uint8_t buttons = 0;
    constexpr std::uint8_t knobs = 1;
    struct row {
        template_control_selection selection;
        std::uint8_t expected;
    };
    // Controls count from 1 and slots from 0: control 2 reads knobs[1] and control 8 reads
    // buttons[7].
    const row rows[] = {
        {{0, knobs, 2}, 1},   {{0, knobs, 1}, 0},   {{0, 7, 2}, 1},  // any layer but 0 is the knobs
        {{0, buttons, 8}, 1}, {{0, buttons, 2}, 0}, {{1, knobs, 1}, 1},
        {{1, buttons, 1}, 0},  // a page without buttons
        {{0, knobs, 0}, 0},   {{0, buttons, 9}, 0}, {{0, knobs, 9}, 0}, {{2, knobs, 1}, 0},
    };
    const midi_template t = two_pages();
    for (const row& r : rows) {
        EXPECT_EQ(get_midi_template_control_property(r.selection, t), r.expected)
            << int(r.selection.page) << "/" << int(r.selection.layer) << "/" << int(r.selection.control);
    }
}

TEST(TemplateControlProperty, ReadsTheActiveTemplate)
{
    pmx::settings::settings_model_data data;
    // Put in front so that the assigned template is not the first entry and has to be found by the
    // active name.
    data.midi_templates.push_back(midi_template{});
    data.midi_templates.push_back(two_pages());
    data.active_midi_template = "Keys";
    const pmx::settings::settings_model settings(data);
    EXPECT_EQ(get_active_midi_template_control_property({1, 1, 1}, settings), 1);
    EXPECT_EQ(get_active_midi_template_control_property({1, 1, 2}, settings), 0);
}

}  // namespace
}  // namespace vq::odr::renderer
