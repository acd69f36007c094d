/*
 * The touch strip's LED bar (LEDs 51-75, layer 2): the LED of the last
 * touched position in the tip colour, those below it in the tail colour,
 * those above off.
 */
#ifndef TOUCHSTRIP_LEDS_H
#define TOUCHSTRIP_LEDS_H

#include <stdint.h>

#define TOUCHSTRIP_LED_FIRST 51u
#define TOUCHSTRIP_LED_LAST 75u

/* The bar from its first LED. */
void Touchstrip_vInitLEDs(void);
/* The bar at the LED it shows, in the current colours. */
void Touchstrip_vRefreshLEDs(void);
uint32_t Touchstrip_uGetIndexLEDActive(void);
/* The bar follows the position in a snapshot (report 0x03, bytes 4-5); a
 * lifted finger (0) keeps it. */
void Touchstrip_vUpdateLEDs(const uint8_t *puSnapshot);

#endif
