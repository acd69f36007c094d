#include "registers.h"

volatile uint8_t auRegisters[REG_COUNT];

/* Every register starts at 0 (the id too) but the firmware version. */
void RegItf_vInit(void)
{
    for (unsigned uReg = 0; uReg < REG_COUNT; uReg++) {
        auRegisters[uReg] = 0;
    }
    auRegisters[REG_FIRMWARE_VERSION] = KEYBED_FIRMWARE_VERSION;
}

void RegItf_vSetSupplyStatePrimary(uint8_t uValue) { auRegisters[REG_SUPPLY_PRIMARY] = uValue; }

void RegItf_vSetSupplyStateAux(uint8_t uValue) { auRegisters[REG_SUPPLY_AUX] = uValue; }
