// The MIDI template browser's list taking the settings' template list, as
// the settings observer hands it over on every settings change.
//
// BM_TemplateListSetTemplates: MidiTemplateListModel::setTemplates with 100
// templates, alternately named two ways so that every item is renamed; one
// model reset each, the items reused. Counter "us_per_call": goal under
// 1000 us (the GUI thread batches every 5 ms).
//
// BM_EditorSetTemplateData: MidiTemplateEditorModel::setTemplateData with a
// full template (16 pages of eight labelled knobs and buttons, 16 key zones
// and the default pedals, strip and wheels), alternately with two label sets
// so that every label and key colour changes. Counter "us_per_call": goal
// under 1000 us.

#include "models/midi_mappings/default_midi_template.hpp"
#include "viewmodels/midi_templates/midi_template_editor_model.hpp"
#include "viewmodels/midi_templates/midi_template_list_model.hpp"
#include "qt_bench_application.hpp"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace vq::odr;
using clock_type = std::chrono::steady_clock;

std::vector<midi_mappings::midi_template> templates(const std::string& prefix)
{
    std::vector<midi_mappings::midi_template> list(100);
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i].template_name = prefix + std::to_string(i);
    }
    return list;
}

void BM_TemplateListSetTemplates(benchmark::State& state)
{
    vq::bench::qt_application();
    renderer::MidiTemplateListModel list;
    const std::array lists{templates("Template "), templates("Renamed ")};
    std::int64_t calls = 0;
    const auto start = clock_type::now();
    for (auto _ : state) {
        list.setTemplates(lists[static_cast<std::size_t>(calls % 2)], static_cast<int>(calls % 100));
        ++calls;
    }
    const std::chrono::duration<double, std::micro> spent = clock_type::now() - start;
    state.counters["us_per_call"] = spent.count() / static_cast<double>(std::max<std::int64_t>(calls, 1));
}
BENCHMARK(BM_TemplateListSetTemplates);

// The settings with one full template, its labels and zone colours by `variant`.
pmx::settings::settings_model_data full_template(int variant)
{
    midi_mappings::midi_template full = midi_mappings::make_default_midi_template();
    full.template_name = "Full";
    const std::string prefix = variant == 0 ? "Knob " : "Control ";
    full.pages.resize(midi_mappings::max_pages);
    for (std::size_t page = 0; page < full.pages.size(); ++page) {
        auto& buttons = full.pages[page].buttons.emplace();
        for (std::size_t control = 0; control < midi_mappings::controls_per_page; ++control) {
            const std::string label = prefix + std::to_string(page * 8 + control);
            full.pages[page].knobs[control] = midi_mappings::midi_template_knob{{}, label};
            buttons[control] = midi_mappings::midi_template_button{{}, vq::symbol("Red"), label};
        }
    }
    full.keyboard_assignments.clear();
    static const std::array<const char*, 2> colours{"Red", "Blue"};
    for (std::size_t zone = 0; zone < midi_mappings::max_keyzones; ++zone) {
        midi_mappings::midi_template_keyzone keys;
        keys.upper_key = static_cast<std::uint8_t>(zone == midi_mappings::max_keyzones - 1 ? 127 : zone * 8 + 7);
        keys.color = vq::symbol(colours[(zone + static_cast<std::size_t>(variant)) % 2]);
        full.keyboard_assignments.push_back(keys);
    }
    pmx::settings::settings_model_data settings;
    settings.midi_templates = {full};
    settings.active_midi_template = full.template_name;
    return settings;
}

void BM_EditorSetTemplateData(benchmark::State& state)
{
    vq::bench::qt_application();
    renderer::MidiTemplateEditorModel editor;
    const std::array settings{full_template(0), full_template(1)};
    std::int64_t calls = 0;
    const auto start = clock_type::now();
    for (auto _ : state) {
        editor.setTemplateData(settings[static_cast<std::size_t>(calls % 2)]);
        ++calls;
    }
    const std::chrono::duration<double, std::micro> spent = clock_type::now() - start;
    state.counters["us_per_call"] = spent.count() / static_cast<double>(std::max<std::int64_t>(calls, 1));
}
BENCHMARK(BM_EditorSetTemplateData);

}  // namespace
BENCHMARK_MAIN();
