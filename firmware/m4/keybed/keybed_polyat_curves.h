/*
 * The aftertouch value of a key from the keybed controller's pressure
 * reading, which falls as the key is pressed harder: scaled by the key's
 * compensation factor, raised to its colour's exponent (whole powers by
 * multiplication, a fractional rest interpolated between the neighbouring
 * whole powers), less the colour's threshold, times its gain.
 */
#ifndef KEYBED_POLYAT_CURVES_H
#define KEYBED_POLYAT_CURVES_H

#include <stdint.h>

/* Readings above this are no pressure. */
#define KEYBED_POLYAT_READING_TOP 59577u

/* 0 with a value 0-127, or 1 for a key beyond the model's last key. */
uint32_t Keybed_PolyAT_uGetPressure(uint32_t uPressure, uint32_t uKey, uint8_t *puValue);

#endif
