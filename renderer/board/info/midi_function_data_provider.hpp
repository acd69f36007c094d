#pragma once

#include "board/bootenv/usb_serial.hpp"
#include "board/info/abstract_midi_function_data_provider.hpp"

#include <cstdint>

// This keyboard's identity for MIDI-CI: maker, model (from the model
// detection), Lumeros version and USB serial.
namespace vq::odr::renderer::pmx_mk3 {

// "Tamsor K49", "Tamsor K88", "Tamsor K32", and "Tamsor K61" for every other id.
std::string_view midi_model_name(std::uint16_t product_id);

class MIDIFunctionDataProvider final : public abstract_midi_function_data_provider {
public:
    // Reads the USB serial once.
    MIDIFunctionDataProvider();

    std::string_view manufacturer() const override;   // "Varquist"
    std::string_view family() const override;         // "Tamsor K MK3"
    std::string_view model() const override;          // midi_model_name of the board
    std::string_view version() const override;        // the Lumeros version, "6.6.6 dev" when unknown
    std::string_view serial_number() const override;  // 8 hexadecimal digits, "66666666" when unknown
    midi_device_identity device_identity() const override;

private:
    stm32mp1::usb_serial usb_serial_;
};

}  // namespace vq::odr::renderer::pmx_mk3
