// The keybed link's key path in the coprocessor firmware (host build, K88):
// an event word as the USART2 interrupt hands it to the keybed task, through
// the key window, the zone mapper and its velocity curve, the aftertouch
// processing and the routing hub to every destination of the keys' group
// (USB, DIN and the Linux stream), with the key LED; a USB host has
// configured the device, so that the key's USB MIDI append is included. One
// round is all 88 keys pressed at once, then all released; the firmware
// drains its queues and rings between rounds, outside the timing ("failed":
// the key events of the run whose send or LED write failed, goal 0). For instruction counts run under
// callgrind, e.g.
//   valgrind --tool=callgrind bench_m4_keybed_link --benchmark_min_time=1x
// and divide the count of the benchmark's loop by its items; 88 key-downs
// must fit one 10 ms tick of the M4 at 208.88 MHz.

#include <benchmark/benchmark.h>

#include <cstdint>

extern "C" {
#include "keybed/event_word.h"
#include "keybed/keybed.h"
#include "main/main_fsm.h"
#include "main/main_startup.h"
#include "openamp/rpmsg_virtio_sim.h"
#include "routing/routing.h"
#include "sim/sim.h"
#include "sim/sim_usb.h"
#include "usb/usbd_midi_burst.h"
}

namespace {

constexpr std::uint32_t keys = 88;

// The USB host plugs in, sets an address and selects the configuration, so
// that each key's packet is appended for USB MIDI as on the keyboard.
bool configure_usb()
{
    const SimUsbSetup address{0x00, 5, 7, 0, 0};
    const SimUsbSetup configuration{0x00, 9, 1, 0, 0};
    std::uint32_t length = 0;
    return SimUsb_eAttach(PORT_USB_SPEED_HIGH) == SIM_USB_ACK &&
           SimUsb_eControl(&address, nullptr, &length) == SIM_USB_ACK &&
           SimUsb_eControl(&configuration, nullptr, &length) == SIM_USB_ACK;
}

// 250 ms of the firmware, in which the rings and queues drain (DIN MIDI
// takes about 170 ms for a round at 31,250 baud), with the USB host reading
// the MIDI endpoint every millisecond (each read takes a whole transfer);
// then on until nothing more comes.
void drain()
{
    std::uint8_t chunk[USBD_MIDI_BURST_SIZE];
    for (int step = 0, quiet = 0; step < 250 || quiet < 10; ++step) {
        Sim_vRunUntil(Sim_uGetNowUs() + 1000);
        std::uint32_t length = 0;
        const bool read = SimUsb_eIn(0x81, chunk, sizeof chunk, &length) == SIM_USB_ACK && length != 0;
        quiet = read ? 0 : quiet + 1;
    }
}

// Linux attached with its MIDI channel open, the firmware in its main stage
// (Linux sends no remote data here: the handshake ends by its time-out) with
// its USB device configured by a host, the keys' group to every MIDI
// destination.
bool start()
{
    Sim_vPowerOn();
    Sim_vScheduleIpcc(1, MAIN_IPCC_CHANNEL_ATTACH);
    if (!Sim_bBoot()) {
        return false;
    }
    for (std::uint64_t t = 0; t < 2000000 && eStateMainFSM < MAIN_STATE_HANDSHAKE; t += 1000) {
        Sim_vRunUntil(Sim_uGetNowUs() + 1000);
    }
    // Linux opens its MIDI channel (rpmsg-vq-midi at 1028).
    const std::uint8_t open[] = {0x00, 0x00};
    if (!SimRpmsg_bLinuxSend(0x1000 + 1028, 1028, open, sizeof open)) {
        return false;
    }
    Sim_vRunUntil(Sim_uGetNowUs() + 1000);
    for (std::uint64_t t = 0; t < 15000000 && eStateMainFSM != MAIN_STATE_MAIN; t += 10000) {
        Sim_vRunUntil(Sim_uGetNowUs() + 10000);
    }
    if (eStateMainFSM != MAIN_STATE_MAIN || !configure_usb()) {
        return false;
    }
    const std::uint8_t all[ROUTING_CONTROL_GROUPS] = {
        ROUTING_DEST_MIDI_USB | ROUTING_DEST_MIDI_DIN | ROUTING_DEST_MIDI_LINUX, 8, 8, 8, 8, 8, 8, 8};
    return ROUTING_CONTROLS_eUpdateDestinations(all) == 0;
}

void all_keys_down_and_up(benchmark::State& state)
{
    if (!start()) {
        state.SkipWithError("the firmware did not start");
        return;
    }
    std::uint32_t failed = 0;  // key events of this run whose send or LED write failed
    std::uint16_t time = 90;
    for (auto _ : state) {
        for (std::uint32_t key = 0; key < keys; ++key) {
            failed += Keybed_eProcessEvent(KeybedEvent_uMake(KEYBED_EVENT_KEY_DOWN, static_cast<std::uint8_t>(key),
                                                             time)) == KEYBED_SEND_FAILED;
            time = static_cast<std::uint16_t>(time % 12000u + 37u);
        }
        for (std::uint32_t key = 0; key < keys; ++key) {
            failed += Keybed_eProcessEvent(KeybedEvent_uMake(KEYBED_EVENT_KEY_UP, static_cast<std::uint8_t>(key),
                                                             time)) == KEYBED_SEND_FAILED;
        }
        state.PauseTiming();
        drain();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * keys * 2);
    state.counters["failed"] = static_cast<double>(failed);
}
BENCHMARK(all_keys_down_and_up);

}  // namespace

BENCHMARK_MAIN();
