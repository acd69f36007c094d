/*
 * Looks for lines that are pulled low together, spreading the work over many loop cycles.
 * REG_TEST_STATE holds the phase and psPinUnderTest the progress between calls: one call makes the
 * lines inputs, and each of the next 38 drives one line low and reads the others. Failures go to
 * the register file for the coprocessor, and the completion callback given to KeybedTest_vInit
 * restores the pins.
 */
#include "keybed_test.h"

#include "registers.h"

#define PIN(ePort, uPin, ePull, uId) {(ePort), HAL_PIN(uPin), (ePull), (uId)}

/* The order is the test order, and also the order in which faulty pins overwrite each other in
   REG_TEST_FAILED_PIN. */
const KeybedTest_Pin_t asGPIOPinsTest[KEYBED_TEST_PINS] = {
    /* drive lines of the key scan */
    PIN(HAL_PORT_B, 14, HAL_PULL_UP, 0x42),
    PIN(HAL_PORT_B, 13, HAL_PULL_UP, 0x44),
    PIN(HAL_PORT_B, 12, HAL_PULL_UP, 0x46),
    PIN(HAL_PORT_B, 11, HAL_PULL_UP, 0x48),
    PIN(HAL_PORT_B, 10, HAL_PULL_UP, 0x4A),
    PIN(HAL_PORT_B, 9, HAL_PULL_UP, 0x4C),
    PIN(HAL_PORT_A, 15, HAL_PULL_UP, 0x4E),
    PIN(HAL_PORT_A, 12, HAL_PULL_UP, 0x50),
    PIN(HAL_PORT_A, 11, HAL_PULL_UP, 0x52),
    PIN(HAL_PORT_F, 0, HAL_PULL_UP, 0x54),
    PIN(HAL_PORT_D, 5, HAL_PULL_UP, 0x81),
    PIN(HAL_PORT_D, 4, HAL_PULL_UP, 0x82),
    PIN(HAL_PORT_D, 6, HAL_PULL_UP, 0x83),
    PIN(HAL_PORT_F, 1, HAL_PULL_UP, 0x84),
    PIN(HAL_PORT_C, 15, HAL_PULL_UP, 0x86),
    PIN(HAL_PORT_C, 14, HAL_PULL_UP, 0x88),
    PIN(HAL_PORT_C, 13, HAL_PULL_UP, 0x8A),
    PIN(HAL_PORT_C, 12, HAL_PULL_UP, 0x8C),
    PIN(HAL_PORT_C, 11, HAL_PULL_UP, 0x8E),
    PIN(HAL_PORT_C, 10, HAL_PULL_UP, 0x90),
    PIN(HAL_PORT_C, 9, HAL_PULL_UP, 0x92),
    PIN(HAL_PORT_C, 8, HAL_PULL_UP, 0x94),
    /* sense lines of the key scan */
    PIN(HAL_PORT_C, 7, HAL_PULL_NONE, 0xC5),
    PIN(HAL_PORT_C, 6, HAL_PULL_NONE, 0xC7),
    PIN(HAL_PORT_C, 5, HAL_PULL_NONE, 0xC9),
    PIN(HAL_PORT_C, 4, HAL_PULL_NONE, 0xCB),
    PIN(HAL_PORT_C, 3, HAL_PULL_NONE, 0xCD),
    PIN(HAL_PORT_C, 2, HAL_PULL_NONE, 0xCF),
    PIN(HAL_PORT_C, 1, HAL_PULL_NONE, 0xD1),
    PIN(HAL_PORT_C, 0, HAL_PULL_NONE, 0xD3),
    /* pressure inputs */
    PIN(HAL_PORT_A, 7, HAL_PULL_NONE, 0x21),
    PIN(HAL_PORT_A, 6, HAL_PULL_NONE, 0x22),
    PIN(HAL_PORT_A, 5, HAL_PULL_NONE, 0x23),
    PIN(HAL_PORT_A, 4, HAL_PULL_NONE, 0x24),
    PIN(HAL_PORT_A, 3, HAL_PULL_NONE, 0x25),
    PIN(HAL_PORT_A, 2, HAL_PULL_NONE, 0x26),
    PIN(HAL_PORT_A, 1, HAL_PULL_NONE, 0x27),
    PIN(HAL_PORT_A, 0, HAL_PULL_NONE, 0x28),
};

static const KeybedTest_Pin_t *const psEndPinsTest = asGPIOPinsTest + KEYBED_TEST_PINS;

const KeybedTest_Pin_t *psPinUnderTest = asGPIOPinsTest;
KeybedTest_pfnComplete pvCallbackTestCompleteLocal;
uint32_t uCounterTestFail;

void KeybedTest_vInit(KeybedTest_pfnComplete pfnComplete)
{
    pvCallbackTestCompleteLocal = pfnComplete;
    psPinUnderTest = asGPIOPinsTest;
    uCounterTestFail = 0;
}

/* Gives the line back the pull from its table entry, so that it can read high while another one is
   tested. */
static void vMakeInput(const KeybedTest_Pin_t *psPin)
{
    Hal_vGpioConfigInput(psPin->ePort, psPin->uPin, (Hal_ePull)psPin->uPull);
}

/* Drives the line low and checks that every other line still reads high. */
static void vTestLine(const KeybedTest_Pin_t *psLine)
{
    /* The level is set low before the pin becomes an output, so the line goes straight to low. */
    Hal_vGpioReset(psLine->ePort, psLine->uPin);
    Hal_vGpioConfigOutput(psLine->ePort, psLine->uPin);
    Hal_vWaitFullTick();

    for (const KeybedTest_Pin_t *psPin = asGPIOPinsTest; psPin < psEndPinsTest; psPin++) {
        if (psPin != psLine && (Hal_uGpioRead(psPin->ePort) & psPin->uPin) == 0u) {
            /* The loop goes on after a failure, so the register keeps the last faulty pin. If only
               PB14 and PB13 are joined, driving PB14 reports 0x44 and driving PB13 then reports
               0x42: the counter ends at 2 and the register at 0x42. Success is never written; the
               result just stays 0. */
            uCounterTestFail++;
            auRegisters[REG_TEST_FAILED_PIN] = (uint8_t)psPin->uId;
            auRegisters[REG_TEST_RESULT] = KEYBED_TEST_FAILURE;
        }
    }
    /* Released before the next line is tested, as a line still driven low would count as a failure
       there. */
    vMakeInput(psLine);
}

void KeybedTest_vService(void)
{
    switch (auRegisters[REG_TEST_STATE]) {
    case KEYBED_TEST_NOT_STARTED:
        /* The key scan's drive lines are outputs until now; left so, they would hold their level
           against the line under test. */
        for (const KeybedTest_Pin_t *psPin = asGPIOPinsTest; psPin < psEndPinsTest; psPin++) {
            vMakeInput(psPin);
        }
        psPinUnderTest = asGPIOPinsTest;
        auRegisters[REG_TEST_STATE] = KEYBED_TEST_RUNNING;
        break;
    case KEYBED_TEST_RUNNING:
        vTestLine(psPinUnderTest);
        if (++psPinUnderTest == psEndPinsTest) {
            /* The pins are restored before the state says finished, so a coprocessor that sees 2
               finds them back in their start-up set-up. */
            pvCallbackTestCompleteLocal();
            auRegisters[REG_TEST_STATE] = KEYBED_TEST_FINISHED;
        }
        break;
    default:
        break;
    }
}
