// Runs the keybed firmware on the host stand-in of its peripherals.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kb_sim.h"
#include "keybed/event_word.h"
#include "keybed_main.h"
#include "registers.h"

namespace keybed {

inline constexpr uint8_t kAddress = 0x32;

// One loop cycle as the chip runs it, with the simulated interrupts after it.
inline void runCycle()
{
    KbSim_vBeginCycle();
    Main_vCycle();
    KbSim_vEndCycle();
}

inline void runCycles(uint32_t cycles)
{
    for (uint32_t i = 0; i < cycles; ++i) {
        runCycle();
    }
}

inline void writeRegister(uint8_t reg, uint8_t value)
{
    const uint8_t bytes[] = {reg, value};
    ASSERT_GE(KbSim_iI2cWrite(kAddress, bytes, sizeof bytes), 0);
}

inline uint8_t readRegister(uint8_t reg)
{
    uint8_t value = 0;
    EXPECT_GE(KbSim_iI2cWrite(kAddress, &reg, 1), 0);
    EXPECT_EQ(KbSim_iI2cRead(kAddress, &value, 1), 0);
    return value;
}

// The words that have left on the UART, decoded from the wire bytes.
inline std::vector<uint32_t> sentWords()
{
    const uint8_t* bytes = KbSim_puUartBytes();
    const size_t count = KbSim_uUartByteCount();
    EXPECT_EQ(count % KEYBED_EVENT_WORD_BYTES, 0u);
    std::vector<uint32_t> words;
    for (size_t i = 0; i + KEYBED_EVENT_WORD_BYTES <= count; i += KEYBED_EVENT_WORD_BYTES) {
        words.push_back(KeybedEvent_uFromBytes(bytes + i));
    }
    return words;
}

inline std::vector<uint8_t> sentBytes()
{
    return {KbSim_puUartBytes(), KbSim_puUartBytes() + KbSim_uUartByteCount()};
}

inline uint32_t word(uint8_t type, uint8_t key, uint16_t value) { return KeybedEvent_uMake(type, key, value); }

// Both contacts of a key closed or opened in the same cycle.
inline void setKey(unsigned key, bool down)
{
    KbSim_vSetContact(key, KB_SIM_FIRST_CONTACT, down);
    KbSim_vSetContact(key, KB_SIM_SECOND_CONTACT, down);
}

// A controller started on a board in its power-up state.
class KeybedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KbSim_vReset();
        Main_vInit();
        ASSERT_FALSE(KbSim_bHalted());
    }
};

}  // namespace keybed
