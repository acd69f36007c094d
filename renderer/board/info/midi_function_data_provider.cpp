/*
 * Answers MIDI-CI identity questions from constants, the detected hardware and the cached system
 * version. The object itself holds only the USB serial, and the numeric version is derived from
 * the text that version() returns, so the two agree.
 */
#include "board/info/midi_function_data_provider.hpp"

#include "board/model/hardware_model.hpp"
#include "board/versions/version_files.hpp"
#include "board/versions/version_text.hpp"

namespace vq::odr::renderer::pmx_mk3 {

std::string_view midi_model_name(std::uint16_t product_id)
{
    switch (product_id) {
    case stm32mp1::product_id_k88:
        return "Tamsor K88";
    case stm32mp1::product_id_k32:
        return "Tamsor K32";
    case stm32mp1::product_id_k49:
        return "Tamsor K49";
    default:
        return "Tamsor K61";
    }
}

// The serial is settled here: a fallback taken now stays for the life of the object.
MIDIFunctionDataProvider::MIDIFunctionDataProvider() : usb_serial_(stm32mp1::get_usb_serial_string()) {}

std::string_view MIDIFunctionDataProvider::manufacturer() const
{
    return "Varquist";
}

std::string_view MIDIFunctionDataProvider::family() const
{
    return "Tamsor K MK3";
}

std::string_view MIDIFunctionDataProvider::model() const
{
    return midi_model_name(stm32mp1::hardware_version());
}

std::string_view MIDIFunctionDataProvider::version() const
{
    // Bound by reference because the returned view points into this text; a local copy would be
    // gone on return.
    const auto& version = stm32mp1::cached_lumeros_version();
    if (!version) {
        return "6.6.6 dev";
    }
    return std::string_view(version->data(), version->size());
}

std::string_view MIDIFunctionDataProvider::serial_number() const
{
    return std::string_view(usb_serial_.data(), usb_serial_.size());
}

midi_device_identity MIDIFunctionDataProvider::device_identity() const
{
    midi_device_identity identity;
    identity.version_id = stm32mp1::lumeros_version_bcd_as_uint32_t(version());
    identity.manufacturer_id = VQ_MAKER_SYSEX_MANUFACTURER_ID;
    // On a K32 the family is the product id 0x2410 and the model is the key count 32.
    identity.family_id = stm32mp1::hardware_version();
    identity.model_id = stm32mp1::number_of_keys();
    return identity;
}

}  // namespace vq::odr::renderer::pmx_mk3
