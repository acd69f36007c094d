/*
 * The keybed controller's firmware on its host stand-in, driven through its
 * I2C register interface as the coprocessor drives it: the input is a list of
 * steps, each an opcode byte and its operands: a write transaction (to the
 * controller's address or, now and then, another), a read of some bytes, a bus
 * error, a key's contacts, and loop cycles. The firmware stopping and every
 * sanitizer report are findings.
 */
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include "i2c_slave.h"
#include "kb_sim.h"
#include "keybed_main.h"

enum { KEYBED_KEYS = 88 }; /* the keys the stand-in models */

typedef enum { STEP_WRITE, STEP_READ, STEP_BUS_ERROR, STEP_KEY, STEP_CYCLES, STEP_COUNT } Step;

static void vRunCycles(uint32_t uCycles) {
  for (uint32_t i = 0; i < uCycles; ++i) {
    KbSim_vBeginCycle();
    Main_vCycle();
    KbSim_vEndCycle();
  }
}

int LLVMFuzzerTestOneInput(const uint8_t *puData, size_t uSize) {
  KbSim_vReset();
  Main_vInit();
  if (KbSim_bHalted()) {
    abort();
  }
  size_t i = 0;
  while (i + 1u < uSize && !KbSim_bHalted()) {
    const uint8_t uStep = puData[i++];
    const uint8_t uOperand = puData[i++];
    switch ((Step)(uStep % STEP_COUNT)) {
      case STEP_WRITE: {
        /* The step's top bit picks another address, from the operand. */
        const uint8_t uAddress = (uStep & 0x80u) == 0u ? I2C_SLAVE_ADDRESS : (uint8_t)(uOperand >> 1);
        size_t uCount = uOperand % 4u;
        uCount = uCount < uSize - i ? uCount : uSize - i;
        (void)KbSim_iI2cWrite(uAddress, &puData[i], uCount);
        i += uCount;
        break;
      }
      case STEP_READ: {
        uint8_t auBytes[4];
        (void)KbSim_iI2cRead(I2C_SLAVE_ADDRESS, auBytes, uOperand % 5u);
        break;
      }
      case STEP_BUS_ERROR:
        KbSim_vI2cError(uOperand);
        break;
      case STEP_KEY:
        KbSim_vSetContact(uOperand % KEYBED_KEYS, (uStep & 0x80u) != 0u ? KB_SIM_SECOND_CONTACT : KB_SIM_FIRST_CONTACT,
                          (uOperand & 0x80u) != 0u);
        break;
      case STEP_CYCLES:
        vRunCycles(1u + uOperand % 32u);
        break;
      case STEP_COUNT:
        break;
    }
  }
  vRunCycles(8u);
  if (KbSim_bHalted()) {
    abort();
  }
  return 0;
}
