#pragma once

#include "base/midi/abstract_midi_sender.hpp"
#include "base/midi/universal_packet.hpp"
#include "settings/daw_control/mcu_state_model.hpp"

#include <cstdint>
#include <functional>
#include <memory>

// The Mackie Control wire format: the transport buttons and the joycoder go
// to the DAW as MIDI 1.0 note-ons and the jog control change on channel 1 of
// one UMP group, and the DAW's note-ons on channel 1 set the four transport
// lights. Event thread.
namespace vq::odr::renderer {

// Calls the sender's send_universal_packet.
std::function<void(const midi::universal_packet&)> make_midi_sender(
    std::shared_ptr<vq::midi_support::abstract_midi_sender> sender);

class mcu_communicator {
public:
    using send_function = std::function<void(const midi::universal_packet&)>;

    // The directions of send_cursor.
    enum class cursor : std::uint8_t { up = 0, down = 1, left = 2, right = 3 };

    // An empty `send` drops every message; the group's low four bits go into
    // every packet. All lights start off.
    mcu_communicator(send_function send, std::uint8_t group);

    // A press sends velocity 0x7F, a release a note-on with velocity 0.
    void send_play(bool pressed);
    void send_stop(bool pressed);
    void send_record(bool pressed);
    void send_cycle(bool pressed);
    void send_cursor(cursor direction, bool pressed);
    // The sign in bit 6 and the magnitude, at most 63 steps, in the six bits
    // below: a faster turn counts as 63 steps rather than wrapping around.
    void send_jog(std::int32_t steps);

    // Only note-ons on channel 1 of the four transport notes change a light;
    // true when one of them changed.
    bool process_midi(const midi::universal_packet& packet);

    std::shared_ptr<const mcu_state_model> lights() const { return lights_; }

private:
    void send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) const;
    void send_note(std::uint8_t note, bool pressed) const;

    send_function send_;
    std::uint8_t group_;
    std::shared_ptr<mcu_state_model> lights_ = std::make_shared<mcu_state_model>();
};

}  // namespace vq::odr::renderer
