// The key lights of the largest model in the costliest state: 88 keys from
// A0 over 16 key zones (every other one letting host colours through), a host
// key-glow list in effect, the scale engine on in easy mode and a chord held.
// "led_update" computes and hands over one list; "held_notes" is the road of a
// note change (translation into keys, then the update). "pairs" is the list's
// length, "allocations" per call once warmed up (goal 0).

#include "allocation_counter.hpp"
#include "board/firmware/pmx_mk3_firmware_controller.hpp"
#include "device/pmx_mk3/keyglow_engine.hpp"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace vq::odr;
using renderer::keyglow_engine;

constexpr std::uint8_t key_count = 88;
constexpr std::uint8_t lowest_key = 21;

// Keeps the length of the last list.
class counting_leds final : public renderer::abstract_led_hardware_controller {
public:
    void set_led_groups(std::span<const std::span<const renderer::led_entry>> groups) override
    {
        for (const auto& group : groups) {
            pairs = group.size();
            benchmark::DoNotOptimize(group.data());
        }
    }
    std::size_t pairs = 0;
};

midi_mappings::midi_template sixteen_zones()
{
    const char* const colors[] = {"Red", "Green", "Blue", "Yellow"};
    midi_mappings::midi_template keys;
    for (std::size_t i = 0; i < midi_mappings::max_keyzones; ++i) {
        midi_mappings::midi_template_keyzone zone;
        zone.upper_key = i + 1 == midi_mappings::max_keyzones ? 127 : static_cast<std::uint8_t>(lowest_key + 6 * i + 5);
        zone.midi_channel = static_cast<std::uint8_t>(i);
        zone.color = vq::symbol(colors[i % 4]);
        zone.priority = i % 2 == 0 ? midi_mappings::keyzone_priority::plugin : midi_mappings::keyzone_priority::keyzone;
        keys.keyboard_assignments.push_back(zone);
    }
    return keys;
}

struct engine_in_full_use {
    engine_in_full_use()
    {
        engine.set_root_key(lowest_key);
        pmx::keyglow::key_lights host;
        for (int note = 0; note < 128; ++note) {
            host.emplace_back(vq::midi_support::midi_note_nr{static_cast<std::int8_t>(note)},
                              led_value{static_cast<std::uint8_t>(4 * (note % 31 + 1) + note % 4)});
        }
        engine.client_keyglow_changed(host);
        models::fluxplay_engine_model_data fluxplay;
        fluxplay.scale_model.enabled = true;
        fluxplay.scale_model.mapping_mode = models::mapping_mode::easy;
        fluxplay.scale_model.root_note = models::root_note::d;
        engine.fluxplay_engine_changed(fluxplay);
        for (const std::uint8_t note : {62, 66, 69, 74}) {
            for (std::uint8_t channel = 0; channel < 16; ++channel) {
                chord.set(channel, note, true);
            }
        }
        engine.note_on_state_changed(chord);
    }

    std::shared_ptr<counting_leds> leds = std::make_shared<counting_leds>();
    // Without a link it only keeps who owns the key lights.
    std::shared_ptr<renderer::PMXMk3FirmwareController> firmware =
        std::make_shared<renderer::PMXMk3FirmwareController>(nullptr, nullptr);
    keyglow_engine engine{leds, firmware, 76, key_count, sixteen_zones()};
    renderer::midi_note_on_state chord;
};

void count(benchmark::State& state, const engine_in_full_use& setup, std::uint64_t allocations_before)
{
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(vq::bench::allocation_count() - allocations_before) / iterations);
    state.counters["pairs"] = benchmark::Counter(static_cast<double>(setup.leds->pairs));
}

void BM_LedUpdate(benchmark::State& state)
{
    engine_in_full_use setup;
    if (!setup.firmware->keyLedsFromRenderer()) {
        state.SkipWithError("the engine does not own the key lights");
        return;
    }
    const std::uint64_t before = vq::bench::allocation_count();
    for (auto _ : state) {
        setup.engine.led_update();
    }
    count(state, setup, before);
}
BENCHMARK(BM_LedUpdate);

void BM_HeldNotes(benchmark::State& state)
{
    engine_in_full_use setup;
    renderer::midi_note_on_state released = setup.chord;
    released.set(0, 74, false);
    const std::uint64_t before = vq::bench::allocation_count();
    bool held = false;
    for (auto _ : state) {
        setup.engine.note_on_state_changed(held ? setup.chord : released);
        held = !held;
    }
    count(state, setup, before);
}
BENCHMARK(BM_HeldNotes);

}  // namespace

BENCHMARK_MAIN();
