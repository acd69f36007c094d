#pragma once

#include "app/testing/midi_stream.hpp"
#include "app/testing/waiting.hpp"
#include "base/midi/universal_packet.hpp"
#include "board/rpmsg/sim/coprocessor_simulator.hpp"

#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

// Where the renderer's MIDI thread stands: what a test reads on another
// thread (a model of the Event thread, the screen) tells nothing of what the
// MIDI thread's engines already hold.
namespace vq::odr::renderer::testing {

// Sends the host's endpoint discovery, which the MIDI thread answers itself
// in turn with everything sent before it, and waits for the answer. The
// packets that came back before it, from `from` on; empty on timeout.
inline std::optional<std::vector<midi::universal_packet>> midi_handled(
    vq::stm32mp1::sim::coprocessor_simulator& coprocessor, std::size_t from,
    std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    constexpr std::uint32_t endpoint_info = 0xF0010101;
    if (!coprocessor.send_midi(midi_stream({{{0xF0000101, 0x01, 0, 0}}}))) {
        return std::nullopt;
    }
    std::optional<std::vector<midi::universal_packet>> before;
    process_events_until(
        [&] {
            const auto packets = coprocessor.midi_packets();
            for (std::size_t index = from; index < packets.size(); ++index) {
                if (packets[index].words[0] == endpoint_info) {
                    before.emplace(packets.begin() + static_cast<std::ptrdiff_t>(from),
                                   packets.begin() + static_cast<std::ptrdiff_t>(index));
                    return true;
                }
            }
            return false;
        },
        timeout);
    return before;
}

}  // namespace vq::odr::renderer::testing
