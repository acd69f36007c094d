#pragma once

#include "kestrel2/hid/control_handler.hpp"

#include <cstdint>
#include <utility>

namespace VQ::Kestrel2 {

// Potentiometers, faders and pedals: a 16-bit raw value each, 0 to
// resolution - 1 (larger values are clamped), sent as a float 0.0 to 1.0.
class AnalogControlHandler : public ControlHandlerWithState<unsigned> {
public:
    static constexpr unsigned kUnset = 0xFFFFFFFF;

    AnalogControlHandler(std::size_t count, unsigned resolution, DeviceEvent::Type eventType, Callback callback,
                         std::uint32_t firstId);

    void process(const std::uint8_t* payload, std::size_t length, unsigned offset) override;

    // Sends every known value, framed by the begin and end events.
    void sendCurrentValues();

private:
    float toValue(unsigned raw) const;

    unsigned m_resolution;
    const char* m_dataCategory;
    const char* m_eventCategory;
};

class PotiHandler : public AnalogControlHandler {
public:
    PotiHandler(std::size_t count, unsigned resolution, Callback callback, std::uint32_t firstId)
        : AnalogControlHandler(count, resolution, DeviceEvent::Poti, std::move(callback), firstId)
    {
    }
};

class PedalHandler : public AnalogControlHandler {
public:
    PedalHandler(std::size_t count, unsigned resolution, Callback callback, std::uint32_t firstId)
        : AnalogControlHandler(count, resolution, DeviceEvent::Pedal, std::move(callback), firstId)
    {
    }
};

}  // namespace VQ::Kestrel2
