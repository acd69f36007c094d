// Start-up: register start values, pin set-up, and the halt on a failed
// peripheral initialisation.
#include "keybed_fixture.hpp"
#include "pins.hpp"

namespace keybed {
namespace {

using KeybedStartUp = KeybedTest;

TEST_F(KeybedStartUp, RegistersAndPinsTakeTheirStartValues)
{
    // The one non-zero start value, at index 2, is the firmware version.
    const uint8_t expected[REG_COUNT] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (unsigned reg = 0; reg < REG_COUNT; ++reg) {
        EXPECT_EQ(auRegisters[reg], expected[reg]) << reg;
    }
    expectStartUpPins();
    EXPECT_EQ(KbSim_eGpioMode(HAL_PORT_B, 15), KB_SIM_INPUT) << "CC pins";
    EXPECT_EQ(KbSim_eGpioMode(HAL_PORT_D, 2), KB_SIM_INPUT) << "CC pins";
    EXPECT_TRUE(KbSim_bIrqEnabled());
}

// Uses the plain gtest base because the test must plant the failure itself before Main_vInit runs.
class KeybedFailedInitialisation : public ::testing::TestWithParam<KbSim_ePeripheral> {};

TEST_P(KeybedFailedInitialisation, HaltsWithInterruptsDisabledAndServesNothing)
{
    // The order matters: a clean simulator first, then the failure, then the start-up that runs
    // into it.
    KbSim_vReset();
    KbSim_vFailInit(GetParam());
    Main_vInit();
    EXPECT_TRUE(KbSim_bHalted());
    EXPECT_FALSE(KbSim_bIrqEnabled());
    uint8_t value = 0;
    EXPECT_EQ(KbSim_iI2cRead(kAddress, &value, 1), -1) << "the I2C slave never listens";
    // With no source connected a single tick would already change the register to
    // SUPPLY_NO_SOURCE, so a 0 after 100 ticks shows that none was handled.
    KbSim_vSupplyTicks(100);
    EXPECT_EQ(auRegisters[REG_SUPPLY_PRIMARY], 0) << "the supply tick never runs";
}

INSTANTIATE_TEST_SUITE_P(Keybed, KeybedFailedInitialisation,
                         ::testing::Values(KB_SIM_CORE, KB_SIM_CLOCK, KB_SIM_DMA, KB_SIM_UCPD, KB_SIM_ADC, KB_SIM_I2C,
                                           KB_SIM_UART, KB_SIM_LPTIM, KB_SIM_SCAN_TIMER));

}  // namespace
}  // namespace keybed
