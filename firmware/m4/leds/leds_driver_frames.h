/*
 * The frame image of each LED driver chip: the command bytes 00 AA (write
 * from address 0xAA), then per scan line four output triples of red, green
 * and blue as 16-bit little-endian values (24 bytes a line). The colour
 * conversion writes it in the LED task; the update cycle sends it.
 */
#ifndef LEDS_DRIVER_FRAMES_H
#define LEDS_DRIVER_FRAMES_H

#include <stdint.h>

#include "leds/leds_model_tables.h"

#define LEDS_SCAN_LINES_MAX 20u
#define LEDS_TRIPLES 4u
#define LEDS_FRAME_HEADER 2u
#define LEDS_FRAME_LINE_BYTES 24u
#define LEDS_FRAME_MAX (LEDS_FRAME_HEADER + LEDS_SCAN_LINES_MAX * LEDS_FRAME_LINE_BYTES)

typedef struct {
  uint16_t uRed;
  uint16_t uGreen;
  uint16_t uBlue;
} LedsRgb;

/* Frame images all zero, no scan lines. */
void LEDs_DriverArch_vResetFrames(void);
/* Command bytes and length for a chip of uLines scan lines (at most 20);
 * -1 for a chip or line count out of range. */
int32_t LEDs_DriverArch_iSetupFrame(uint32_t uChip, uint32_t uLines);

/* Write into the frame image (no bus traffic); -1 for a chip, line or triple
 * outside the chip's frame. */
int32_t LEDs_DriverArch_iSetLED(uint32_t uChip, uint32_t uLine, uint32_t uTriple, const LedsRgb *psRgb);
int32_t LEDs_DriverArch_iSetLEDRed(uint32_t uChip, uint32_t uLine, uint32_t uTriple, uint16_t uValue);
int32_t LEDs_DriverArch_iSetLEDGreen(uint32_t uChip, uint32_t uLine, uint32_t uTriple, uint16_t uValue);
int32_t LEDs_DriverArch_iSetLEDBlue(uint32_t uChip, uint32_t uLine, uint32_t uTriple, uint16_t uValue);
int32_t LEDs_DriverArch_iClearLED(uint32_t uChip, uint32_t uLine, uint32_t uTriple);
/* One channel (1 red, 2 green, 3 blue). */
int32_t LEDs_DriverArch_iSetChannel(uint32_t uChip, uint32_t uLine, uint32_t uTriple, uint32_t uChannel,
                                    uint16_t uValue);

/* The chip's frame image and its length; -1 for a chip beyond the model's. */
int32_t LEDs_DriverArch_iGetPtrFrame(uint32_t uChip, uint8_t **ppuFrame, uint32_t *puLength);

#endif
