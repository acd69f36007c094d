/*
 * Passes outgoing MIDI on to the intercore I/O through thin adapters. The queue consumer and the
 * MIDI thread's sender each hold an abstract sender, so both can feed the same link. The latter
 * does more: after writing the original it either writes and counts a copy for the DIN group or
 * hands the original to the monitor, depending on a flag it reads anew on each call.
 */
#include "app/io/coprocessor_midi.hpp"

#include "board/intercore/stm_intercore_io.hpp"

#include <utility>

namespace vq::odr::renderer {

void coprocessor_midi_link::send_universal_packet(const midi::universal_packet& packet)
{
    intercoreIO_.send_universal_packet(packet);
}

void coprocessor_midi_link::send_universal_packets(std::span<const midi::universal_packet> packets)
{
    intercoreIO_.send_universal_packets(packets);
}

// A named rvalue reference is an lvalue, so this makes the same call as the const overload.
void coprocessor_midi_link::send_sysex7(std::uint8_t group, midi::sysex7&& message)
{
    intercoreIO_.send_sysex7(group, message);
}

void coprocessor_midi_link::send_sysex7(std::uint8_t group, const midi::sysex7& message)
{
    intercoreIO_.send_sysex7(group, message);
}

void midi_output_queue_consumer::handle_universal_packet(const midi::universal_packet& packet)
{
    link_.send_universal_packet(packet);
}

void midi_output_queue_consumer::handle_sysex7(std::uint8_t group, midi::sysex7&& message)
{
    // Without std::move the const overload of the link would be chosen.
    link_.send_sysex7(group, std::move(message));
}

void midi_output_queue_consumer::handle_universal_packets(std::span<const midi::universal_packet> packets)
{
    link_.send_universal_packets(packets);
}

midi_thread_midi_sender::midi_thread_midi_sender(vq::midi_support::abstract_midi_sender& link,
                                                 din_midi_overload_monitor& dinMonitor,
                                                 const std::atomic_flag& dinMirror)
    : link_(link), dinMonitor_(dinMonitor), dinMirror_(dinMirror)
{
}

void midi_thread_midi_sender::send_universal_packet(const midi::universal_packet& packet)
{
    link_.send_universal_packet(packet);
    // mirror counts the copy itself, so a packet is counted in one branch or the other, not in
    // both.
    if (mirrored()) {
        mirror(packet);
    } else {
        dinMonitor_.count_packet(packet);
    }
}

void midi_thread_midi_sender::send_universal_packets(std::span<const midi::universal_packet> packets)
{
    link_.send_universal_packets(packets);
    // Tested once for the batch, so a flag change midway does not split it. With the mirror on,
    // three channel packets make one batch write followed by three single copies.
    if (mirrored()) {
        for (const auto& packet : packets) {
            mirror(packet);
        }
    } else {
        dinMonitor_.count_packets(packets);
    }
}

void midi_thread_midi_sender::send_sysex7(std::uint8_t group, midi::sysex7&& message)
{
    link_.send_sysex7(group, std::move(message));
}

void midi_thread_midi_sender::send_sysex7(std::uint8_t group, const midi::sysex7& message)
{
    link_.send_sysex7(group, message);
}

void midi_thread_midi_sender::mirror(const midi::universal_packet& packet)
{
    // Utility and stream messages address no group (the endpoint's answers
    // to the host among them): moved to a group they would become other
    // messages, and they have no DIN form.
    if (const std::uint8_t type = packet.message_type(); type == 0x0 || type == 0xF) {
        return;
    }
    // A packet on group 0 leaves as it came and again on group 3.
    const midi::universal_packet copy = midi::with_group(packet, din_group);
    link_.send_universal_packet(copy);
    dinMonitor_.count_packet(copy);
}

}  // namespace vq::odr::renderer
