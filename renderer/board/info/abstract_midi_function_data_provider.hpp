#pragma once

#include <cstdint>
#include <string_view>

// What the MIDI-CI functions of the on-device MIDI engine answer about this
// device (Device Info property, identity reply).
namespace vq::odr::renderer {

struct midi_device_identity {
    // System-exclusive manufacturer id: three id bytes, the first one most
    // significant (a three-byte id, so the top byte is 0).
    std::uint32_t manufacturer_id = 0;
    std::uint16_t family_id = 0;
    std::uint16_t model_id = 0;
    std::uint32_t version_id = 0;
};

// The texts are views into storage that outlives the call; callers copy what
// they keep. All operations may be called from any thread.
class abstract_midi_function_data_provider {
public:
    virtual ~abstract_midi_function_data_provider() = default;

    virtual std::string_view manufacturer() const = 0;
    virtual std::string_view family() const = 0;
    virtual std::string_view model() const = 0;
    virtual std::string_view version() const = 0;
    virtual std::string_view serial_number() const = 0;
    virtual midi_device_identity device_identity() const = 0;
};

}  // namespace vq::odr::renderer
