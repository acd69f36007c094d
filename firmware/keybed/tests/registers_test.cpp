// The register file over the simulated I2C master.
#include <array>

#include "i2c_slave.h"
#include "keybed_fixture.hpp"

namespace keybed {
namespace {

using KeybedRegisters = KeybedTest;

// Copies the register file into a std::array, which compares by value, so a single EXPECT_EQ
// covers all registers.
std::array<uint8_t, REG_COUNT> snapshot()
{
    std::array<uint8_t, REG_COUNT> registers{};
    for (unsigned reg = 0; reg < REG_COUNT; ++reg) {
        registers[reg] = auRegisters[reg];
    }
    return registers;
}

TEST_F(KeybedRegisters, IdentityAndFirmwareVersion)
{
    EXPECT_EQ(readRegister(REG_ID), 0);
    EXPECT_EQ(readRegister(REG_FIRMWARE_VERSION), 2);
}

TEST_F(KeybedRegisters, ReadWithoutPointerGivesRegisterZero)
{
    // The filler 0xAA differs from the expected 0, so a read that stores nothing is noticed.
    uint8_t value = 0xAA;
    ASSERT_EQ(KbSim_iI2cRead(kAddress, &value, 1), 0);
    EXPECT_EQ(value, 0);
}

TEST_F(KeybedRegisters, WritableRegistersStoreTheLastDataByte)
{
    for (uint8_t reg = REG_MODE; reg <= REG_AFTERTOUCH_HYSTERESIS; ++reg) {
        // The first byte sets the pointer and the other three all land in the same register, the
        // last one winning. For register r the result is 40 + r, a different value for each, so a
        // write that slipped to a neighbour would show.
        const uint8_t bytes[] = {reg, 5, 6, uint8_t(40 + reg)};
        EXPECT_EQ(KbSim_iI2cWrite(kAddress, bytes, sizeof bytes), 4) << int(reg);
        EXPECT_EQ(readRegister(reg), 40 + reg) << int(reg);
    }
    const uint8_t onThenOff[] = {REG_AFTERTOUCH_ENABLE, 1, 0};
    KbSim_iI2cWrite(kAddress, onThenOff, sizeof onThenOff);
    EXPECT_EQ(auRegisters[REG_AFTERTOUCH_ENABLE], 0);
}

TEST_F(KeybedRegisters, ReadOnlyRegistersOnlyMoveThePointer)
{
    // A non-zero marker makes this register recognisable when it is read back through the pointer
    // below.
    auRegisters[REG_TEST_RESULT] = 0x5A;
    const auto before = snapshot();
    for (uint8_t reg = REG_NONE; reg <= REG_TEST_FAILED_PIN; ++reg) {
        const uint8_t bytes[] = {reg, 0x77};
        // A result of 1 means the pointer byte alone was taken and the data byte refused, against
        // 4 of 4 for a writable register.
        EXPECT_EQ(KbSim_iI2cWrite(kAddress, bytes, sizeof bytes), 1) << "data byte taken for " << int(reg);
    }
    EXPECT_EQ(snapshot(), before);

    // The pointer now stands at the last register written; reads do not move it.
    uint8_t twice[2] = {};
    KbSim_iI2cRead(kAddress, &twice[0], 1);
    KbSim_iI2cRead(kAddress, &twice[1], 1);
    EXPECT_EQ(twice[0], auRegisters[REG_TEST_FAILED_PIN]);
    const uint8_t result = REG_TEST_RESULT;
    KbSim_iI2cWrite(kAddress, &result, 1);
    KbSim_iI2cRead(kAddress, &twice[0], 1);
    KbSim_iI2cRead(kAddress, &twice[1], 1);
    EXPECT_EQ(twice[0], 0x5A);
    EXPECT_EQ(twice[1], 0x5A);
}

TEST_F(KeybedRegisters, PastTheFileNothingIsStoredAndReadsRepeatThePreviousByte)
{
    const auto before = snapshot();
    // REG_COUNT is the first index behind the file. The pointer byte is still accepted there, but
    // the data byte is not.
    const uint8_t past[] = {REG_COUNT, 0x33};
    EXPECT_EQ(KbSim_iI2cWrite(kAddress, past, sizeof past), 1);
    EXPECT_EQ(snapshot(), before);

    uint8_t value = 0xAA;
    KbSim_iI2cRead(kAddress, &value, 1);
    EXPECT_EQ(value, 0) << "before any read";

    EXPECT_EQ(readRegister(REG_FIRMWARE_VERSION), 2);
    // The pointer moves far past the file. The next read then finds no register and sends the 2
    // left from the version read.
    const uint8_t far = 0xF0;
    KbSim_iI2cWrite(kAddress, &far, 1);
    KbSim_iI2cRead(kAddress, &value, 1);
    EXPECT_EQ(value, 2) << "the byte of the previous read";
}

TEST_F(KeybedRegisters, OtherAddressesAreNotAcknowledged)
{
    uint8_t value = 0;
    EXPECT_EQ(KbSim_iI2cRead(0x33, &value, 1), -1);
    // A read at the slave's own address must still work after the refused one.
    EXPECT_EQ(readRegister(REG_FIRMWARE_VERSION), 2);
}

TEST_F(KeybedRegisters, BusErrorsAreCountedAndTheSlaveKeepsListening)
{
    // The counters are compared as differences, so they need not start at zero.
    const auto errors = uErrorCbkCount, bus = uBERRCount, overrun = uOVRCount, ack = uAFCount, arbitration = uARLOCount;
    // Two flags in one call raise two separate counters but the callback count by one. With the
    // second call the callback count therefore grows by 2, not 3.
    KbSim_vI2cError(HAL_I2C_ERROR_BUS | HAL_I2C_ERROR_OVERRUN);
    KbSim_vI2cError(HAL_I2C_ERROR_ACK);
    EXPECT_EQ(uErrorCbkCount - errors, 2);
    EXPECT_EQ(uBERRCount - bus, 1);
    EXPECT_EQ(uOVRCount - overrun, 1);
    EXPECT_EQ(uAFCount - ack, 1);
    EXPECT_EQ(uARLOCount - arbitration, 0);
    writeRegister(REG_MODE, MODE_KEY_SCAN);
    EXPECT_EQ(readRegister(REG_MODE), MODE_KEY_SCAN);
}

}  // namespace
}  // namespace keybed
