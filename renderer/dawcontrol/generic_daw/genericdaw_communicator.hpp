#pragma once

#include "base/midi/abstract_midi_sender.hpp"
#include "base/midi/sysex7.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace vq::generic_daw {

// A generic DAW command number; the DAW state converter names the commands.
enum class controller_command_id : std::uint8_t {};

using command_function = std::function<void(controller_command_id, std::uint8_t value)>;
using sysex_function = std::function<void(midi::sysex7&&)>;

struct genericdaw_communicator {
    command_function send_command;
    sysex_function send_sysex;
};

// The DAW's two sending paths on one UMP group: commands as MIDI 1.0 control
// changes on channel 16 (number and value cut to 7 bits), messages as SysEx7.
// Both share the sender.
genericdaw_communicator make_genericdaw_communicator(std::uint8_t group,
                                                     std::shared_ptr<midi_support::abstract_midi_sender> sender);

}  // namespace vq::generic_daw
