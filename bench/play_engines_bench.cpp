// The play engines' thread crossings and their output end: the tracking
// sender per packet beside a plain forwarding sender (and without its
// observer, the part its notification takes); beside a reference that does
// its three things written out inline (the note test, the table write and
// the observer's call on every note change) for note packets, goal
// "sender/reference" at most 1.1, and beside the forwarding sender for other
// packets, goal "sender/forwarding" at most 1.2, both timed by turns and
// judged by the median of nine repetitions ("_median"); the
// time from publishing engine settings on the Event thread to their
// application on the MIDI thread, and from a sounding-note table on the MIDI
// thread to the Event thread, both under a 1 kHz note load (goal p99 under
// 1 ms on a quiet machine). "allocations" counts per iteration once warmed up
// (goal 0). Note-on/note-off pairs through the Fluxplay engine: the simple
// scale engine (C major, mapped), the chord set with automatic position and
// the diatonic harmonizer (root, third and fifth), against the direct path
// of the engines switched off, each pair timed on its own: "median_ns" and
// "p99_ns" per pair (goal median at most 1 us for each engine). The keys walk
// an octave up and down, so that automatic position keeps steering.
// The MIDI clock: `schedule_at` and `cancel` with 2,000 pending note-offs
// (16 channels x 128 notes), cost per operation (goal median at most 1 us,
// allocations 0: events and heap nodes come from the TLSF pool); and its
// Timing Clock output on the real timerfd over 10 s at 120 and 300 bpm:
// "clocks" per quarter (goal exactly 24), the interval jitter p50/p99 in us
// (goal p99 under 1 ms on a quiet machine), "late_wakes" (intervals longer
// than one and a half clocks) and "lost_clocks" (clocks a receiver counting
// them is short of at the end; goal 0).
// The arpeggiator: a note through the chord set with automatic position into
// the arpeggiator, its first step and its scheduled note-off dispatched by
// advancing the clock, against the same pair on the direct path: "median_ns"
// and "p99_ns" per note (goal median at most 2 us, allocations 0;
// "timer_sets" counts the timerfd settings per note), once with each note alone (the arpeggiator starts and stops with every key) and once
// legato with the arpeggio running on (the steady state: a key in and out,
// one step's note and its note-off). And its
// steps on the real timerfd at the fastest rate, 120 and 300 bpm, 1 and 16
// channels holding a three-note chord, 2,000 steps: each step's lateness
// against its due time on the ideal grid, also when a late wake sends two due
// steps at once ("late_mean_us", "late_p99_us", "late_max_us"; goal
// p99 under 1 ms on a quiet machine) and "sends_per_step" of the note-ons
// (goal 1); beside them, a bare timerfd read on the same grid gives the
// scheduler's part of the lateness (timerfd_wake_reference).

#include "allocation_counter.hpp"
#include "smoke_run.hpp"
#include "timer_set_counter.hpp"
#include "base/asio/worker_thread.hpp"
#include "base/midi/delegating_midi_sender.hpp"
#include "engines/arpeggiator/arpeggiator_engine.hpp"
#include "engines/clock/midi_clock.hpp"
#include "engines/clock/midi_clock_sender.hpp"
#include "engines/clock/midi_clock_transport_controller.hpp"
#include "engines/embedded/fluxplay_midi_engine.hpp"
#include "engines/mediator/embedded_midi_engine_controller.hpp"
#include "engines/mediator/embedded_midi_engine_thread_mediator.hpp"
#include "engines/scales/scale_engine_set.hpp"
#include "engines/scales/scale_engine_settings.hpp"
#include "engines/tracking/midi_note_on_state_tracking_sender.hpp"

#include <sys/timerfd.h>
#include <unistd.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace vq::odr::renderer;
namespace models = vq::odr::models;
using clock_type = std::chrono::steady_clock;

class discarding_sender final : public vq::midi_support::abstract_midi_sender {
public:
    void send_universal_packet(const midi::universal_packet& packet) override
    {
        benchmark::DoNotOptimize(packet.words[0]);
    }
    void send_universal_packets(std::span<const midi::universal_packet> packets) override
    {
        benchmark::DoNotOptimize(packets.data());
    }
    void send_sysex7(std::uint8_t, midi::sysex7&&) override {}
    void send_sysex7(std::uint8_t, const midi::sysex7&) override {}
};

class discarding_observer final : public midi_note_on_state::observer {
public:
    void note_on_state_changed(const midi_note_on_state& state) override { benchmark::DoNotOptimize(&state); }
};

void report_allocations(benchmark::State& state, std::uint64_t before)
{
    state.counters["allocations"] = benchmark::Counter(
        static_cast<double>(vq::bench::allocation_count() - before) / static_cast<double>(state.iterations()));
}

