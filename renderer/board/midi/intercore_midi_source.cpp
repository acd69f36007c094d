/*
 * Sorts the packets cut from the byte stream into two routes to the mediator. SysEx7 data goes
 * through the assembler of its group, whose callback delivers the finished message; other packets
 * are passed on at once. Partial packets and partial messages stay in the members between calls,
 * so reads must arrive in stream order.
 */
#include "board/midi/intercore_midi_source.hpp"

#include <spdlog/spdlog.h>

#include <utility>

namespace vq::odr::renderer {
namespace {

using vq::midi_support::sysex7_assembler;

// Status nibble and byte count of a packet that carries SysEx7 data.
bool is_sysex7_data_packet(const midi::universal_packet& packet)
{
    const std::uint8_t status = packet.status() >> 4;
    const std::uint8_t count = packet.status() & 0x0F;
    // Type 3 packets outside these bounds bypass the assemblers and reach the mediator unchanged.
    return packet.message_type() == midi::message_type_sysex7 && status <= 3 && count <= 6;
}

}  // namespace

// The callbacks capture this and reach mediator_ through it, so the object must stay where it was
// built.
intercore_midi_source::intercore_midi_source(std::shared_ptr<AbstractIOMediator> mediator)
    : mediator_(std::move(mediator)),
      sysex7_assemblers_{
          sysex7_assembler(sysex7_maximum_size,
                           [this](midi::sysex7 message) { mediator_->handleIntercoreSysex7(0, std::move(message)); }),
          sysex7_assembler(sysex7_maximum_size,
                           [this](midi::sysex7 message) { mediator_->handleIntercoreSysex7(1, std::move(message)); })}
{
}

void intercore_midi_source::receive(std::span<const std::uint8_t> bytes)
{
    packets_.feed(bytes, [this](const midi::universal_packet& packet) { handle_packet(packet); });
}

void intercore_midi_source::handle_packet(const midi::universal_packet& packet)
{
    if (!is_sysex7_data_packet(packet)) {
        mediator_->handleIntercoreUniversalPacket(packet);
        return;
    }
    const unsigned group = packet.group();
    // The group indexes the array below, so it is checked first. Each packet of such a message
    // logs its own warning.
    if (group >= sysex7_assemblers_.size()) {
        spdlog::warn("sysex received for unknown group: {}", group);
        return;
    }
    if (sysex7_assemblers_[group].feed(packet) == sysex7_assembler::outcome::too_long) {
        spdlog::warn("IntercoreMIDISource: sysex of group {} longer than {} bytes dropped", group,
                     sysex7_maximum_size);
    }
}

}  // namespace vq::odr::renderer
