// The whole keyboard's road on one machine: keys on the coprocessor
// firmware's keybed link (its host build, K61, on a thread of its own) go to
// its USB MIDI function and to the renderer program as the stand-in runs it
// (RendererApplication on the simulated rpmsg bus). With no play engine on,
// the firmware sends the keys to USB itself and the renderer's MIDI thread
// only tracks them (the direct road); with the scale engine on, the keys go
// to USB only as the renderer's engine sends them back (through the engines).
//
// BM_KeyToUsbMidi/<engines>: 10,000 presses, one at a time; the time from the
// keybed word to the key's Note On read from USB, in the firmware's virtual
// time (1 ms steps: the firmware runs a millisecond or more between two looks)
// and in wall time (the two looks' clocks, on the firmware's thread), p50,
// p99 and max; lost presses (no Note On within 2 s); every Note On read, per
// press; the allocations of the renderer's MIDI thread per press (only
// operator new's in a sanitized build: counts_c_heap 0). Through the engines,
// the road in stages, p50/p99/max each: word to the firmware handing the
// Note On to the renderer's MIDI channel (the keybed link, the firmware's
// keybed task and rpmsg; virtual and wall), on to the renderer's MIDI thread
// writing the engine's Note On (the bus, the MIDI thread's wake-up, the
// engines; wall), and on to the Note On read from USB (the bus, the
// firmware's next step, its USB MIDI; virtual from the hand-over, and wall);
// the stage with the largest median share and the p99 against the keybed's
// scan period are printed.
// BM_SustainedNotes/<engines>: 2,000 short notes in batches of 1, 2, 4 ...
// 32 notes a job of the firmware's thread (a millisecond or more of its
// time apart); the Note Ons heard of each run, and the rate of the last run
// at which all arrived, in virtual time and in wall time; in the run that
// lost notes, the words the keybed link lost.
//
// The stand-in's system calls keep no records here: kept, they would grow
// with every write, and allocate on the writing thread.
#include "allocation_counter.hpp"
#include "smoke_run.hpp"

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
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

