/*
 * Supplies constant device data to an engine under test, so expected replies can be written as
 * literals. The text views point at string literals, which live as long as the program, so a
 * caller may keep them.
 */
#pragma once

#include "board/info/abstract_midi_function_data_provider.hpp"

namespace vq::odr::renderer::testing {

// A K61's answers to the MIDI-CI functions' questions.
class fixed_midi_function_data final : public abstract_midi_function_data_provider {
public:
    std::string_view manufacturer() const override { return "Varquist"; }
    std::string_view family() const override { return "Tamsor K MK3"; }
    std::string_view model() const override { return "Tamsor K61"; }
    std::string_view version() const override { return "1.0.0"; }
    std::string_view serial_number() const override { return "1A2B3C4D"; }
    midi_device_identity device_identity() const override { return {0x00201A, 0x2110, 61, 0x0010000}; }
};

}  // namespace vq::odr::renderer::testing
