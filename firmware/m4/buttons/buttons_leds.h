/* The template buttons' LEDs (15-22), drawn by the template module's colours. */
#ifndef BUTTONS_LEDS_H
#define BUTTONS_LEDS_H

/* Each template button's LED on layer 2 where the template gives a colour. */
void Buttons_vInitLEDs(void);

#endif
