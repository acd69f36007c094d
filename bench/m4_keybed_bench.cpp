// The key path of the coprocessor firmware's template mode, host build: the
// aftertouch value of one pressure event (a fractional exponent, the longest
// power loop) and the zone mapper with its velocity curve for one key press
// and release. For instruction counts run under callgrind, e.g.
// valgrind --tool=callgrind bench_m4_keybed --benchmark_filter=pressure
// --benchmark_min_time=1x and divide the count of the benchmark's loop by its
// items. bench/m4_keybed_qemu.c counts the same on the Cortex-M4's
// instruction set.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

extern "C" {
#include "keybed/event_word.h"
#include "keybed/keybed_polyat_compensation.h"
#include "keybed/keybed_polyat_curves.h"
#include "keybed/keybed_polyat_settings.h"
#include "midi_embedded/midi_embedded_keys.h"
#include "midi_embedded/midi_embedded_template.h"
#include "sim/sim.h"
}

namespace {

constexpr std::uint32_t keys = 61;
std::uint32_t made;  // keeps the results from being optimised away

void start()
{
    Sim_vPowerOn();
    MIDI_Template_vInit();
    MIDI_Keys_vInit();
    std::array<std::uint8_t, KEYBED_POLYAT_ITEM_LENGTH> item{};
    (void)Keybed_PolyAT_iGetCompensationDefault(item.data(), KEYBED_POLYAT_ITEM_LENGTH);
    (void)Keybed_PolyAT_iSetCompensation(item.data(), KEYBED_POLYAT_ITEM_LENGTH);
    (void)Keybed_PolyAT_eSetBehaviour(0, 128);  // exponent 2.5: whole powers and the interpolation
    (void)Keybed_PolyAT_eSetBehaviour(1, 128);
}

void pressure_per_event(benchmark::State& state)
{
    start();
    std::uint32_t reading = 0;
    for (auto _ : state) {
        for (std::uint32_t key = 0; key < keys; ++key) {
            std::uint8_t value = 0;
            made += Keybed_PolyAT_uGetPressure(reading, key, &value) + value;
            reading = (reading + 977u) % 59578u;
        }
    }
    state.SetItemsProcessed(state.iterations() * keys);
    benchmark::DoNotOptimize(made);
}
BENCHMARK(pressure_per_event);

void key_down_and_up(benchmark::State& state)
{
    start();
    std::uint16_t time = 90;
    for (auto _ : state) {
        for (std::uint32_t key = 0; key < keys; ++key) {
            made += MIDI_Keys_uMapEvent(KeybedEvent_uMake(KEYBED_EVENT_KEY_DOWN, static_cast<std::uint8_t>(key), time));
            made += MIDI_Keys_uMapEvent(KeybedEvent_uMake(KEYBED_EVENT_KEY_UP, static_cast<std::uint8_t>(key), time));
            time = static_cast<std::uint16_t>(time % 12000u + 37u);
        }
    }
    state.SetItemsProcessed(state.iterations() * keys);
    benchmark::DoNotOptimize(made);
}
BENCHMARK(key_down_and_up);

}  // namespace

BENCHMARK_MAIN();
