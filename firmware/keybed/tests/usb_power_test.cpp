// USB-C supply supervision: decisions, registers 3 and 4, and the power
// path's source-select (PD8) and power-good (PD9) outputs.
#include "keybed_fixture.hpp"
#include "pins.hpp"
#include "usb_power.h"

namespace keybed {
namespace {

// High when the primary port has a source and the auxiliary port has none; low in the other cases
// of the table below.
constexpr Pin kSourceSelect{HAL_PORT_D, 8};
constexpr Pin kPowerGood{HAL_PORT_D, 9};
constexpr uint32_t kDecisionTicks = USB_POWER_COUNTER_MAX + 1;  // 51 ticks from the counter's other end

using KeybedSupply = KeybedTest;

TEST_F(KeybedSupply, PrimaryAt1A5AuxWithoutSource)
{
    KbSim_vSetCc(0, HAL_CC_1A5, HAL_CC_NONE);
    KbSim_vSupplyTicks(1);
    // The counter starts at its no-source end, so this decision needs no run of ticks, while a
    // source has to be seen for 51.
    EXPECT_EQ(asPorts[1].uDecision, USB_POWER_NO_SOURCE) << "no source is decided at the first tick";
    EXPECT_EQ(auRegisters[REG_SUPPLY_PRIMARY], SUPPLY_SOURCE) << "still its power-up value";
    EXPECT_EQ(auRegisters[REG_SUPPLY_AUX], SUPPLY_NO_SOURCE);
    // The undecided primary still counts as a source through its register's start value, so both
    // outputs go high before its decision.
    EXPECT_TRUE(level(kSourceSelect));
    EXPECT_TRUE(level(kPowerGood));

    // 1 + 49 = 50 ticks so far, one short of a decision; the next tick is the 51st.
    KbSim_vSupplyTicks(kDecisionTicks - 2);
    EXPECT_EQ(asPorts[0].uDecision, USB_POWER_UNDECIDED);
    KbSim_vSupplyTicks(1);
    EXPECT_EQ(asPorts[0].uDecision, USB_POWER_SOURCE);
    EXPECT_EQ(readRegister(REG_SUPPLY_PRIMARY), SUPPLY_SOURCE);
    EXPECT_EQ(readRegister(REG_SUPPLY_AUX), SUPPLY_NO_SOURCE);
    EXPECT_TRUE(level(kSourceSelect));
    EXPECT_TRUE(level(kPowerGood));
    EXPECT_TRUE(KbSim_bIrqEnabled());
}

// One row: the levels on both CC lines of both ports, then the register values and output levels
// expected once both ports have decided.
struct SupplyCase {
    const char* name;
    uint32_t primaryCc1, primaryCc2, auxCc1, auxCc2;
    uint8_t primary, aux;
    bool sourceSelect, powerGood;
};

// gtest finds this overload through the struct's namespace and prints the row's name on a failure
// instead of its raw bytes.
void PrintTo(const SupplyCase& c, std::ostream* out) { *out << c.name; }

class KeybedSupplyOutputs : public KeybedSupply, public ::testing::WithParamInterface<SupplyCase> {};

TEST_P(KeybedSupplyOutputs, FollowTheDecisions)
{
    const auto& c = GetParam();
    KbSim_vSetCc(0, c.primaryCc1, c.primaryCc2);
    KbSim_vSetCc(1, c.auxCc1, c.auxCc2);
    KbSim_vSupplyTicks(kDecisionTicks);
    EXPECT_EQ(auRegisters[REG_SUPPLY_PRIMARY], c.primary);
    EXPECT_EQ(auRegisters[REG_SUPPLY_AUX], c.aux);
    EXPECT_EQ(level(kSourceSelect), c.sourceSelect);
    EXPECT_EQ(level(kPowerGood), c.powerGood);
}

// A source on either CC line is enough. With both ports supplied the auxiliary one wins, so source
// select is low. Default current counts as no source, even on both lines of a port.
INSTANTIATE_TEST_SUITE_P(
    Keybed, KeybedSupplyOutputs,
    ::testing::Values(
        SupplyCase{"primary only", HAL_CC_1A5, HAL_CC_NONE, HAL_CC_NONE, HAL_CC_NONE, 0, 1, true, true},
        SupplyCase{"both", HAL_CC_NONE, HAL_CC_3A0, HAL_CC_1A5, HAL_CC_NONE, 0, 0, false, true},
        SupplyCase{"aux only", HAL_CC_NONE, HAL_CC_NONE, HAL_CC_NONE, HAL_CC_3A0, 1, 0, false, true},
        SupplyCase{"none", HAL_CC_NONE, HAL_CC_NONE, HAL_CC_NONE, HAL_CC_NONE, 1, 1, false, false},
        SupplyCase{"default current is none", HAL_CC_DEFAULT, HAL_CC_DEFAULT, HAL_CC_DEFAULT, HAL_CC_NONE, 1, 1, false,
                   false}));

TEST_F(KeybedSupply, WithoutAnySourcePowerGoodDropsAtTheFirstTick)
{
    KbSim_vSupplyTicks(1);
    EXPECT_EQ(auRegisters[REG_SUPPLY_PRIMARY], SUPPLY_NO_SOURCE);
    EXPECT_EQ(auRegisters[REG_SUPPLY_AUX], SUPPLY_NO_SOURCE);
    EXPECT_FALSE(level(kSourceSelect));
    EXPECT_FALSE(level(kPowerGood));
}

TEST_F(KeybedSupply, TypeCEventMakesThePortDecideAgain)
{
    KbSim_vSetCc(0, HAL_CC_3A0, HAL_CC_NONE);
    KbSim_vSupplyTicks(kDecisionTicks);
    ASSERT_EQ(asPorts[0].uDecision, USB_POWER_SOURCE);

    // The source is still there: the same decision at the next tick.
    KbSim_vRaiseTypeCEvent(0);
    // The event clears the decision but leaves the counter at its end, which is why a single tick
    // restores it while the source is present.
    EXPECT_EQ(asPorts[0].uDecision, USB_POWER_UNDECIDED);
    EXPECT_EQ(asPorts[1].uDecision, USB_POWER_NO_SOURCE) << "the other port stays decided";
    KbSim_vSupplyTicks(1);
    EXPECT_EQ(asPorts[0].uDecision, USB_POWER_SOURCE);

    // Unplugged: the counter runs down from its end, 51 ticks.
    KbSim_vSetCc(0, HAL_CC_NONE, HAL_CC_NONE);
    // The test raises no event here: ticks alone bring the change. The register holds the old
    // value for 50 ticks and changes at the 51st, so a short dropout does not switch the supply.
    KbSim_vSupplyTicks(kDecisionTicks - 1);
    EXPECT_EQ(auRegisters[REG_SUPPLY_PRIMARY], SUPPLY_SOURCE);
    KbSim_vSupplyTicks(1);
    EXPECT_EQ(auRegisters[REG_SUPPLY_PRIMARY], SUPPLY_NO_SOURCE);
    EXPECT_FALSE(level(kPowerGood));
}

TEST_F(KeybedSupply, SelfTestPinResetReturnsTheOutputsUntilTheNextDecision)
{
    KbSim_vSetCc(0, HAL_CC_1A5, HAL_CC_NONE);
    KbSim_vSupplyTicks(kDecisionTicks);
    ASSERT_TRUE(level(kSourceSelect));

    writeRegister(REG_MODE, MODE_SELF_TEST);
    // The self-test has by now put the pins back to their start-up levels, source select low and
    // power good high, although the primary port is still decided as the source.
    runCycles(1 + 38);
    EXPECT_FALSE(level(kSourceSelect));
    EXPECT_TRUE(level(kPowerGood));

    // An event on the other port is enough: its new decision writes the outputs again from the
    // state of both ports.
    KbSim_vRaiseTypeCEvent(1);
    KbSim_vSupplyTicks(1);
    EXPECT_TRUE(level(kSourceSelect));
}

}  // namespace
}  // namespace keybed
