#pragma once

#include "base/midi/sysex7_assembler.hpp"
#include "base/midi/universal_packet.hpp"
#include "base/midi/universal_packet_stream.hpp"
#include "board/io/abstract_io_mediator.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

// The reading half of the MIDI channel to the coprocessor: cuts Universal MIDI
// Packets out of the received bytes (a packet may straddle reads), assembles
// the SysEx7 packets of groups 0 and 1 into whole system-exclusive messages
// and hands everything to the mediator. A message longer than
// sysex7_maximum_size is dropped and logged, as the ALSA ports do. Logs as
// IntercoreMIDISource; used on the MIDI thread only.
namespace vq::odr::renderer {

class intercore_midi_source {
public:
    static constexpr std::uint32_t sysex7_maximum_size = 64 * 1024;

    explicit intercore_midi_source(std::shared_ptr<AbstractIOMediator> mediator);

    intercore_midi_source(const intercore_midi_source&) = delete;
    intercore_midi_source& operator=(const intercore_midi_source&) = delete;

    // The bytes of one read, in stream order.
    void receive(std::span<const std::uint8_t> bytes);

private:
    void handle_packet(const midi::universal_packet& packet);

    std::shared_ptr<AbstractIOMediator> mediator_;
    vq::midi_support::universal_packet_stream_assembler packets_;
    std::array<vq::midi_support::sysex7_assembler, 2> sysex7_assemblers_;
};

}  // namespace vq::odr::renderer