extern "C" {
#include "keybed/event_word.h"
#include "main/main_fsm.h"
#include "openamp/rpmsg_virtio_sim.h"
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
const int presses = vq::bench::full_or_smoke(10'000, 200);
constexpr auto note_deadline = std::chrono::seconds(2);
// The keybed's scan period: the aftertouch scan period's default, 20 units
// of 20 scan-timer counts (1.0003 ms each).
constexpr double keybed_scan_period_us = 20 * 1000.3;

struct stamp {
    std::uint64_t virtual_us;
    clock_type::time_point wall;
};

// The moments of one press; the hand-over and the renderer's write are known
// only when they were seen.
struct press_stamps {
    stamp pressed;
    stamp heard;
    std::optional<stamp> handed_to_renderer;
    std::optional<clock_type::time_point> renderer_sent;
};

// A Note On among the Universal MIDI Packet words of a message, each least
// significant byte first (MIDI 1.0 or 2.0 channel voice).
bool carries_note_on(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i + 4 <= size; i += 4) {
        const std::uint32_t word = std::uint32_t{bytes[i]} | std::uint32_t{bytes[i + 1]} << 8 |
                                   std::uint32_t{bytes[i + 2]} << 16 | std::uint32_t{bytes[i + 3]} << 24;
        const std::uint32_t type = word >> 28;
        if ((type == 2 && (word & 0x00F00000U) == 0x00900000U && (word & 0x7FU) != 0) ||
            (type == 4 && (word & 0x00F00000U) == 0x00900000U)) {
            return true;
        }
    }
    return false;
}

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
    // The firmware's thread only: the receiver of the firmware's messages to
    // Linux that this one passes them on to, and the first hand-over of a
    // Note On since the last press.
    SimRpmsgLinuxReceiver passed_on = nullptr;
    void* passed_on_context = nullptr;
    std::optional<stamp> handed_to_renderer;
    // The renderer's MIDI thread (kernel id) and when it first wrote a Note
    // On since the last press (0: not yet).
    std::atomic<long> midi_thread{0};
    std::atomic<clock_type::rep> renderer_sent{0};

    bool start()
    {
        board.calls().keep_records(false);
        board.calls().on_write = [this](int fd, const void* data, size_t size) {
            const long watched = midi_thread.load(std::memory_order_relaxed);
            if (watched != 0 && ::gettid() == watched && renderer_sent.load(std::memory_order_relaxed) == 0 &&
                carries_note_on(data, size)) {
                renderer_sent.store(clock_type::now().time_since_epoch().count(), std::memory_order_relaxed);
            }
            return ::write(fd, data, size);
        };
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
        return up && testing::event_thread_caught_up(*application) && firmware().run(configure_usb) &&
               firmware().run([this] {
                   SimRpmsg_vGetLinuxReceiver(&passed_on, &passed_on_context);
                   SimRpmsg_vSetLinuxReceiver(&keyboard::to_linux, this);
                   return passed_on != nullptr;
               });
    }
    // The firmware's thread: a message to Linux, passed on unchanged.
    static void to_linux(void* context, std::uint32_t source, std::uint32_t destination, const std::uint8_t* payload,
                         std::uint32_t length)
    {
        auto& keys = *static_cast<keyboard*>(context);
        if (!keys.handed_to_renderer && carries_note_on(payload, length)) {
            keys.handed_to_renderer = stamp{Sim_uGetNowUs(), clock_type::now()};
        }
        keys.passed_on(keys.passed_on_context, source, destination, payload, length);
    }
    void stop()
    {
        firmware().run([this] { SimRpmsg_vSetLinuxReceiver(passed_on, passed_on_context); });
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

    // Presses and lets go of a key; the moments of the press, and of the
    // first Note On read after it; none when it did not come in time.
    std::optional<press_stamps> press(std::uint8_t key)
    {
        renderer_sent.store(0, std::memory_order_relaxed);
        const stamp pressed = firmware().run([this, key] {
            handed_to_renderer.reset();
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
        const auto handed = firmware().run([this, key] {
            send(KEYBED_EVENT_KEY_UP, key);
            return handed_to_renderer;
        });
        if (!heard) {
            return std::nullopt;
        }
        press_stamps stamps{pressed, *heard, handed, std::nullopt};
        if (const auto sent = renderer_sent.load(std::memory_order_relaxed); sent != 0) {
            stamps.renderer_sent = clock_type::time_point(clock_type::duration(sent));
        }
        return stamps;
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

double micros(clock_type::duration duration)
{
    return std::chrono::duration<double, std::micro>(duration).count();
}

// A stage's (or the whole road's) times: p50, p99 and max as counters.
struct times {
    std::vector<double> us;

    void add(double value) { us.push_back(value); }
    void report(benchmark::State& state, const std::string& name) const
    {
        state.counters[name + "_p50_us"] = percentile(us, 0.5);
        state.counters[name + "_p99_us"] = percentile(us, 0.99);
        state.counters[name + "_max_us"] = percentile(us, 1.0);
    }
};

void BM_KeyToUsbMidi(benchmark::State& state)
{
    keyboard& keys = *the_keyboard;
    const bool engines = state.range(0) != 0;
    for (auto _ : state) {
        keys.engines(engines);
        const long midi_thread = midi_thread_id();
        keys.midi_thread.store(midi_thread);
        vq::bench::watch_thread(midi_thread);
        times virtual_road;
        times wall_road;
        // Through the engines: the road's stages.
        times virtual_to_renderer;
        times wall_to_renderer;
        times wall_through_renderer;
        times virtual_back_to_usb;
        times wall_back_to_usb;
        int unstaged = 0;
        int lost = 0;
        keys.notes_heard = 0;
        for (int i = 0; i < presses; ++i) {
            const auto press = keys.press(static_cast<std::uint8_t>(i % k61_keys));
            if (!press) {
                ++lost;
                continue;
            }
            virtual_road.add(static_cast<double>(press->heard.virtual_us - press->pressed.virtual_us));
            wall_road.add(micros(press->heard.wall - press->pressed.wall));
            if (!engines) {
                continue;
            }
            if (!press->handed_to_renderer || !press->renderer_sent) {
                ++unstaged;
                continue;
            }
            const stamp& handed = *press->handed_to_renderer;
            virtual_to_renderer.add(static_cast<double>(handed.virtual_us - press->pressed.virtual_us));
            wall_to_renderer.add(micros(handed.wall - press->pressed.wall));
            wall_through_renderer.add(micros(*press->renderer_sent - handed.wall));
            virtual_back_to_usb.add(static_cast<double>(press->heard.virtual_us - handed.virtual_us));
            wall_back_to_usb.add(micros(press->heard.wall - *press->renderer_sent));
        }
        keys.settle();
        virtual_road.report(state, "virtual");
        wall_road.report(state, "wall");
        state.counters["lost"] = lost;
        state.counters["note_ons_per_press"] = static_cast<double>(keys.notes_heard) / presses;
        state.counters["midi_thread_allocs_per_press"] =
            static_cast<double>(vq::bench::watched_thread_allocation_count()) / presses;
        state.counters["counts_c_heap"] = vq::bench::counts_c_heap() ? 1 : 0;
        vq::bench::watch_thread(0);
        keys.midi_thread.store(0);
        const double p99 = percentile(wall_road.us, 0.99);
        std::printf("%s: key to USB MIDI p99 %.0f us (wall), %.3f of the keybed's scan period (%.0f us)\n",
                    engines ? "through the engines" : "direct", p99, p99 / keybed_scan_period_us,
                    keybed_scan_period_us);
        if (!engines) {
            continue;
        }
        virtual_to_renderer.report(state, "stage1_virtual_word_to_renderer");
        wall_to_renderer.report(state, "stage1_wall_word_to_renderer");
        wall_through_renderer.report(state, "stage2_wall_renderer_midi_thread");
        virtual_back_to_usb.report(state, "stage2and3_virtual_handed_over_to_usb");
        wall_back_to_usb.report(state, "stage3_wall_renderer_to_usb");
        state.counters["unstaged_presses"] = unstaged;
        const std::pair<const char*, double> shares[] = {
            {"word to the renderer's MIDI channel (keybed link, keybed task, rpmsg)",
             percentile(wall_to_renderer.us, 0.5)},
            {"the renderer (bus, MIDI thread wake-up, engines, write)", percentile(wall_through_renderer.us, 0.5)},
            {"back to USB (bus, the firmware's next step, USB MIDI)", percentile(wall_back_to_usb.us, 0.5)}};
        const auto largest = std::max_element(std::begin(shares), std::end(shares),
                                              [](const auto& a, const auto& b) { return a.second < b.second; });
        std::printf("through the engines: the largest share (wall p50) is %s, %.0f us of %.0f us\n",
                    largest->first, largest->second, percentile(wall_road.us, 0.5));
    }
}
BENCHMARK(BM_KeyToUsbMidi)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SustainedNotes(benchmark::State& state)
{
    keyboard& keys = *the_keyboard;
    const bool engines = state.range(0) != 0;
    const int notes = vq::bench::full_or_smoke(2000, 200);
    for (auto _ : state) {
        keys.engines(engines);
        double lossless_virtual = 0;
        double lossless_wall = 0;
        // Each job of the firmware's thread plays `batch` notes and reads USB
        // once; the firmware runs a millisecond or more between two jobs.
        for (int batch = 1; batch <= 32; batch *= 2) {
            const auto start = clock_type::now();
            const auto virtual_start = keys.firmware().run([] { return Sim_uGetNowUs(); });
            const auto words_lost_before = keys.firmware().run(SimKeybed_uGetWordsLost);
            int heard = 0;
            for (int sent = 0; sent < notes; sent += batch) {
                keys.firmware().run([&keys, &heard, sent, batch, notes] {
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
                // Lost on the keybed link (no reception running), or further on.
                state.counters["keybed_words_lost_at_batch_" + std::to_string(batch)] =
                    keys.firmware().run(SimKeybed_uGetWordsLost) - words_lost_before;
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
