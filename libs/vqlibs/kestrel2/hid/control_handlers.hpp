#pragma once

#include "kestrel2/hid/control_handler.hpp"

#include <cstdint>
#include <utility>

// The handlers of buttons, encoders, endless potentiometers, jog wheels and
// touch strips. Multi-byte values in reports are little-endian.
namespace VQ::Kestrel2 {

// One bit per button from the offset on, least significant bit first; a set
// bit is pressed. Released is a real state: after construction or reset every
// pressed button sends a press with the next report.
class ButtonHandler : public ControlHandlerWithState<bool> {
public:
    ButtonHandler(std::size_t count, Callback callback, std::uint32_t firstId);
    void process(const std::uint8_t* payload, std::size_t length, unsigned offset) override;
};

// 4-bit positions, two encoders a byte (even encoders in the low nibble).
// A change is sent as the step count wrapped into -7..8.
class EncoderHandler : public ControlHandlerWithState<int> {
public:
    static constexpr int kUnset = -999;
    EncoderHandler(std::size_t count, Callback callback, std::uint32_t firstId);
    void process(const std::uint8_t* payload, std::size_t length, unsigned offset) override;
};

// Endless rotary potentiometers: 16-bit positions, 1000 to a turn; a change is
// sent as the difference in turns (positions / 1000).
class ERPHandler : public ControlHandlerWithState<int> {
public:
    static constexpr int kUnset = -999;
    ERPHandler(std::size_t count, Callback callback, std::uint32_t firstId);
    void process(const std::uint8_t* payload, std::size_t length, unsigned offset) override;
};

// Jog wheels: a 4-byte record each, 10-bit position and 22-bit time; a change
// is sent as the step count wrapped at `resolution` positions a turn.
class JogwheelHandler : public ControlHandlerWithState<int> {
public:
    static constexpr int kUnset = -999;
    JogwheelHandler(std::size_t count, Callback callback, std::uint32_t firstId, int resolution,
                    std::uint8_t wheelByte);
    void process(const std::uint8_t* payload, std::size_t length, unsigned offset) override;

private:
    std::uint8_t m_wheelByte;
    int m_resolution;
};

// Touch strips: three 16-bit words each; the second and third are the stored
// pair, the first travels along in the event's `extra`.
class TouchstripHandler : public ControlHandlerWithState<std::pair<unsigned short, unsigned short>> {
public:
    TouchstripHandler(std::size_t count, Callback callback, std::uint32_t firstId);
    void process(const std::uint8_t* payload, std::size_t length, unsigned offset) override;
};

}  // namespace VQ::Kestrel2
