/*
 * Binds a UMP group and a sender into two callables, so code that sends commands or SysEx needs to
 * know neither.
 */
#include "dawcontrol/generic_daw/genericdaw_communicator.hpp"

#include "base/midi/universal_packet.hpp"

namespace vq::generic_daw {

namespace {

// Status byte: high nibble 0xB is control change, low nibble 0xF is channel 16, counted from zero.
constexpr std::uint8_t control_change_channel_16 = 0xBF;

midi::universal_packet command_packet(std::uint8_t group, controller_command_id command, std::uint8_t value)
{
    return midi::midi1_channel_voice(group, control_change_channel_16, static_cast<std::uint8_t>(command), value);
}

}  // namespace

genericdaw_communicator make_genericdaw_communicator(std::uint8_t group,
                                                     std::shared_ptr<midi_support::abstract_midi_sender> sender)
{
    // Each lambda copies the shared pointer, keeping the sender alive while either function
    // exists; their order must match the struct's fields.
    return {
        [group, sender](controller_command_id command, std::uint8_t value) {
            sender->send_universal_packet(command_packet(group, command, value));
        },
        [group, sender](midi::sysex7&& message) { sender->send_sysex7(group, std::move(message)); },
    };
}

}  // namespace vq::generic_daw
