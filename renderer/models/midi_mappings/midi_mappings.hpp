/*
 * Defines the vocabulary that MIDI templates are built from, as plain values without logic. An
 * assignment and a behaviour together form a mapping, and pedal configurations add options to one
 * or two mappings. Which variant a mapping uses limits what its control can send. The order of the
 * alternatives is part of the contract: the defaults code switches on those indexes, so reordering
 * or inserting one changes the meaning of existing kind numbers. Memberwise equality throughout
 * lets whole templates be compared.
 */
#pragma once

#include <cstdint>
#include <variant>

// What a control of a MIDI template sends (its assignment) and how its
// movement becomes values (its behaviour). Each is a variant; the index of an
// alternative is its kind, as the editor and the coprocessor reports count it.
// MIDI channels count from 0.
namespace vq::odr::midi_mappings {

// Assignment alternatives.
struct cc {
    // 0 stands for MIDI channel 1, and 15 for channel 16.
    std::uint8_t midi_channel = 0;
    std::uint8_t midi_cc_number = 0;
    friend bool operator==(const cc&, const cc&) = default;
};
struct pitch_bend {
    std::uint8_t midi_channel = 0;
    friend bool operator==(const pitch_bend&, const pitch_bend&) = default;
};
// Carries the channel only; no program number is stored with the assignment.
struct program_change {
    std::uint8_t midi_channel = 0;
    friend bool operator==(const program_change&, const program_change&) = default;
};
// Only note_assignment offers this alternative, so knobs, wheels and pedals cannot hold a note.
struct note_on {
    std::uint8_t midi_channel = 0;
    // Note 60 is middle C.
    std::uint8_t pitch = 60;
    std::uint8_t velocity = 90;
    friend bool operator==(const note_on&, const note_on&) = default;
};

// Behaviour alternatives.
struct range {
    // 16 bits wide because a pitch bend range reaches 16383, which a byte cannot hold.
    std::int16_t min = 0;
    std::int16_t max = 127;
    friend bool operator==(const range&, const range&) = default;
};
// Bytes are enough here, since a knob's assignment is a controller or a program change and never a
// pitch bend.
struct absolute {
    std::uint8_t min = 0;
    std::uint8_t max = 127;
    friend bool operator==(const absolute&, const absolute&) = default;
};
struct relative {
    // Signed, so a step can also count downwards.
    std::int8_t step = 1;
    friend bool operator==(const relative&, const relative&) = default;
};
// Same layout as relative; being a separate type gives it its own index in knob_behaviour.
struct relative_offset {
    std::int8_t step = 1;
    friend bool operator==(const relative_offset&, const relative_offset&) = default;
};
struct toggle {
    std::uint8_t off = 0;
    std::uint8_t on = 127;
    friend bool operator==(const toggle&, const toggle&) = default;
};
// Same fields as toggle; only the type, and with it the kind, tells the two apart.
struct gate {
    std::uint8_t off = 0;
    std::uint8_t on = 127;
    friend bool operator==(const gate&, const gate&) = default;
};
// A single value, with no counterpart for off.
struct trigger {
    std::uint8_t value = 127;
    friend bool operator==(const trigger&, const trigger&) = default;
};
// The defaults cover 0 to 127 in steps of 1, with wrap turned off.
struct increment {
    std::uint8_t min = 0;
    std::uint8_t max = 127;
    std::int8_t step = 1;
    bool wrap = false;
    friend bool operator==(const increment&, const increment&) = default;
};

// Wheels, touch strip and continuous pedals.
using channel_assignment = std::variant<cc, pitch_bend, program_change>;
// Knobs and the two contacts of switch pedals.
using control_change_assignment = std::variant<cc, program_change>;
// Buttons.
using note_assignment = std::variant<cc, program_change, note_on>;

using range_behaviour = std::variant<range>;
using knob_behaviour = std::variant<absolute, relative, relative_offset>;
using button_behaviour = std::variant<toggle, gate, trigger, increment>;

// Default-constructed, it holds the first alternatives: controller 0 on channel 0 with the range 0
// to 127.
struct continuous_mapping {
    channel_assignment assignment;
    range_behaviour behaviour;
    friend bool operator==(const continuous_mapping&, const continuous_mapping&) = default;
};
// Its assignment has no pitch_bend, so index 1 means a program change here but a pitch bend in
// continuous_mapping.
struct knob_mapping {
    control_change_assignment assignment;
    knob_behaviour behaviour;
    friend bool operator==(const knob_mapping&, const knob_mapping&) = default;
};
struct button_mapping {
    note_assignment assignment;
    button_behaviour behaviour;
    friend bool operator==(const button_mapping&, const button_mapping&) = default;
};
// Shares the behaviours of button_mapping but takes the knobs' assignments, so a pedal contact
// cannot send a note.
struct switch_mapping {
    control_change_assignment assignment;
    button_behaviour behaviour;
    friend bool operator==(const switch_mapping&, const switch_mapping&) = default;
};

struct pedal_continuous_options {
    bool invert = false;
    // Exists for continuous pedals only; a switch pedal has a separate mapping for each contact
    // instead.
    bool swap_tip_ring = false;
    friend bool operator==(const pedal_continuous_options&, const pedal_continuous_options&) = default;
};
struct pedal_switch_options {
    bool invert = false;
    friend bool operator==(const pedal_switch_options&, const pedal_switch_options&) = default;
};

// An expression-type pedal.
struct pedal_continuous_configuration {
    pedal_continuous_options configuration;
    continuous_mapping mapping;
    friend bool operator==(const pedal_continuous_configuration&, const pedal_continuous_configuration&) = default;
};
// A switch pedal, possibly with two contacts.
struct pedal_switch_configuration {
    pedal_switch_options configuration;
    // Tip and ring are independent: each has its own assignment and behaviour, while the options
    // above apply to the pedal as a whole.
    switch_mapping mapping_tip;
    switch_mapping mapping_ring;
    friend bool operator==(const pedal_switch_configuration&, const pedal_switch_configuration&) = default;
};

using pedal_assignment = std::variant<pedal_continuous_configuration, pedal_switch_configuration>;

}  // namespace vq::odr::midi_mappings
