/*
 * The K32's three slider bars of 13 LEDs (layer 2): touch strip 51-63,
 * pitch 164-176, modulation 177-189. The LED of the last touched position
 * shows the template's tip colour, those below it the tail colour, those
 * above are off; a lifted finger (position 0) keeps the bar.
 */
#ifndef K32_SLIDER_BARS_H
#define K32_SLIDER_BARS_H

#include <stdint.h>

typedef enum { K32_BAR_TOUCHSTRIP, K32_BAR_PITCH, K32_BAR_MODULATION, K32_BAR_COUNT } K32Bar;

#define K32_BAR_LEDS 13u

uint32_t K32_Bar_uFirstLED(K32Bar eBar);
uint32_t K32_Bar_uGetIndexLEDActive(K32Bar eBar);
/* The bar at its first LED, drawn. */
void K32_Bar_vInit(K32Bar eBar);
/* The bar at its active LED, in the current colours. */
void K32_Bar_vRefresh(K32Bar eBar);
/* Moves the bar to uActive (a position's LED) and redraws it when that
 * changed. */
void K32_Bar_vMoveTo(K32Bar eBar, uint32_t uActive);

/* The template module's LED set-up and refresh. */
void K32_Touchstrip_vInitLEDs(void);
void K32_Touchstrip_vRefreshLEDs(void);
void K32_Pitch_Mod_vInitLEDs(void);
void K32_Pitch_Mod_vRefreshLEDs(void);

#endif