// A note on, then its note off: every packet changes the table.
template <class Sender>
void send_notes(benchmark::State& state, Sender& sender)
{
    std::uint32_t i = 0;
    sender.send_universal_packet({{0x20903C64, 0, 0, 0}});
    const auto before = vq::bench::allocation_count();
    for (auto _ : state) {
        const auto note = (i++ % 128) << 8;
        sender.send_universal_packet({{0x20900064u | note, 0, 0, 0}});
        sender.send_universal_packet({{0x20800000u | note, 0, 0, 0}});
    }
    report_allocations(state, before);
    state.SetItemsProcessed(2 * static_cast<std::int64_t>(state.iterations()));
}

void forwarding_sender_per_packet(benchmark::State& state)
{
    vq::midi_support::delegating_midi_sender sender(std::make_shared<discarding_sender>());
    send_notes(state, sender);
}
BENCHMARK(forwarding_sender_per_packet);

void tracking_sender_per_packet(benchmark::State& state)
{
    midi_note_on_state_tracking_sender sender(std::make_shared<discarding_sender>());
    sender.set_observer(std::make_shared<discarding_observer>());
    send_notes(state, sender);
}
BENCHMARK(tracking_sender_per_packet);

// The table alone, without the observer's call: which part of the tracking
// sender's cost is the notification.
void tracking_sender_without_observer_per_packet(benchmark::State& state)
{
    midi_note_on_state_tracking_sender sender(std::make_shared<discarding_sender>());
    send_notes(state, sender);
}
BENCHMARK(tracking_sender_without_observer_per_packet);

// Notes the time each configuration is applied.
class timing_target final : public abstract_engine_settings_target {
public:
    void apply_scale_settings(const scale_engine_settings&) override {}
    void apply_arpeggiator_settings(const arpeggiator_settings&) override {}
    void apply_midi_configuration(const models::midi_configuration_data&) override
    {
        applied_at.store(clock_type::now().time_since_epoch().count(), std::memory_order_release);
    }
    std::atomic<clock_type::rep> applied_at{0};
};

// Notes when the Event thread hears of a table.
class timing_observer final : public midi_note_on_state::observer {
public:
    void note_on_state_changed(const midi_note_on_state&) override
    {
        heard_at.store(clock_type::now().time_since_epoch().count(), std::memory_order_release);
    }
    std::atomic<clock_type::rep> heard_at{0};
};

double percentile(std::vector<double>& values, std::size_t percent)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[std::min(values.size() - 1, values.size() * percent / 100)];
}

void wait_past(const std::atomic<clock_type::rep>& stamp, clock_type::rep after)
{
    const auto deadline = clock_type::now() + std::chrono::seconds(1);
    while (stamp.load(std::memory_order_acquire) <= after && clock_type::now() < deadline) {
        std::this_thread::yield();
    }
}

