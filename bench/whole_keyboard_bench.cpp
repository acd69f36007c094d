// The whole keyboard's road on one machine: keys on the coprocessor
// firmware's keybed link (its host build, K61, on a thread of its own) go to
// its USB MIDI function, directly or through the renderer program as the
// stand-in runs it (RendererApplication on the simulated rpmsg bus) when a
// play engine (the scale engine) is on.
//
// BM_KeyToUsbMidi/<engines>: 10,000 presses, one at a time; the time from the
// keybed word to the key's Note On read from USB, in the firmware's virtual
// time (1 ms steps: the firmware runs a millisecond or more between two looks)
// and in wall time (the two looks' clocks, on the firmware's thread), p50,
// p99 and max; lost presses (no Note On within 2 s); every Note On read, per
// press; with the engines, the allocations of the renderer's MIDI thread per
// note (only operator new's in a sanitized build: counts_c_heap 0).
// BM_SustainedNotes/<engines>: 2,000 short notes in batches of 1, 2, 4 ...
// 32 notes a job of the firmware's thread (a millisecond or more of its
// time apart); the Note Ons heard of each run, and the rate of the last run
// at which all arrived, in virtual time and in wall time.
#include "allocation_counter.hpp"

#include "app/application/renderer_application.hpp"
#include "app/standin/firmware_board.hpp"
#include "app/standin/simulated_board.hpp"
#include "app/testing/waiting.hpp"
#include "base/os/testing/board_environment.hpp"
#include "board/files/application_data_paths.hpp"
#include "board/versions/version_files.hpp"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern "C" {
#include "keybed/event_word.h"
#include "main/main_fsm.h"
#include "sim/sim.h"
#include "sim/sim_keybed.h"
#include "sim/sim_usb.h"
#include "usb/usbd_composite.h"
}

namespace {

using namespace vq::odr::renderer;
using clock_type = std::chrono::steady_clock;

constexpr std::uint8_t k61_first_key = 27;
constexpr std::uint8_t k61_keys = 61;
constexpr std::uint32_t lowest_note = 36;
constexpr int presses = 10'000;
constexpr auto note_deadline = std::chrono::seconds(2);

struct stamp {
    std::uint64_t virtual_us;
    clock_type::time_point wall;
};

struct keyboard {
    vq::os::testing::board_environment board;
    std::optional<standin::firmware_board> firmware_board;
    int argc = 1;
    char name[8] = "vq-tarn";
    char* argv[2] = {name, nullptr};
    std::optional<RendererApplication> application;
    std::vector<std::uint32_t> pending;  // packets read but not yet looked at
    int notes_heard = 0;                 // Note Ons read by presses and settling
    bool through_engines = false;

    bool start()
    {
        standin::write_board_files();
        std::ofstream(vq::stm32mp1::first_handshake_flag_path()) << '\n';
        firmware_board.emplace();
        if (!firmware_board->booted()) {
            return false;
        }
        application.emplace(chooseStartPath(vq::stm32mp1::check_firmware_versions()), argc, argv);
        const bool up = testing::process_events_until([this] {
            return firmware().run([] { return eStateMainFSM == MAIN_STATE_MAIN; });
        }) && testing::process_events_until([] { return testing::thread_exists("MIDI"); });
        return up && testing::event_thread_caught_up(*application) && firmware().run(configure_usb);
    }
    void stop()
    {
        application.reset();
        firmware_board.reset();
    }
    m4_test::firmware_runner& firmware() { return firmware_board->firmware(); }

    // The USB host plugs in, sets an address and selects the configuration.
    static bool configure_usb()
    {
        SimUsbSetup address{0x00, 5, 7, 0, 0};
        SimUsbSetup configuration{0x00, 9, 1, 0, 0};
        std::uint32_t length = 0;
        return (SimUsb_bDeviceConnected() || Sim_bRunGuarded(MX_USB_DEVICE_Init)) &&
               SimUsb_eAttach(PORT_USB_SPEED_HIGH) == SIM_USB_ACK &&
               SimUsb_eControl(&address, nullptr, &length) == SIM_USB_ACK &&
               SimUsb_eControl(&configuration, nullptr, &length) == SIM_USB_ACK;
    }

