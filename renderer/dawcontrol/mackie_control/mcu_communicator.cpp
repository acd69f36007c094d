/*
 * Turns transport presses, cursor directions and jog turns into MIDI 1.0 packets for one send
 * callback, and turns the DAW's note-ons into a shared set of light states. The outgoing calls all
 * end in send, which builds the packet for the stored group. Incoming packets go to process_midi,
 * which alone writes the lights, so a press sent from here changes no light until the DAW answers
 * with a note-on.
 */
#include "dawcontrol/mackie_control/mcu_communicator.hpp"

#include "base/midi/universal_packet.hpp"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace vq::odr::renderer {
namespace {

constexpr std::uint8_t note_on = 0x90;
constexpr std::uint8_t control_change = 0xB0;
constexpr std::uint8_t note_cycle = 0x56;
constexpr std::uint8_t note_stop = 0x5D;
constexpr std::uint8_t note_play = 0x5E;
constexpr std::uint8_t note_record = 0x5F;
constexpr std::uint8_t note_cursor_up = 0x60;
constexpr std::uint8_t jog_control = 0x3C;
constexpr std::int64_t jog_magnitude_limit = 63;

}  // namespace

std::function<void(const midi::universal_packet&)> make_midi_sender(
    std::shared_ptr<vq::midi_support::abstract_midi_sender> sender)
{
    // The empty function returned for a null sender is what send tests for before it builds a
    // packet.
    if (!sender) {
        return {};
    }
    return [sender = std::move(sender)](const midi::universal_packet& packet) { sender->send_universal_packet(packet); };
}

mcu_communicator::mcu_communicator(send_function send, std::uint8_t group) : send_(std::move(send)), group_(group) {}

void mcu_communicator::send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) const
{
    if (!send_) {
        return;
    }
    send_(midi::midi1_channel_voice(group_, status, data1, data2));
}

void mcu_communicator::send_note(std::uint8_t note, bool pressed) const
{
    send(note_on, note, pressed ? 0x7F : 0x00);
}

void mcu_communicator::send_play(bool pressed)
{
    send_note(note_play, pressed);
}

void mcu_communicator::send_stop(bool pressed)
{
    send_note(note_stop, pressed);
}

void mcu_communicator::send_record(bool pressed)
{
    send_note(note_record, pressed);
}

void mcu_communicator::send_cycle(bool pressed)
{
    send_note(note_cycle, pressed);
}

void mcu_communicator::send_cursor(cursor direction, bool pressed)
{
    // The cursor notes run from 0x60 to 0x63 in the order of the enum. A value outside the enum is
    // cut to 3, so the note stays within that block.
    const auto offset = std::min<std::uint8_t>(static_cast<std::uint8_t>(direction), 3);
    send_note(static_cast<std::uint8_t>(note_cursor_up + offset), pressed);
}

void mcu_communicator::send_jog(std::int32_t steps)
{
    // Widened to 64 bits first, because the magnitude of INT32_MIN does not fit in 32. A turn of
    // -3 gives 0x40 | 3 = 0x43, and 1000 gives 0x3F.
    const std::int64_t magnitude = std::min(std::abs(std::int64_t{steps}), jog_magnitude_limit);
    const std::uint8_t sign = steps < 0 ? 0x40 : 0x00;
    send(control_change, jog_control, static_cast<std::uint8_t>(sign | magnitude));
}

bool mcu_communicator::process_midi(const midi::universal_packet& packet)
{
    // The status byte includes the channel, so 0x91, a note-on for channel 2, fails this
    // comparison too.
    if (packet.message_type() != midi::message_type_midi1_channel_voice || packet.status() != note_on) {
        return false;
    }
    const auto note = static_cast<std::uint8_t>(packet.words[0] >> 8);
    const bool on = (packet.words[0] & 0xFF) != 0;
    bool* light = nullptr;
    switch (note) {
    case note_cycle:
        light = &lights_->loop;
        break;
    case note_stop:
        light = &lights_->stop;
        break;
    case note_play:
        light = &lights_->play;
        break;
    case note_record:
        light = &lights_->record;
        break;
    default:
        return false;
    }
    // Stores the new state in any case and reports whether it differs from the old one, so a
    // repeated note-on returns false.
    return std::exchange(*light, on) != on;
}

}  // namespace vq::odr::renderer
