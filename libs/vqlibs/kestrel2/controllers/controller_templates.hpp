#pragma once

#include "kestrel2/display/lcd_display.hpp"
#include "kestrel2/framework/controller.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

// The building blocks of the model controllers: the proxy of one hardware
// model that turns its LED state and display settings into messages for the
// hardware service.
namespace VQ::Kestrel2::Interfaces {

// Sends the first `count` LED state bytes as one 'lu' message, built in a
// stack buffer.
template <std::size_t Count>
void sendLEDUpdate(Kestrel2::Controller& controller, const std::uint8_t* state)
{
    std::array<std::uint32_t, (Count + 20 + 3) / 4> buffer{};
    Message message(buffer.data(), std::uint32_t(buffer.size() * 4));
    message.setWord(0, std::uint32_t(Count + 8));
    message.setWord(1, 16);
    message.setWord(2, 0);
    message.setWord(3, Message::kLEDUpdate);
    message.setWord(4, std::uint32_t(Count));
    std::copy(state, state + Count, message.bytes() + 20);
    controller.sendMessage(message);
}

// Adds `flush`: the whole LED state of N bytes as an 'lu' message, when it is
// dirty or forced and the service lets this client output. While it may not,
// the dirty flag stays set so that the first flush after the grant sends it.
template <class Base, std::size_t N>
class LEDsImplClient : public Base {
public:
    using Base::Base;

    void flush(bool force) override
    {
        if (!this->isConnected() || (!this->active() && !this->secondOutput()))
            return;
        if (!this->takeDirty() && !force)
            return;
        sendLEDUpdate<N>(*this, this->m_state.data());
    }
};

// The display settings of a controller reached through the service: each
// one message, sent whether or not the client may output.
namespace DisplaySettings {
// A get: true with word 5 of the answer in `answer`.
bool ask(Kestrel2::Controller& controller, std::uint32_t tag, std::uint32_t display, std::uint32_t& answer);
// A set of word 5 = `value`: the send's result.
bool tell(Kestrel2::Controller& controller, std::uint32_t tag, std::uint32_t display, std::uint32_t value);
}  // namespace DisplaySettings

// Adds the display interface: one display and its six settings. The member
// gives the data format and the picture transfer.
template <class Base>
class LCDDisplayImplClient : public Base, public LCDDisplay {
public:
    using Base::Base;

    std::uint32_t getNumDisplays() override { return 1; }
    float getContrast(std::uint32_t display) override
    {
        std::uint32_t bits = 0;
        if (!DisplaySettings::ask(*this, Message::kGetContrast, display, bits))
            return 0.5f;
        return std::bit_cast<float>(bits);
    }
    bool setContrast(std::uint32_t display, float value) override
    {
        return DisplaySettings::tell(*this, Message::kSetContrast, display, std::bit_cast<std::uint32_t>(value));
    }
    std::uint32_t getBacklight(std::uint32_t display) override
    {
        std::uint32_t value = 0;
        return DisplaySettings::ask(*this, Message::kGetBacklight, display, value) ? value : 0;
    }
    bool setBacklight(std::uint32_t display, std::uint32_t value) override
    {
        return DisplaySettings::tell(*this, Message::kSetBacklight, display, value);
    }
    bool isInverted(std::uint32_t display) override
    {
        std::uint32_t value = 0;
        return DisplaySettings::ask(*this, Message::kGetInverted, display, value) && value == Message::kTrue;
    }
    bool setInverted(std::uint32_t display, bool value) override
    {
        return DisplaySettings::tell(*this, Message::kSetInverted, display, value ? Message::kTrue : 0);
    }
};

}  // namespace VQ::Kestrel2::Interfaces
