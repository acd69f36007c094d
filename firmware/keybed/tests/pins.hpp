// The pin set-up every start-up leaves, checked on the stand-in's ports.
#pragma once

#include <gtest/gtest.h>

#include "kb_sim.h"

namespace keybed {

struct Pin {
    Hal_ePort port;
    unsigned pin;
};

inline const Pin kDriveLines[] = {
    {HAL_PORT_F, 0},  {HAL_PORT_A, 11}, {HAL_PORT_A, 12}, {HAL_PORT_A, 15}, {HAL_PORT_B, 9},  {HAL_PORT_B, 10},
    {HAL_PORT_B, 11}, {HAL_PORT_B, 12}, {HAL_PORT_B, 13}, {HAL_PORT_B, 14}, {HAL_PORT_C, 8},  {HAL_PORT_C, 9},
    {HAL_PORT_C, 10}, {HAL_PORT_C, 11}, {HAL_PORT_C, 12}, {HAL_PORT_C, 13}, {HAL_PORT_C, 14}, {HAL_PORT_C, 15},
    {HAL_PORT_F, 1},  {HAL_PORT_D, 4},  {HAL_PORT_D, 5},  {HAL_PORT_D, 6},
};

inline bool level(Pin p) { return (KbSim_uGpioOutputLevels(p.port) >> p.pin) & 1u; }

inline void expectOutput(Pin p, bool high)
{
    EXPECT_EQ(KbSim_eGpioMode(p.port, p.pin), KB_SIM_OUTPUT) << p.port << "/" << p.pin;
    EXPECT_EQ(level(p), high) << p.port << "/" << p.pin;
}

// Drive lines high, sense lines inputs without pull, pressure inputs analog,
// multiplexer select low, source select low, power good high.
inline void expectStartUpPins()
{
    for (const Pin& line : kDriveLines) {
        expectOutput(line, true);
    }
    for (unsigned pin = 0; pin < 8; ++pin) {
        EXPECT_EQ(KbSim_eGpioMode(HAL_PORT_C, pin), KB_SIM_INPUT) << "PC" << pin;
        EXPECT_EQ(KbSim_eGpioPull(HAL_PORT_C, pin), HAL_PULL_NONE) << "PC" << pin;
        EXPECT_EQ(KbSim_eGpioMode(HAL_PORT_A, pin), KB_SIM_ANALOG) << "PA" << pin;
    }
    for (unsigned pin = 2; pin <= 5; ++pin) {
        expectOutput({HAL_PORT_B, pin}, false);
    }
    expectOutput({HAL_PORT_D, 8}, false);
    expectOutput({HAL_PORT_D, 9}, true);
}

}  // namespace keybed
