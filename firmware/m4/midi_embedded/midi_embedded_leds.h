/*
 * The template area's LEDs in template mode, all on layer 2: the template
 * buttons by their LED mode and page colour, the touch strip's colours, and
 * the redraws after start and after a template report.
 */
#ifndef MIDI_EMBEDDED_LEDS_H
#define MIDI_EMBEDDED_LEDS_H

#include <stdint.h>

#define MIDI_EMBEDDED_LED_LAYER 2u
#define MIDI_EMBEDDED_FIRST_BUTTON_LED 15u

/* The colour code (colour index x 4 + level) of template button 0-7: 0, or
 * 1 for another button. */
int32_t Buttons_iUpdateLED(uint32_t uButton, uint8_t *puColour);
uint8_t Touchstrip_uGetColourTip(void);
uint8_t Touchstrip_uGetColourTail(void);

/* At start: key, template-button, octave and touch-strip LEDs. */
void MIDI_Embedded_vInitLEDs(void);
/* After a template report: key, template-button and touch-strip LEDs. */
void MIDI_Embedded_vRefreshLEDs(void);

#endif
