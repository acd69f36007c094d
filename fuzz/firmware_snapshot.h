/*
 * The whole state of the coprocessor firmware and its simulator in a fuzz
 * build (the variables firmware_state_sections.h gathers), kept and brought
 * back as often as needed: a target starts the firmware once and runs each
 * input from that start, in place of a simulated boot an input. The firmware
 * allocates nothing, so its variables are all its state.
 */
#ifndef FIRMWARE_SNAPSHOT_H
#define FIRMWARE_SNAPSHOT_H

typedef struct FirmwareSnapshot FirmwareSnapshot;

/* The current state, kept; NULL when the program has no such sections or
 * no memory for the copy. */
FirmwareSnapshot *FirmwareSnapshot_psTake(void);
/* Brings back a kept state. */
void FirmwareSnapshot_vRestore(const FirmwareSnapshot *psSnapshot);

#endif
