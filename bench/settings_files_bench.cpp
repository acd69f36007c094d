// The user settings file of a user with the most templates the keyboard
// keeps in practice: 32 templates of 16 pages with 8 knobs and 8 buttons each
// and a 16 KiB picture. Packing the record (what the saver does within the GUI
// thread's batching window; goal under 5 ms), loading it at start (read,
// unpack, decode and validate; goal median under 50 ms) and the saver's
// notification on the Event thread for the first change of a burst (compare
// with the stored record, copy it, post the timer start; goal under 1 ms).

#include "smoke_run.hpp"

#include "base/msgpack_support/size_prefixed_buffer.hpp"
#include "base/os/testing/board_environment.hpp"
#include "models/settings/settings_model_data.hpp"
#include "settings/settings_files.hpp"
#include "settings/settings_saver.hpp"
#include "settings/user_settings_file.hpp"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <array>
#include <string>

namespace {

using namespace vq::odr;
using pmx::settings::settings_model_data;

constexpr std::size_t template_count = 32;
constexpr std::size_t picture_size = 16 * 1024;

class factory_defaults final : public renderer::AbstractDeviceSpecificSettings {
public:
    settings_model_data default_settings() const override { return pmx::settings::make_default_settings_model_data(); }
    vq::symbol pedal_symbol(std::uint32_t) const override { return {}; }
    std::optional<std::uint8_t> pedal_index(vq::symbol) const override { return std::nullopt; }
    std::uint8_t pedal_count() const override { return 4; }
};

settings_model_data large_record()
{
    settings_model_data settings = pmx::settings::make_default_settings_model_data();
    midi_mappings::midi_template full = settings.midi_templates.front();
    midi_mappings::midi_template_page page;
    page.buttons.emplace();
    for (std::size_t i = 0; i < midi_mappings::controls_per_page; ++i) {
        page.knobs[i] = midi_mappings::midi_template_knob{
            {midi_mappings::cc{1, static_cast<std::uint8_t>(i)}, midi_mappings::absolute{}}, fmt::format("Knob {}", i),
            true, midi_mappings::knob_display_mode::unipolar_percent};
        (*page.buttons)[i] = midi_mappings::midi_template_button{
            {midi_mappings::note_on{2, static_cast<std::uint8_t>(36 + i), 100}, midi_mappings::toggle{}},
            vq::symbol("Red"), fmt::format("Button {}", i), true};
    }
    full.pages.assign(midi_mappings::max_pages, page);
    full.image_data.assign(picture_size, '\x5A');
    settings.midi_templates.clear();
    for (std::size_t i = 0; i < template_count; ++i) {
        full.template_name = fmt::format("Template {}", i);
        settings.midi_templates.push_back(full);
    }
    settings.active_midi_template = "Template 0";
    return settings;
}

void BM_PackLargeUserSettings(benchmark::State& state)
{
    const settings_model_data settings = large_record();
    std::size_t size = 0;
    for (auto _ : state) {
        vq::msgpack_support::size_prefixed_buffer buffer(8192);
        codec::record_packer packer(buffer);
        pmx::settings::pack_settings_model_data(packer, settings);
        size = buffer.payload_size();
        benchmark::DoNotOptimize(buffer.payload().data);
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_PackLargeUserSettings)->Unit(benchmark::kMillisecond);

void BM_LoadLargeUserSettings(benchmark::State& state)
{
    // The stand-in board root of the tests, for the file's place.
    static vq::os::testing::board_environment board;
    const settings_model_data settings = large_record();
    renderer::settings_files::write_file(renderer::settings_files::user_data_path(),
                                         [&](auto& packer) { pmx::settings::pack_settings_model_data(packer, settings); });
    const factory_defaults device;
    for (auto _ : state) {
        settings_model_data loaded;
        renderer::load_user_settings(loaded, device);
        if (loaded.midi_templates.size() != template_count) {
            state.SkipWithError("the file did not load");
        }
        benchmark::DoNotOptimize(loaded.midi_templates.data());
    }
}
BENCHMARK(BM_LoadLargeUserSettings)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(vq::bench::full_or_smoke(5, 1))
    ->ReportAggregatesOnly(true);

// Each timed notification finds an empty slot and a stored record that
// differs only in its last template's last knob name, as a burst's first
// change does.
void BM_SaverModelChanged(benchmark::State& state)
{
    static vq::os::testing::board_environment board;
    int argc = 1;
    char name[] = "bench_settings_files";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    std::array<settings_model_data, 2> records{large_record(), large_record()};
    records[1].midi_templates.back().pages.back().knobs.back()->label = "Renamed";
    renderer::settings_saver saver;
    std::size_t next = 0;
    saver.remember_loaded(records[1]);
    for (auto _ : state) {
        saver.model_changed(records[next]);
        state.PauseTiming();
        // The GUI thread's write, which empties the slot again.
        saver.store_cached_settings_from_main_thread();
        QCoreApplication::removePostedEvents(nullptr);
        next = 1 - next;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaverModelChanged)->Unit(benchmark::kMicrosecond)->Iterations(vq::bench::full_or_smoke(200, 2));

}  // namespace

BENCHMARK_MAIN();
