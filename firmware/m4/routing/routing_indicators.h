/*
 * The routing hub's LED side: for each of the 6 LED groups the frame-buffer
 * layer (0-3) its LEDs show, and the pass-throughs to the frame buffer and
 * the LED report interface, their results reduced to 0 (done) or 1.
 */
#ifndef ROUTING_INDICATORS_H
#define ROUTING_INDICATORS_H

#include <stdint.h>

#include "hid/hid_out.h"

#define ROUTING_INDICATOR_GROUPS 6u
#define ROUTING_INDICATOR_LAYERS 4u
#define ROUTING_INDICATOR_LAYER_DEFAULT 3u

/* Each byte below 4 replaces its LED group's layer; then every LED of every
 * layer is marked for redraw. 0, or 1 when any byte was invalid. */
int32_t ROUTING_INDICATORS_eUpdateSources(const uint8_t *puSources);
/* The layer an LED group shows. */
uint8_t ROUTING_INDICATORS_eGetSourceActive(uint32_t uGroup);
int32_t ROUTING_INDICATORS_eUpdateSingle(uint32_t uLed, uint8_t uColour, uint32_t uLayer);
int32_t ROUTING_INDICATORS_eUpdateAll(uint8_t uColour, uint32_t uLayer);
/* An LED output report into the layer of its source (0 USB host, 1 Linux). */
int32_t ROUTING_INDICATORS_eProcessHIDReport(const uint8_t *puReport, uint32_t uLayer, HidAcknowledge pfAcknowledge);

/* Every group on the default layer 3. */
void ROUTING_INDICATORS_vInit(void);
/* Every group on layer 0, as at power-up. */
void ROUTING_INDICATORS_vResetState(void);

#endif
