// The MIDI template browser's list taking the settings' template list, as
// the settings observer hands it over on every settings change.
//
// BM_TemplateListSetTemplates: MidiTemplateListModel::setTemplates with 100
// templates, alternately named two ways so that every item is renamed; one
// model reset each, the items reused. Counter "us_per_call": goal under
// 1000 us (the GUI thread batches every 5 ms).

#include "viewmodels/midi_templates/midi_template_list_model.hpp"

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

QCoreApplication& application()
{
    static int argc = 1;
    static char name[6] = "bench";
    static char* argv[2] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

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
    application();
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

}  // namespace
BENCHMARK_MAIN();
