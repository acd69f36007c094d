#pragma once

#include "base/midi/abstract_midi_sender.hpp"
#include "base/midi/sysex7.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace vq::generic_daw {

// A generic DAW command number; the values sent with each are the DAW state
// converter's.
enum class controller_command_id : std::uint8_t {
    hello = 1,
    shift = 4,
    parameters_page = 5,
    echo = 8,
    play = 16,
    restart = 17,
    record = 18,
    count_in = 19,
    stop = 20,
    command_21 = 21,
    loop = 22,
    metronome = 23,
    tempo_button = 24,
    undo = 32,
    redo = 33,
    quantize = 34,
    automation = 35,
    track_navigation = 48,
    page_navigation = 49,
    clip_navigation = 50,
    encoder_steps = 52,
    loop_encoder_steps = 53,
    preset_navigation = 54,
    command_66 = 66,
    track_mute = 67,
    track_solo = 68,
    encoder_push = 96,
    shift_encoder_push = 97,
    command_98 = 98,
    command_99 = 99,
    encoder_delta = 100,
    delta_101 = 101,
    selected_track_mute = 102,
    selected_track_solo = 103,
};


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
