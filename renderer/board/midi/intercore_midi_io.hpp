#pragma once

#include "base/midi/sysex7.hpp"
#include "base/midi/universal_packet.hpp"
#include "board/io/abstract_io_mediator.hpp"
#include "board/midi/intercore_midi_source.hpp"
#include "board/rpmsg/read_failure_pacer.hpp"
#include "board/rpmsg/rpmsg_endpoint.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/system/error_code.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

// The MIDI channel to the coprocessor ("virtio0.rpmsg-vq-midi.-1.1028"): a
// plain stream of Universal MIDI Packets in both directions, each word least
// significant byte first, with no framing; packets may straddle rpmsg
// messages. Incoming packets go to the mediator; the SysEx7 packets of groups
// 0 and 1 are first assembled into whole messages (intercore_midi_source).
//
// Bound to the MIDI thread's loop: reads, the mediator's MIDI input and the
// sends all run there. The reading half logs as IntercoreMIDISource.
namespace vq::odr::renderer {

class intercore_midi_io {
public:
    static constexpr const char* channel_name = "virtio0.rpmsg-vq-midi.-1.1028";
    static constexpr const char* endpoint_name = "vq_midi";
    static constexpr std::size_t receive_buffer_size = 496;
    // Outgoing batches up to this size are built on the stack.
    static constexpr std::size_t packet_batch_stack_size = 80;
    // Outgoing system-exclusive messages up to this size are built on the stack.
    static constexpr std::size_t sysex7_stack_size = 128 * 1024;

    intercore_midi_io(boost::asio::io_context& midi_loop, std::shared_ptr<AbstractIOMediator> mediator);

    intercore_midi_io(const intercore_midi_io&) = delete;
    intercore_midi_io& operator=(const intercore_midi_io&) = delete;

    // Creates the endpoint (blocking while it waits for the devices) and
    // queues the first read. Called once, before the loop runs.
    void open();

    // Writes one packet.
    void send_universal_packet(const midi::universal_packet& packet);
    // Writes all packets with one write.
    void send_universal_packets(std::span<const midi::universal_packet> packets);
    // Writes the message as SysEx7 packets of `group` (0-15) with one write.
    void send_sysex7(std::uint8_t group, const midi::sysex7& message);

private:
    void start_read();
    void handle_read(const boost::system::error_code& error, std::size_t size);
    void write(std::span<const std::uint8_t> bytes);

    vq::stm32mp1::rpmsg_endpoint endpoint_;
    intercore_midi_source source_;
    std::array<std::uint8_t, receive_buffer_size> receive_buffer_{};
    vq::stm32mp1::read_failure_pacer pacer_;
};

}  // namespace vq::odr::renderer