    // The scale engine in the renderer on or off; the keys then go through it.
    void engines(bool on)
    {
        through_engines = on;
        application->dispatchOnEventThread([this, on] {
            auto& model = application->fluxplayEngineModel();
            model.data().scale_model.enabled = on;
            model.notify_scale_changed();
        });
        testing::event_thread_caught_up(*application);
        // The routing follows in its own time: a few presses settle it.
        for (int i = 0; i < 20; ++i) {
            press(static_cast<std::uint8_t>(i % k61_keys));
        }
        settle();
    }

    // On the firmware's thread: one IN transfer of USB MIDI packets. The
    // host reads once between two of the firmware's steps: read again before
    // the firmware has run, the simulated endpoint gives the same transfer.
    static void read_usb(std::vector<std::uint32_t>& packets)
    {
        std::uint8_t chunk[512];
        std::uint32_t length = 0;
        if (SimUsb_eIn(0x81, chunk, sizeof chunk, &length) != SIM_USB_ACK) {
            return;
        }
        for (std::uint32_t i = 0; i + 4 <= length; i += 4) {
            packets.push_back(std::uint32_t{chunk[i]} << 24 | std::uint32_t{chunk[i + 1]} << 16 |
                              std::uint32_t{chunk[i + 2]} << 8 | chunk[i + 3]);
        }
    }
    static bool note_on(std::uint32_t packet) { return (packet & 0x0FF00000U) == 0x09900000U && (packet & 0x7FU) != 0; }
    // The key's own Note On; through the scale engine any Note On, as the
    // engine may map the key to another note.
    bool note_of(std::uint32_t packet, int key) const
    {
        return note_on(packet) && (through_engines || ((packet >> 8) & 0x7FU) == lowest_note + key % k61_keys);
    }
    // The Note Ons of the keys `next`, `next` + 1 ... in that order (keys
    // taken round the keybed); what comes again or out of turn is passed over.
    int notes_in_order(int& next) const
    {
        const int first = next;
        for (const std::uint32_t packet : pending) {
            if (note_of(packet, next)) {
                ++next;
            }
        }
        return next - first;
    }
    static void send(std::uint8_t type, std::uint8_t key)
    {
        SimKeybed_vSendWord(KeybedEvent_uMake(type, static_cast<std::uint8_t>(k61_first_key + key),
                                              type == KEYBED_EVENT_KEY_DOWN ? 1000 : 0));
    }

    // Presses and lets go of a key; the times of the press and of the first
    // Note On read after it, none when it did not come in time.
    std::optional<std::pair<stamp, stamp>> press(std::uint8_t key)
    {
        const stamp pressed = firmware().run([key] {
            send(KEYBED_EVENT_KEY_DOWN, key);
            return stamp{Sim_uGetNowUs(), clock_type::now()};
        });
        std::optional<stamp> heard;
        const auto deadline = clock_type::now() + note_deadline;
        while (!heard && clock_type::now() < deadline) {
            heard = firmware().run([this, key]() -> std::optional<stamp> {
                read_usb(pending);
                notes_heard += static_cast<int>(std::count_if(pending.begin(), pending.end(), note_on));
                const bool found =
                    std::any_of(pending.begin(), pending.end(), [&](std::uint32_t packet) { return note_of(packet, key); });
                pending.clear();
                if (!found) {
                    return std::nullopt;
                }
                return stamp{Sim_uGetNowUs(), clock_type::now()};
            });
            QCoreApplication::processEvents();
        }
        firmware().run([key] { send(KEYBED_EVENT_KEY_UP, key); });
        if (!heard) {
            return std::nullopt;
        }
        return std::pair{pressed, *heard};
    }

    // Reads USB until nothing more comes for 200 ms; the Note Ons read of
    // the keys from `next` on (notes_in_order).
    int settle(int& next)
    {
        const int first = next;
        auto quiet_since = clock_type::now();
        while (clock_type::now() - quiet_since < std::chrono::milliseconds(200)) {
            const int read = firmware().run([this, &next] {
                read_usb(pending);
                const auto count = std::count_if(pending.begin(), pending.end(), note_on);
                notes_in_order(next);
                pending.clear();
                return static_cast<int>(count);
            });
            if (read > 0) {
                notes_heard += read;
                quiet_since = clock_type::now();
            }
            QCoreApplication::processEvents();
        }
        return next - first;
    }
    void settle()
    {
        int any = 0;
        settle(any);
    }
};

keyboard* the_keyboard = nullptr;

// The kernel id of the renderer's MIDI thread, 0 when it has none.
long midi_thread_id()
{
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name == "MIDI") {
            return std::stol(task.path().filename().string());
        }
    }
    return 0;
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

