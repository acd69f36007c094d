// The words on the wire are the keybed event words the coprocessor reads:
// byte 0 the type, byte 1 the key index, bytes 2-3 the value, little-endian.
#include <array>
#include <cstring>

#include "keybed_fixture.hpp"

namespace keybed {
namespace {

// Checks each word in both directions: made from its fields it must match the wire bytes, and read
// from the wire bytes it must give the fields back. For example, value 59803 is 0xE99B and travels
// as 0x9B, 0xE9.
TEST(KeybedEventWord, LayoutOfEachType)
{
    struct Case {
        uint8_t type, key;
        uint16_t value;
        std::array<uint8_t, 4> wire;
    };
    const Case cases[] = {
        {KEYBED_EVENT_KEY_DOWN, 87, 0x0181, {0x09, 0x57, 0x81, 0x01}},
        {KEYBED_EVENT_KEY_UP, 0, 0xFFFF, {0x08, 0x00, 0xFF, 0xFF}},
        {KEYBED_EVENT_KEY_PRESSURE, 3, 59803, {0x0A, 0x03, 0x9B, 0xE9}},
        {KEYBED_EVENT_HEARTBEAT, 0, 1, {0xFE, 0x00, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        const uint32_t made = KeybedEvent_uMake(c.type, c.key, c.value);
        std::array<uint8_t, 4> inMemory{};
        // Compares the raw memory, because the firmware's DMA sends words as they lie there; this
        // holds on a little-endian host.
        std::memcpy(inMemory.data(), &made, sizeof made);
        EXPECT_EQ(inMemory, c.wire) << "a word in memory has its wire order";

        const uint32_t read = KeybedEvent_uFromBytes(c.wire.data());
        EXPECT_EQ(read, made);
        EXPECT_EQ(KeybedEvent_uType(read), c.type);
        EXPECT_EQ(KeybedEvent_uKey(read), c.key);
        EXPECT_EQ(KeybedEvent_uValue(read), c.value);
    }
}

using KeybedEventWordOnTheWire = KeybedTest;

TEST_F(KeybedEventWordOnTheWire, AKeyPressReadsBackAsTheCoprocessorDecodesIt)
{
    writeRegister(REG_MODE, MODE_KEY_SCAN);
    // The first contact closes in cycle 1 and the second in cycle 4; they open in cycles 9 and 10.
    // At 11 timer counts a cycle that gives 3 x 11 = 33 down and 1 x 11 = 11 up.
    KbSim_vPlanKey(60, 1, 4, 9, 10);
    runCycles(12);
    const auto bytes = sentBytes();
    ASSERT_EQ(bytes.size(), 8u);
    const uint32_t down = KeybedEvent_uFromBytes(bytes.data());
    const uint32_t up = KeybedEvent_uFromBytes(bytes.data() + 4);
    // Literal type codes, so a changed constant makes this fail.
    EXPECT_EQ(KeybedEvent_uType(down), 0x09);
    EXPECT_EQ(KeybedEvent_uKey(down), 60);
    EXPECT_EQ(KeybedEvent_uValue(down), 33);
    EXPECT_EQ(KeybedEvent_uType(up), 0x08);
    EXPECT_EQ(KeybedEvent_uKey(up), 60);
    EXPECT_EQ(KeybedEvent_uValue(up), 11);
}

}  // namespace
}  // namespace keybed
