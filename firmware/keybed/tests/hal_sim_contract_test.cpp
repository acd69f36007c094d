// The host stand-in keeps the peripheral contract that the firmware relies on.
#include <gtest/gtest.h>

#include <cstring>

#include "kb_sim.h"

namespace {

class KeybedHalStandIn : public ::testing::Test {
protected:
    void SetUp() override { KbSim_vReset(); }
};

TEST_F(KeybedHalStandIn, UartRefusesWhileBusyAndTakesTheBytesWhenTheTransmissionEnds)
{
    ASSERT_EQ(Hal_iUartInit(2000000), 0);
    KbSim_vSetUartBusyCycles(2);
    uint8_t block[4] = {1, 2, 3, 4};
    ASSERT_EQ(Hal_iUartTransmitDma(block, sizeof block), 0);
    EXPECT_TRUE(Hal_bUartTxBusy());
    EXPECT_EQ(Hal_iUartTransmitDma(block, 1), -1);

    block[3] = 9;  // the DMA still reads the block
    KbSim_vEndCycle();
    EXPECT_EQ(KbSim_uUartByteCount(), 0u);
    KbSim_vEndCycle();
    EXPECT_FALSE(Hal_bUartTxBusy());
    ASSERT_EQ(KbSim_uUartByteCount(), 4u);
    EXPECT_EQ(std::memcmp(KbSim_puUartBytes(), "\x01\x02\x03\x09", 4), 0);
}

TEST_F(KeybedHalStandIn, GpioLevelsFollowModeAndWiring)
{
    Hal_vGpioConfigOutput(HAL_PORT_B, HAL_PIN(14));
    Hal_vGpioSetReset(HAL_PORT_B, HAL_PIN(14), 0);
    Hal_vGpioConfigInput(HAL_PORT_C, HAL_PIN(3) | HAL_PIN(4), HAL_PULL_NONE);
    KbSim_vShort(HAL_PORT_B, 14, HAL_PORT_C, 3);

    EXPECT_EQ(Hal_uGpioRead(HAL_PORT_C) & 0x18u, 0x18u) << "inputs read high";
    EXPECT_EQ(Hal_uGpioRead(HAL_PORT_A) & 0xFFu, 0u) << "analog pins read 0";
    Hal_vGpioSetReset(HAL_PORT_B, HAL_PIN(5), HAL_PIN(14));  // set and reset in one write
    EXPECT_EQ(Hal_uGpioRead(HAL_PORT_C) & 0x18u, 0x10u) << "the short pulls PC3 low";
    EXPECT_EQ(KbSim_uGpioOutputLevels(HAL_PORT_B) & (HAL_PIN(5) | HAL_PIN(14)), HAL_PIN(5));

    // A closed key contact connects its group's drive line to its sense line.
    Hal_vGpioConfigOutput(HAL_PORT_B, HAL_PIN(13));  // second contacts of keys 32 to 39, low
    KbSim_vSetContact(36, KB_SIM_SECOND_CONTACT, true);
    EXPECT_EQ(Hal_uGpioRead(HAL_PORT_C) & 0x18u, 0x00u);
}

int conversions;
void countConversion(Hal_Adc*) { ++conversions; }

TEST_F(KeybedHalStandIn, AdcConvertsTheSelectedPositionOnceAtATime)
{
    ASSERT_EQ(Hal_iAdcInit(&sHalAdc1, 0x3FF), 0);
    Hal_vAdcRegisterConvCpltCallback(&sHalAdc1, countConversion);
    KbSim_vSetSensor(3, 7, 1234);
    Hal_vGpioSetReset(HAL_PORT_B, 3u << 2, 0);

    volatile uint16_t results[8] = {};
    ASSERT_EQ(Hal_iAdcStartDma(&sHalAdc1, results, 8), 0);
    EXPECT_EQ(Hal_iAdcStartDma(&sHalAdc1, results, 8), -1);
    Hal_vGpioSetReset(HAL_PORT_B, 0, 0x3Cu);  // too late: the position was taken at the start
    conversions = 0;
    KbSim_vEndCycle();
    EXPECT_EQ(conversions, 1);
    EXPECT_EQ(results[7], 1234);
    EXPECT_EQ(results[0], KB_SIM_UNLOADED);
}

}  // namespace