void BM_KeyToUsbMidi(benchmark::State& state)
{
    keyboard& keys = *the_keyboard;
    const bool engines = state.range(0) != 0;
    for (auto _ : state) {
        keys.engines(engines);
        if (engines) {
            vq::bench::watch_thread(midi_thread_id());
        }
        std::vector<double> virtual_us;
        std::vector<double> wall_us;
        int lost = 0;
        keys.notes_heard = 0;
        for (int i = 0; i < presses; ++i) {
            const auto times = keys.press(static_cast<std::uint8_t>(i % k61_keys));
            if (!times) {
                ++lost;
                continue;
            }
            virtual_us.push_back(static_cast<double>(times->second.virtual_us - times->first.virtual_us));
            wall_us.push_back(std::chrono::duration<double, std::micro>(times->second.wall - times->first.wall).count());
        }
        keys.settle();
        state.counters["virtual_p50_us"] = percentile(virtual_us, 0.5);
        state.counters["virtual_p99_us"] = percentile(virtual_us, 0.99);
        state.counters["virtual_max_us"] = percentile(virtual_us, 1.0);
        state.counters["wall_p50_us"] = percentile(wall_us, 0.5);
        state.counters["wall_p99_us"] = percentile(wall_us, 0.99);
        state.counters["wall_max_us"] = percentile(wall_us, 1.0);
        state.counters["lost"] = lost;
        state.counters["note_ons_per_press"] = static_cast<double>(keys.notes_heard) / presses;
        if (engines) {
            state.counters["midi_thread_allocs_per_note"] =
                static_cast<double>(vq::bench::watched_thread_allocation_count()) / presses;
            state.counters["counts_c_heap"] = vq::bench::counts_c_heap() ? 1 : 0;
            vq::bench::watch_thread(0);
        }
    }
}
BENCHMARK(BM_KeyToUsbMidi)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SustainedNotes(benchmark::State& state)
{
    keyboard& keys = *the_keyboard;
    const bool engines = state.range(0) != 0;
    constexpr int notes = 2000;
    for (auto _ : state) {
        keys.engines(engines);
        double lossless_virtual = 0;
        double lossless_wall = 0;
        // Each job of the firmware's thread plays `batch` notes and reads USB
        // once; the firmware runs a millisecond or more between two jobs.
        for (int batch = 1; batch <= 32; batch *= 2) {
            const auto start = clock_type::now();
            const auto virtual_start = keys.firmware().run([] { return Sim_uGetNowUs(); });
            int heard = 0;
            for (int sent = 0; sent < notes; sent += batch) {
                keys.firmware().run([&keys, &heard, sent, batch] {
                    for (int n = sent; n < sent + batch && n < notes; ++n) {
                        keyboard::send(KEYBED_EVENT_KEY_DOWN, static_cast<std::uint8_t>(n % k61_keys));
                        keyboard::send(KEYBED_EVENT_KEY_UP, static_cast<std::uint8_t>(n % k61_keys));
                    }
                    keyboard::read_usb(keys.pending);
                    keys.notes_in_order(heard);
                    keys.pending.clear();
                });
                QCoreApplication::processEvents();
            }
            const auto virtual_end = keys.firmware().run([] { return Sim_uGetNowUs(); });
            const double seconds = std::chrono::duration<double>(clock_type::now() - start).count();
            keys.settle(heard);
            state.counters["heard_of_2000_at_batch_" + std::to_string(batch)] = heard;
            if (heard != notes) {
                break;
            }
            lossless_virtual = notes / (static_cast<double>(virtual_end - virtual_start) / 1e6);
            lossless_wall = notes / seconds;
        }
        state.counters["lossless_notes_per_virtual_s"] = lossless_virtual;
        state.counters["lossless_notes_per_wall_s"] = lossless_wall;
    }
}
BENCHMARK(BM_SustainedNotes)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    spdlog::set_level(spdlog::level::warn);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    keyboard keys;
    if (!keys.start()) {
        spdlog::critical("bench_whole_keyboard: the keyboard did not start");
        return 1;
    }
    the_keyboard = &keys;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    keys.stop();
    return 0;
}
