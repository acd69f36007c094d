// One LED update cycle of the coprocessor firmware, host build: all 190 LEDs
// marked and every chip's gains pending. The conversion with the gain values
// is the firmware's own work; the simulated cycle adds the frames' transfers
// on the simulated buses (7 frames, 3 latches). For instruction counts run
// under callgrind, e.g. valgrind --tool=callgrind bench_m4_led_cycle
// --benchmark_filter=led_conversion --benchmark_min_time=1x and divide the
// count of the benchmark's loop by its iterations.

#include <benchmark/benchmark.h>

#include <cstdint>

extern "C" {
#include "leds/leds_brightness_control.h"
#include "leds/leds_fsm.h"
#include "leds/leds_frame_buffer.h"
#include "leds/leds_globals.h"
#include "leds/leds_model_tables.h"
#include "leds/leds_rgb_converter.h"
#include "routing/routing_indicators.h"
#include "sim/sim.h"
}

namespace {

std::uint32_t made;  // keeps the gains from being optimised away

void boot()
{
    Sim_vPowerOn();
    (void)Sim_bBoot();
    Sim_vRunUntil(8000);
    const std::uint8_t sources[ROUTING_INDICATOR_GROUPS] = {1, 1, 1, 1, 1, 1};
    (void)ROUTING_INDICATORS_eUpdateSources(sources);
    (void)LEDs_FrameBuffer_eUpdateAll(0x46, 1);
}

void led_conversion_all_marked(benchmark::State& state)
{
    boot();
    for (auto _ : state) {
        LEDs_FrameBuffer_vForceUpdateAll();
        LEDs_RGBConverter_vUpdateNew();
        const float factor = LEDs_Globals_fGetBrightnessFactor();
        for (std::uint32_t chip = 0; chip < LEDS_DRIVER_COUNT; ++chip) {
            made += LEDs_BrightnessControl_uGetGainRed(chip, factor) + LEDs_BrightnessControl_uGetGainGreen(chip, factor) +
                    LEDs_BrightnessControl_uGetGainBlue(chip, factor);
        }
    }
    state.SetItemsProcessed(state.iterations());
    benchmark::DoNotOptimize(made);
}
BENCHMARK(led_conversion_all_marked);

void led_cycle_simulated(benchmark::State& state)
{
    boot();
    for (auto _ : state) {
        LEDs_FrameBuffer_vForceUpdateAll();
        LEDs_BrightnessControl_vMarkAll();
        Sim_vRunUntil(Sim_uGetNowUs() + 10000);  // one tick: conversion, frames, latches
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["led_state"] = static_cast<double>(eStateLEDsFSM);
}
BENCHMARK(led_cycle_simulated);

}  // namespace

BENCHMARK_MAIN();
