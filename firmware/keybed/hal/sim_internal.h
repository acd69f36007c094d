/* Shared between the files of the host stand-in. */
#ifndef KB_SIM_INTERNAL_H
#define KB_SIM_INTERNAL_H

#include <stdbool.h>

#include "kb_sim.h"

/* True once after KbSim_vFailInit for the peripheral. */
bool KbSim_bInitFails(KbSim_ePeripheral ePeripheral);

void KbSim_vResetPeripherals(void);
void KbSim_vEndCyclePeripherals(void);

#endif
