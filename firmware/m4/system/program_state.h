#ifndef PROGRAM_STATE_H
#define PROGRAM_STATE_H

/* Puts every module of the program around the portable core into its state
 * at reset, as a fresh start of the processor would (for the simulator). */
void Program_vResetState(void);

#endif
