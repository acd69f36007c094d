/*
 * Per-key poly-aftertouch compensation factors, from the 91-byte item at
 * offset 416 of the persistent data: byte 0 a marker (at least 48), byte 1
 * the strength 1..8, bytes 2..89 one per keybed controller key index (4 is
 * neutral, 4..124 scale), byte 90 the value 125.
 */
#ifndef KEYBED_POLYAT_COMPENSATION_H
#define KEYBED_POLYAT_COMPENSATION_H

#include <stdint.h>

#include "config/m4_model.h"

#define KEYBED_POLYAT_ITEM_LENGTH 91u

/* Every factor 0, as at reset. */
void Keybed_PolyAT_vResetCompensation(void);
/* The factor of a key of the model (0 .. M4_KEY_COUNT - 1); 0 beyond. */
float Keybed_PolyAT_fGetCompensation(uint32_t uKey);

/* Persistent-data handlers: 0 done, 1 refused. */
int32_t Keybed_PolyAT_iGetCompensationDefault(uint8_t *puItem, uint32_t uLength);
int32_t Keybed_PolyAT_iSetCompensation(uint8_t *puItem, uint32_t uLength);

#endif
