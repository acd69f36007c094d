#ifndef CORE_STATE_H
#define CORE_STATE_H

/* Puts every module of the portable core into its state at reset, as a
 * fresh start of the processor would (for the simulator and test runners). */
void Core_vResetState(void);

#endif
