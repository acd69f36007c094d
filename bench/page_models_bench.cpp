// The settings and Fluxplay pages taking whole records, as the display
// bridge hands them over on every settings or engine change.
//
// BM_SettingsSetModelData: SettingsModel::setModelData with the factory
// defaults (all templates included) and a record that differs in every value
// the tabs show, alternately. BM_FluxplaySetModelData: FluxplayModel::
// setModelData with two engine records that differ in every field the page
// shows (arpeggiator mode, current shortcut and its values, scale, chords).
// Counter "us_per_call": goal under 1000 us each (the GUI thread batches
// every 5 ms).

#include "viewmodels/fluxplay/fluxplay_model.hpp"
#include "viewmodels/settings/settings_model.hpp"
#include "qt_bench_application.hpp"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>

namespace {

using namespace vq::odr::renderer;
using clock_type = std::chrono::steady_clock;

template <class Apply>
void measure(benchmark::State& state, Apply apply)
{
    std::int64_t calls = 0;
    const auto start = clock_type::now();
    for (auto _ : state) {
        apply(calls);
        ++calls;
    }
    const std::chrono::duration<double, std::micro> spent = clock_type::now() - start;
    state.counters["us_per_call"] = spent.count() / static_cast<double>(std::max<std::int64_t>(calls, 1));
}

void BM_SettingsSetModelData(benchmark::State& state)
{
    vq::bench::qt_application();
    SettingsModel model(std::make_shared<DeviceInfoModel>("2.1.0", "os", "fw", "K61", "SN"), QString());
    std::array<vq::odr::pmx::settings::settings_model_data, 2> records{
        vq::odr::pmx::settings::make_default_settings_model_data(),
        vq::odr::pmx::settings::make_default_settings_model_data()};
    auto& other = records[1];
    other.led_brightness = 0.35F;
    other.display_brightness = 0.8F;
    other.keyglow_enabled = !other.keyglow_enabled;
    other.global_led_color = vq::symbol("Violet");
    other.usb_midi_2_enabled = !other.usb_midi_2_enabled;
    other.usage_data_tracking_enabled = !other.usage_data_tracking_enabled;
    other.midi_output_port = vq::odr::pmx::settings::midi_output_port::dual;
    other.velocity_curve = vq::odr::pmx::settings::velocity_curve::hard2;
    other.aftertouch_mode = vq::odr::midi_mappings::aftertouch_mode::channel_pressure;
    other.aftertouch_configuration.curve = 0.25F;
    other.aftertouch_configuration.delay = std::chrono::milliseconds(40);
    other.active_midi_template = "Another template";
    other.experimental_features_enabled = !other.experimental_features_enabled;
    measure(state, [&](std::int64_t call) { model.setModelData(records[static_cast<std::size_t>(call % 2)]); });
}

void BM_FluxplaySetModelData(benchmark::State& state)
{
    vq::bench::qt_application();
    FluxplayModel model;
    std::array<vq::odr::models::fluxplay_engine_model_data, 2> records{};
    auto& other = records[1];
    other.arpeggiator_model.enabled = true;
    other.arpeggiator_model.mode = vq::odr::models::arpeggiator_mode::arpeggiator;
    other.arpeggiator_model.hold = true;
    other.arpeggiator_model.current_shortcut = 2;
    auto& shortcut = other.arpeggiator_model.shortcuts[2];
    shortcut.swing = 0.3F;
    shortcut.gate = 0.5F;
    shortcut.dynamic = 1.5F;
    shortcut.type = vq::odr::models::arpeggiator_type::up_down;
    shortcut.sequence_number = 3;
    shortcut.octaves = 2;
    shortcut.retrigger = 4;
    shortcut.repeat = 3;
    shortcut.offset = -2;
    shortcut.inversion = 1;
    shortcut.min_key = 24;
    shortcut.max_key = 100;
    other.scale_model.enabled = true;
    other.scale_model.root_note = vq::odr::models::root_note::g;
    other.scale_model.scale = modes_scale{3};
    other.scale_model.scale_mode = vq::odr::models::scale_mode::harmonizer;
    other.scale_model.mapping_mode = vq::odr::models::mapping_mode::easy;
    other.scale_model.diatonic_chord = vq::odr::models::diatonic_chord::root_3rd_5th;
    other.scale_model.position = -3;
    other.fluxplay_focus = vq::odr::models::fluxplay_focus_kind::scale;
    measure(state, [&](std::int64_t call) { model.setModelData(records[static_cast<std::size_t>(call % 2)]); });
}

BENCHMARK(BM_SettingsSetModelData);
BENCHMARK(BM_FluxplaySetModelData);

}  // namespace

BENCHMARK_MAIN();