void settings_and_notes_across_threads(benchmark::State& state)
{
    vq::asio::worker_thread midi;
    vq::asio::worker_thread events;
    midi.start_thread(true);
    events.start_thread(true);
    timing_target target;
    auto controller = std::make_shared<embedded_midi_engine_controller>();
    auto keyglow = std::make_shared<timing_observer>();
    controller->set_active_note_observer(keyglow);
    auto mediator = std::make_unique<embedded_midi_engine_thread_mediator>(midi.context(), events.context(), target,
                                                                           *controller);
    controller->set_thread_mediator(mediator.get());
    midi_note_on_state_tracking_sender tracking(std::make_shared<discarding_sender>());
    tracking.set_observer(mediator->active_note_observer());

    // The note load: one note a millisecond through the tracking sender on the MIDI thread.
    std::atomic<bool> playing{true};
    std::atomic<clock_type::rep> note_sent_at{0};
    std::thread player([&] {
        for (std::uint32_t i = 0; playing.load(); ++i) {
            boost::asio::post(midi.context(), [&, i] {
                note_sent_at.store(clock_type::now().time_since_epoch().count(), std::memory_order_release);
                tracking.send_universal_packet({{(i % 2 == 0 ? 0x20903C64u : 0x20803C00u), 0, 0, 0}});
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });

    std::vector<double> settings_latency;
    std::vector<double> notes_latency;
    settings_latency.reserve(1'000'000);
    notes_latency.reserve(1'000'000);
    models::fluxplay_engine_model_data data;
    const auto before = vq::bench::allocation_count();
    for (auto _ : state) {
        const auto published = clock_type::now().time_since_epoch().count();
        controller->midi_configuration_changed(data);
        wait_past(target.applied_at, published);
        settings_latency.push_back(static_cast<double>(target.applied_at.load() - published) / 1000.0);

        const auto sent = note_sent_at.load(std::memory_order_acquire);
        wait_past(keyglow->heard_at, sent);
        const auto heard = keyglow->heard_at.load();
        if (heard > sent && sent != 0) {
            notes_latency.push_back(static_cast<double>(heard - sent) / 1000.0);
        }
    }
    report_allocations(state, before);
    playing = false;
    player.join();
    midi.stop(true);
    events.stop(true);
    mediator.reset();
    state.counters["settings_p99_us"] = percentile(settings_latency, 99);
    state.counters["notes_p99_us"] = percentile(notes_latency, 99);
}
BENCHMARK(settings_and_notes_across_threads)->UseRealTime()->Iterations(vq::bench::full_or_smoke(2000, 20));

// The tracking sender's floor: what it must do for every packet, written out
// inline in the plainest way (the note test, the table write and, on every
// note change, the observer's call), then forwarding.
class inline_tracking_reference final : public vq::midi_support::abstract_midi_sender {
public:
    inline_tracking_reference(std::shared_ptr<abstract_midi_sender> target,
                              std::shared_ptr<midi_note_on_state::observer> observer)
        : target_(std::move(target)), observer_(std::move(observer))
    {
    }
    void send_universal_packet(const midi::universal_packet& packet) override
    {
        const std::uint32_t word = packet.words[0];
        const std::uint32_t type = word >> 28;
        const std::uint32_t status = (word >> 16) & 0xF0;
        if ((type == 2 || type == 4) && (status == 0x90 || status == 0x80)) {
            const bool on = status == 0x90 && (type == 4 || (word & 0xFF) != 0);
            table_.set(static_cast<std::uint8_t>((word >> 16) & 0x0F), static_cast<std::uint8_t>((word >> 8) & 0x7F),
                       on);
            if (observer_) {
                observer_->note_on_state_changed(table_);
            }
        }
        target_->send_universal_packet(packet);
    }
    void send_universal_packets(std::span<const midi::universal_packet> packets) override
    {
        target_->send_universal_packets(packets);
    }
    void send_sysex7(std::uint8_t, midi::sysex7&&) override {}
    void send_sysex7(std::uint8_t, const midi::sysex7&) override {}

private:
    std::shared_ptr<abstract_midi_sender> target_;
    midi_note_on_state table_;
    std::shared_ptr<midi_note_on_state::observer> observer_;
};

// Note ons and note offs over every channel and note: each one a note change.
std::vector<midi::universal_packet> note_packets()
{
    std::vector<midi::universal_packet> packets;
    for (std::uint32_t i = 0; i < 1024; ++i) {
        const std::uint32_t channel_and_note = (i % 16) << 16 | (i / 2 % 128) << 8;
        packets.push_back({{(i % 2 == 0 ? 0x20900064u : 0x20800040u) | channel_and_note, 0, 0, 0}});
    }
    return packets;
}

// Control changes, pitch bends, channel pressure and timing clocks: none a note change.
std::vector<midi::universal_packet> other_packets()
{
    constexpr std::uint32_t kinds[] = {0x20B00140u, 0x20E00040u, 0x20D04000u, 0x10F80000u};
    std::vector<midi::universal_packet> packets;
    for (std::uint32_t i = 0; i < 1024; ++i) {
        const std::uint32_t kind = kinds[i % std::size(kinds)];
        packets.push_back({{kind == 0x10F80000u ? kind : kind | (i / 4 % 16) << 16, 0, 0, 0}});
    }
    return packets;
}

// The packets through `sender` and through `reference` by turns, a batch
// each per iteration, the one or the other first in turn, both reached
// through the interface the engines use, so that the rest of the machine
// weighs on both alike: the median cost per packet of each and their ratio.
// One run of a few seconds may read well above or below the usual ratio, so
// the comparisons are repeated, each time with new senders, and judged by
// the median of the repetitions.
void by_turns(benchmark::State& state, vq::midi_support::abstract_midi_sender& sender,
              vq::midi_support::abstract_midi_sender& reference, const char* reference_name,
              const std::vector<midi::universal_packet>& packets)
{
    const auto per_packet = [&packets](vq::midi_support::abstract_midi_sender* out) {
        benchmark::DoNotOptimize(out);
        const auto start = clock_type::now();
        for (const auto& packet : packets) {
            out->send_universal_packet(packet);
        }
        const auto end = clock_type::now();
        return std::chrono::duration<double, std::nano>(end - start).count() / static_cast<double>(packets.size());
    };
    std::vector<double> sender_ns;
    std::vector<double> reference_ns;
    sender_ns.reserve(1'000'000);
    reference_ns.reserve(1'000'000);
    const auto before = vq::bench::allocation_count();
    bool sender_first = true;
    for (auto _ : state) {
        if (sender_ns.size() < sender_ns.capacity()) {
            if (sender_first) {
                sender_ns.push_back(per_packet(&sender));
                reference_ns.push_back(per_packet(&reference));
            } else {
                reference_ns.push_back(per_packet(&reference));
                sender_ns.push_back(per_packet(&sender));
            }
            sender_first = !sender_first;
        }
    }
    report_allocations(state, before);
    const std::string reference_label = reference_name;
    state.counters["ns/sender"] = percentile(sender_ns, 50);
    state.counters["ns/" + reference_label] = percentile(reference_ns, 50);
    state.counters["sender/" + reference_label] = state.counters["ns/sender"] / state.counters["ns/" + reference_label];
}

void tracking_sender_against_inline_reference(benchmark::State& state)
{
    const auto observer = std::make_shared<discarding_observer>();
    midi_note_on_state_tracking_sender sender(std::make_shared<discarding_sender>());
    sender.set_observer(observer);
    inline_tracking_reference reference(std::make_shared<discarding_sender>(), observer);
    by_turns(state, sender, reference, "reference", note_packets());
}
BENCHMARK(tracking_sender_against_inline_reference)
    ->Repetitions(vq::bench::full_or_smoke(9, 1))
    ->ReportAggregatesOnly(true);

void tracking_sender_against_forwarding_for_other_packets(benchmark::State& state)
{
    midi_note_on_state_tracking_sender sender(std::make_shared<discarding_sender>());
    sender.set_observer(std::make_shared<discarding_observer>());
    vq::midi_support::delegating_midi_sender forwarding(std::make_shared<discarding_sender>());
    by_turns(state, sender, forwarding, "forwarding", other_packets());
}
BENCHMARK(tracking_sender_against_forwarding_for_other_packets)
    ->Repetitions(vq::bench::full_or_smoke(9, 1))
    ->ReportAggregatesOnly(true);

// An octave up and down, so that automatic position keeps steering.
constexpr std::uint32_t key_walk[] = {60, 62, 64, 65, 67, 69, 71, 72, 71, 69, 67, 65, 64, 62};

// The engine with `scale` applied, as the MIDI thread holds it; on the direct
// path the tracking sender only follows what the switched-off engine lets pass.
void note_pairs(benchmark::State& state, std::optional<models::scale_model_data> scale)
{
    auto tracking = std::make_shared<midi_note_on_state_tracking_sender>(std::make_shared<discarding_sender>());
    tracking->set_observer(std::make_shared<discarding_observer>());
    boost::asio::io_context midi;
    fluxplay_midi_engine engine(midi, tracking);
    engine.apply_midi_configuration(models::midi_configuration_data{});
    if (scale) {
        scale->scale = vq::odr::renderer::main_scale{1};
        scale->enabled = true;
        engine.apply_scale_settings(*make_scale_engine_settings(*scale));
    }
    const auto play = [&](const midi::universal_packet& packet) {
        engine.handle_input(packet);
        if (!engine.is_active()) {
            tracking->track(packet);
        }
    };

    std::vector<double> pairs;
    pairs.reserve(4'000'000);
    std::size_t step = 0;
    for (int warm_up = 0; warm_up < 100; ++warm_up) {
        const std::uint32_t key = key_walk[step++ % std::size(key_walk)] << 8;
        play({{0x20900064u | key, 0, 0, 0}});
        play({{0x20800040u | key, 0, 0, 0}});
    }
    const auto before = vq::bench::allocation_count();
    for (auto _ : state) {
        const std::uint32_t key = key_walk[step++ % std::size(key_walk)] << 8;
        const auto start = clock_type::now();
        play({{0x20900064u | key, 0, 0, 0}});
        play({{0x20800040u | key, 0, 0, 0}});
        const auto end = clock_type::now();
        if (pairs.size() < pairs.capacity()) {
            pairs.push_back(std::chrono::duration<double, std::nano>(end - start).count());
        }
    }
    report_allocations(state, before);
    state.counters["median_ns"] = percentile(pairs, 50);
    state.counters["p99_ns"] = percentile(pairs, 99);
}

void direct_path(benchmark::State& state)
{
    note_pairs(state, std::nullopt);
}
BENCHMARK(direct_path);

void simple_scale_engine(benchmark::State& state)
{
    models::scale_model_data scale;
    scale.mapping_mode = models::mapping_mode::mapped;
    note_pairs(state, scale);
}
BENCHMARK(simple_scale_engine);

void chord_set_auto_position(benchmark::State& state)
{
    models::scale_model_data scale;
    scale.scale_mode = models::scale_mode::chord_set;
    scale.auto_position = true;
    note_pairs(state, scale);
}
BENCHMARK(chord_set_auto_position);

void diatonic_harmonizer(benchmark::State& state)
{
    models::scale_model_data scale;
    scale.scale_mode = models::scale_mode::harmonizer;
    scale.diatonic_chord = models::diatonic_chord::root_3rd_5th;
    note_pairs(state, scale);
}
BENCHMARK(diatonic_harmonizer);

void clock_schedule_and_cancel(benchmark::State& state)
{
    boost::asio::io_context midi;
    const auto clock = std::make_shared<midi_clock>(midi, std::make_shared<discarding_sender>());
    constexpr std::uint32_t pending_count = 16 * 128;
    const auto note_off = [](std::uint32_t i) {
        return midi::universal_packet{{0x20800000u | ((i / 128 % 16) << 16) | ((i % 128) << 8), 0, 0, 0}};
    };
    std::vector<std::weak_ptr<midi_clock::scheduled_event>> pending;
    pending.reserve(pending_count);
    for (std::uint32_t i = 0; i < pending_count; ++i) {
        pending.push_back(clock->schedule_packet_at(1'000'000 + i * 97 % 50'000, note_off(i)));
    }
    std::vector<double> operations;
    operations.reserve(4'000'000);
    std::uint32_t i = 0;
    const auto before = vq::bench::allocation_count();
    for (auto _ : state) {
        auto& slot = pending[i % pending_count];
        const auto start = clock_type::now();
        clock->cancel(slot);
        slot = clock->schedule_packet_at(1'000'000 + i * 7919 % 50'000, note_off(i));
        const auto end = clock_type::now();
        if (operations.size() < operations.capacity()) {
            operations.push_back(std::chrono::duration<double, std::nano>(end - start).count() / 2);
        }
        ++i;
    }
    report_allocations(state, before);
    state.counters["median_ns"] = percentile(operations, 50);
    state.counters["p99_ns"] = percentile(operations, 99);
}
BENCHMARK(clock_schedule_and_cancel);

// Notes when each Timing Clock leaves.
class clock_timing_sender final : public vq::midi_support::abstract_midi_sender {
public:
    clock_timing_sender() { times.reserve(4000); }
    void send_universal_packet(const midi::universal_packet& packet) override
    {
        send_universal_packets(std::span(&packet, 1));
    }
    void send_universal_packets(std::span<const midi::universal_packet> packets) override
    {
        for (const auto& packet : packets) {
            if (packet.words[0] == 0x10F80000u && times.size() < times.capacity()) {
                times.push_back(clock_type::now());
            }
        }
    }
    void send_sysex7(std::uint8_t, midi::sysex7&&) override {}
    void send_sysex7(std::uint8_t, const midi::sysex7&) override {}
    std::vector<clock_type::time_point> times;
};

void clock_output_on_the_timerfd(benchmark::State& state)
{
    const auto tempo = static_cast<float>(state.range(0));
    for (auto _ : state) {
        boost::asio::io_context midi;
        const auto output = std::make_shared<clock_timing_sender>();
        const auto clock = std::make_shared<midi_clock>(midi, output);
        clock->set_tempo(tempo);
        const auto sender = std::make_shared<midi_clock_sender>(clock);
        sender->set_send_clock(true);
        clock->add_observer(sender);
        const auto request = clock->make_transport_controller();
        request->start();
        using std::chrono::milliseconds;
        midi.run_for(vq::bench::full_or_smoke<milliseconds>(std::chrono::seconds(10), milliseconds(200)));
        request->stop();
        clock->remove_observer(sender);

        const double nominal_us = 60e6 / tempo / 24.0;  // 24 a quarter
        std::vector<double> jitter;
        std::size_t late_wakes = 0;
        for (std::size_t i = 1; i < output->times.size(); ++i) {
            const auto interval =
                std::chrono::duration<double, std::micro>(output->times[i] - output->times[i - 1]).count();
            jitter.push_back(std::abs(interval - nominal_us));
            late_wakes += interval > 1.5 * nominal_us ? 1 : 0;
        }
        // The first clock leaves at the start: the others fall 24 to each quarter.
        const double elapsed_us =
            std::chrono::duration<double, std::micro>(output->times.back() - output->times.front()).count();
        const double elapsed_quarters = elapsed_us / (24.0 * nominal_us);
        state.counters["clocks_per_quarter"] = static_cast<double>(output->times.size() - 1) / elapsed_quarters;
        state.counters["clocks"] = static_cast<double>(output->times.size());
        // Wakes more than half a clock late, and the clocks a receiver counting them lost.
        state.counters["late_wakes"] = static_cast<double>(late_wakes);
        state.counters["lost_clocks"] =
            std::floor(elapsed_us / nominal_us) - static_cast<double>(output->times.size() - 1);
        state.counters["jitter_p50_us"] = percentile(jitter, 50);
        state.counters["jitter_p99_us"] = percentile(jitter, 99);
    }
}
BENCHMARK(clock_output_on_the_timerfd)->Arg(120)->Arg(300)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// The scale engines' output into the arpeggiator, as while it is on.
class into_arpeggiator final : public vq::midi_support::abstract_midi_sender {
public:
    explicit into_arpeggiator(arpeggiator_engine& arpeggiator) : arpeggiator_(arpeggiator) {}
    void send_universal_packet(const midi::universal_packet& packet) override { arpeggiator_.process(packet); }
    void send_universal_packets(std::span<const midi::universal_packet> packets) override
    {
        arpeggiator_.process_packets(packets);
    }
    void send_sysex7(std::uint8_t, midi::sysex7&&) override {}
    void send_sysex7(std::uint8_t, const midi::sysex7&) override {}

private:
    arpeggiator_engine& arpeggiator_;
};

arpeggiator_settings fastest_arpeggio(models::arpeggiator_type type)
{
    arpeggiator_engine_settings settings;
    settings.type = type;
    settings.rate = models::arpeggiator_rate::onehundredandtwentyeighth;
    settings.gate = 0.5F;
    return {true, settings};
}

// The chord set with automatic position playing into the arpeggiator on a
// clock advanced by hand, as the MIDI thread holds them.
struct chord_set_arpeggio {
    chord_set_arpeggio()
    {
        tracking->set_observer(std::make_shared<discarding_observer>());
        arpeggiator.update_settings(fastest_arpeggio(models::arpeggiator_type::up));
        models::scale_model_data scale;
        scale.scale = vq::odr::renderer::main_scale{1};
        scale.enabled = true;
        scale.scale_mode = models::scale_mode::chord_set;
        scale.auto_position = true;
        scales.apply_settings(*make_scale_engine_settings(scale));
    }
    void press(std::uint32_t key) { scales.handle_packet({{0x20900064u | key << 8, 0, 0, 0}}); }
    void release(std::uint32_t key) { scales.handle_packet({{0x20800040u | key << 8, 0, 0, 0}}); }
    void advance(std::int64_t ticks) { clock->advance_to(clock->position() + ticks, true); }

    std::shared_ptr<midi_note_on_state_tracking_sender> tracking =
        std::make_shared<midi_note_on_state_tracking_sender>(std::make_shared<discarding_sender>());
    boost::asio::io_context midi;
    std::shared_ptr<midi_clock> clock = std::make_shared<midi_clock>(midi, tracking);
    arpeggiator_engine arpeggiator{clock};
    scale_engine_set scales{std::make_shared<into_arpeggiator>(arpeggiator)};
};

constexpr std::int64_t half_fastest_step = 147;

// Times `play` per iteration after a warm-up; the median and p99 per call.
template <class Play>
void time_notes(benchmark::State& state, Play&& play)
{
    std::vector<double> notes;
    notes.reserve(4'000'000);
    for (int warm_up = 0; warm_up < 100; ++warm_up) {
        play();
    }
    const auto before = vq::bench::allocation_count();
    const auto timer_sets_before = vq::bench::timer_set_count();
    for (auto _ : state) {
        const auto start = clock_type::now();
        play();
        const auto end = clock_type::now();
        if (notes.size() < notes.capacity()) {
            notes.push_back(std::chrono::duration<double, std::nano>(end - start).count());
        }
    }
    report_allocations(state, before);
    state.counters["timer_sets"] = benchmark::Counter(
        static_cast<double>(vq::bench::timer_set_count() - timer_sets_before) / static_cast<double>(state.iterations()));
    state.counters["median_ns"] = percentile(notes, 50);
    state.counters["p99_ns"] = percentile(notes, 99);
}

// Each note alone: the arpeggiator starts on the key and stops on its release.
void chord_set_into_arpeggiator(benchmark::State& state)
{
    chord_set_arpeggio rig;
    std::size_t step = 0;
    time_notes(state, [&] {
        const std::uint32_t key = key_walk[step++ % std::size(key_walk)];
        rig.press(key);
        rig.advance(half_fastest_step);
        rig.release(key);
    });
}
BENCHMARK(chord_set_into_arpeggiator);

// Played legato, so that the arpeggio runs on: each key goes down before the
// one before it comes up, and each step plays one note and ends the last one.
void chord_set_into_running_arpeggiator(benchmark::State& state)
{
    chord_set_arpeggio rig;
    std::size_t step = 0;
    rig.press(key_walk[0]);
    time_notes(state, [&] {
        const std::uint32_t key = key_walk[step % std::size(key_walk)];
        const std::uint32_t next = key_walk[++step % std::size(key_walk)];
        rig.press(next);
        rig.advance(half_fastest_step);
        rig.advance(half_fastest_step);
        rig.release(key);
    });
}
BENCHMARK(chord_set_into_running_arpeggiator);

// Notes when each step's note-ons leave: a step is complete once its
// `notes_per_step` note-ons have been sent. A wake more than a step late
// sends the steps then due at once, and each of them is given that send's
// time, so that every step is matched to its own due time.
class step_timing_sender final : public vq::midi_support::abstract_midi_sender {
public:
    explicit step_timing_sender(std::size_t notes_per_step) : notes_per_step_(notes_per_step) { times.reserve(4000); }
    void send_universal_packet(const midi::universal_packet& packet) override
    {
        send_universal_packets(std::span(&packet, 1));
    }
    void send_universal_packets(std::span<const midi::universal_packet> packets) override
    {
        const auto note_ons = std::count_if(packets.begin(), packets.end(), [](const midi::universal_packet& packet) {
            return (packet.words[0] & 0x00F00000u) == 0x00900000u;
        });
        if (note_ons == 0) {
            return;
        }
        ++sends;
        note_ons_ += static_cast<std::size_t>(note_ons);
        const auto now = clock_type::now();
        while (times.size() < times.capacity() && note_ons_ >= (times.size() + 1) * notes_per_step_) {
            times.push_back(now);
        }
    }
    void send_sysex7(std::uint8_t, midi::sysex7&&) override {}
    void send_sysex7(std::uint8_t, const midi::sysex7&) override {}
    // One per completed step.
    std::vector<clock_type::time_point> times;
    // The sends that carried note-ons.
    std::size_t sends = 0;

private:
    std::size_t notes_per_step_;
    std::size_t note_ons_ = 0;
};

void arpeggiator_on_the_timerfd(benchmark::State& state)
{
    const auto tempo = static_cast<float>(state.range(0));
    const auto channels = static_cast<std::uint32_t>(state.range(1));
    const std::size_t steps = vq::bench::full_or_smoke<std::size_t>(2000, 20);
    for (auto _ : state) {
        boost::asio::io_context midi;
        // Each step plays the chord's next note on every channel.
        const auto output = std::make_shared<step_timing_sender>(channels);
        const auto clock = std::make_shared<midi_clock>(midi, output);
        clock->set_tempo(tempo);
        arpeggiator_engine arpeggiator(clock);
        arpeggiator.update_settings(fastest_arpeggio(models::arpeggiator_type::up));
        std::vector<midi::universal_packet> chord;
        for (std::uint32_t channel = 0; channel < channels; ++channel) {
            for (const std::uint32_t key : {60u, 64u, 67u}) {
                chord.push_back({{0x20900064u | channel << 16 | key << 8, 0, 0, 0}});
            }
        }
        arpeggiator.process_packets(chord);
        const double step_ns = 294.0 / 9408.0 * 60e9 / tempo;
        while (output->times.size() < steps) {
            midi.run_one_for(std::chrono::seconds(1));
        }
        std::vector<double> late;
        double sum = 0;
        for (std::size_t i = 0; i < output->times.size(); ++i) {
            const auto due = output->times.front() +
                std::chrono::nanoseconds(static_cast<std::int64_t>(static_cast<double>(i) * step_ns));
            late.push_back(std::chrono::duration<double, std::micro>(output->times[i] - due).count());
            sum += late.back();
        }
        state.counters["late_mean_us"] = sum / static_cast<double>(late.size());
        state.counters["late_p99_us"] = percentile(late, 99);
        state.counters["late_max_us"] = late.back();
        const double elapsed_ns =
            std::chrono::duration<double, std::nano>(output->times.back() - output->times.front()).count();
        state.counters["sends_per_step"] = static_cast<double>(output->sends - 1) / (elapsed_ns / step_ns);
    }
}
BENCHMARK(arpeggiator_on_the_timerfd)
    ->Args({120, 1})
    ->Args({120, 16})
    ->Args({300, 1})
    ->Args({300, 16})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// The scheduler's part of the steps' lateness: a bare timerfd set for the
// same grid (absolute times, one step at a time) and read by a blocked
// thread; what the arpeggiator's steps are late beyond this is the clock's.
void timerfd_wake_reference(benchmark::State& state)
{
    const auto tempo = static_cast<double>(state.range(0));
    const std::size_t steps = vq::bench::full_or_smoke<std::size_t>(2000, 20);
    const auto step = std::chrono::nanoseconds(static_cast<std::int64_t>(294.0 / 9408.0 * 60e9 / tempo));
    const int fd = ::timerfd_create(CLOCK_MONOTONIC, 0);
    for (auto _ : state) {
        std::vector<double> late;
        const auto start = clock_type::now() + step;
        for (std::size_t i = 0; i < steps; ++i) {
            const auto due = (start + i * step).time_since_epoch().count();
            itimerspec value{};
            value.it_value.tv_sec = static_cast<time_t>(due / 1'000'000'000);
            value.it_value.tv_nsec = static_cast<long>(due % 1'000'000'000);
            ::timerfd_settime(fd, TFD_TIMER_ABSTIME, &value, nullptr);
            std::uint64_t expirations = 0;
            if (::read(fd, &expirations, sizeof expirations) != sizeof expirations) {
                state.SkipWithError("the timerfd could not be read");
                break;
            }
            late.push_back(static_cast<double>(clock_type::now().time_since_epoch().count() - due) / 1000.0);
        }
        state.counters["late_p50_us"] = percentile(late, 50);
        state.counters["late_p99_us"] = percentile(late, 99);
        state.counters["late_max_us"] = late.empty() ? 0.0 : late.back();
    }
    ::close(fd);
}
BENCHMARK(timerfd_wake_reference)->Arg(120)->Arg(300)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// ---- One key into the arpeggiator on a running MIDI loop ----------------
// A key into the arpeggiator (the fastest rate at 300 bpm: a step every
// 6.25 ms, its note-off half a step later) on a running MIDI thread: pressed
// in one job, released in another once its first note has ended, so that
// the release cancels the clock's last event, then two steps of quiet, in
// which a timer the release left set would wake the loop. Per key:
// "key_median_ns" and "key_p99_ns" (the two jobs; the iteration time),
// "timer_sets" (the timerfd settings of the jobs and of the wakes) and
// "wakes" (the clock advanced by its timer: the first step's, which the
// press dispatches itself, and the note-off's; 2, and 3 when the release
// leaves the timer set). The in-run reference: the two timer calls that a
// release saves or costs (set, then disarmed) on a timerfd of their own, timed
// in the release's job, "two_timer_calls_median_ns".

// Counts the clock's advances while no key is being played: its timer's wakes.
class wake_counter final : public abstact_midi_clock_observer {
public:
    void time_point_changed(midi_timing::midi_time_point) override { wakes += playing ? 0 : 1; }
    bool playing = false;
    std::uint64_t wakes = 0;
};

// Sets `fd` for `after` from now and disarms it.
void two_timer_calls(int fd, std::chrono::nanoseconds after)
{
    const auto due = (clock_type::now() + after).time_since_epoch().count();
    itimerspec value{};
    value.it_value.tv_sec = static_cast<time_t>(due / 1'000'000'000);
    value.it_value.tv_nsec = static_cast<long>(due % 1'000'000'000);
    ::timerfd_settime(fd, TFD_TIMER_ABSTIME, &value, nullptr);
    const itimerspec none{};
    ::timerfd_settime(fd, 0, &none, nullptr);
}

void key_into_arpeggiator_on_a_running_loop(benchmark::State& state)
{
    constexpr auto step = std::chrono::microseconds(6250);
    vq::asio::worker_thread midi;
    midi.start_thread(true);
    const auto clock = std::make_shared<midi_clock>(midi.context(), std::make_shared<discarding_sender>());
    arpeggiator_engine arpeggiator(clock);
    const auto counter = std::make_shared<wake_counter>();
    const int reference_fd = ::timerfd_create(CLOCK_MONOTONIC, 0);
    std::vector<double> keys;
    std::vector<double> references;
    keys.reserve(static_cast<std::size_t>(state.max_iterations));
    references.reserve(static_cast<std::size_t>(state.max_iterations));
    // Runs `job` on the MIDI thread as a key's part; its time in nanoseconds.
    const auto play = [&](auto job) {
        std::promise<double> done;
        boost::asio::post(midi.context(), [&] {
            counter->playing = true;
            const auto start = clock_type::now();
            job();
            const auto end = clock_type::now();
            counter->playing = false;
            done.set_value(std::chrono::duration<double, std::nano>(end - start).count());
        });
        return done.get_future().get();
    };
    play([&] {
        clock->set_tempo(300.0F);
        clock->add_observer(counter);
        arpeggiator.update_settings(fastest_arpeggio(models::arpeggiator_type::up));
    });
    const auto timer_sets_before = vq::bench::timer_set_count();
    for (auto _ : state) {
        const double press = play([&] { arpeggiator.process({{0x20903C64u, 0, 0, 0}}); });
        std::this_thread::sleep_for(step * 2 / 3);
        const double release = play([&] { arpeggiator.process({{0x20803C40u, 0, 0, 0}}); });
        references.push_back(play([&] { two_timer_calls(reference_fd, step); }));
        keys.push_back(press + release);
        state.SetIterationTime(keys.back() / 1e9);
        std::this_thread::sleep_for(2 * step);
    }
    midi.stop(true);
    ::close(reference_fd);
    const auto per_key = [&state](std::uint64_t count) {
        return static_cast<double>(count) / static_cast<double>(state.iterations());
    };
    const auto timer_sets = vq::bench::timer_set_count() - timer_sets_before - 2 * references.size();
    state.counters["timer_sets"] = per_key(timer_sets);
    state.counters["wakes"] = per_key(counter->wakes);
    state.counters["key_median_ns"] = percentile(keys, 50);
    state.counters["key_p99_ns"] = percentile(keys, 99);
    state.counters["two_timer_calls_median_ns"] = percentile(references, 50);
}
BENCHMARK(key_into_arpeggiator_on_a_running_loop)
    ->Iterations(vq::bench::full_or_smoke(400, 10))
    ->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
