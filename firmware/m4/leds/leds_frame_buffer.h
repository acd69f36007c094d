/*
 * The LEDs' frame buffer: one colour code per LED (0-189) in each of four
 * layers, with a redraw mark. Each LED shows the layer that the routing hub
 * selects for its LED group; the LED task converts marked entries of the
 * shown layers. Layers by writer: 0 LED reports from the USB host, 1 LED
 * reports from Linux, 2 the firmware's own feedback, 3 animations.
 */
#ifndef LEDS_FRAME_BUFFER_H
#define LEDS_FRAME_BUFFER_H

#include <stdint.h>

#define LEDS_COUNT 190u
#define LEDS_LAYERS 4u
#define LEDS_GROUPS 6u

typedef struct {
  uint8_t uCode;
  uint8_t uFlags; /* bit 7: redraw */
} LedsFrameEntry;

#define LEDS_FRAME_REDRAW 0x80u

/* 0, 1 for an LED of 190 or more, 2 for a layer of 4 or more. */
int32_t LEDs_FrameBuffer_eUpdateSingle(uint32_t uLed, uint8_t uCode, uint32_t uLayer);
/* 0, or 2 for a layer of 4 or more. */
int32_t LEDs_FrameBuffer_eUpdateAll(uint8_t uCode, uint32_t uLayer);
void LEDs_FrameBuffer_vClear(void);
void LEDs_FrameBuffer_vForceUpdateAll(void);
/* When the entry of the LED's shown layer is marked: copies it out, clears
 * the mark, 1; otherwise 0. */
int32_t LEDs_FrameBuffer_eGetItemForProcessing(uint32_t uLed, LedsFrameEntry *psOut);

/* A layer's 380 bytes (code, flags per LED): 0, or 2 for a layer of 4 or
 * more. */
int32_t LEDs_FrameBuffer_eGetPtrFrame(uint32_t uLayer, const LedsFrameEntry **ppsFrame);

/* The LED group (0-5) of an LED; 0 beyond the last LED. */
uint8_t LEDs_eGetLEDGroup(uint32_t uLed);

#endif
