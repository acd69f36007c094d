/*
 * The aftertouch mode of each MIDI channel applied to the keys' messages:
 * mode 0 drops polyphonic pressure, mode 2 passes everything, mode 1 folds
 * the pressures of up to ten keys into one channel-pressure value.
 */
#ifndef KEYBED_POLYAT_H
#define KEYBED_POLYAT_H

#include <stdint.h>

#include "keybed/keybed_polyat_settings.h"
#include "midi/ump.h"

#define KEYBED_POLYAT_PASS 0
#define KEYBED_POLYAT_DROP 1
#define KEYBED_POLYAT_NOT_A_KEY_MESSAGE 2

/* A type-2 UMP of a key: 0 pass (mode 1 may have rewritten it into channel
 * pressure), 1 drop, 2 another status in mode 1. */
int32_t Keybed_PolyAT_eProcessUMP(KeybedPolyATModes *psModes, Ump *psUmp);

#endif
