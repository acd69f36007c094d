#include "leds/leds_driver_frames.h"

#include <stddef.h>
#include <string.h>

#define LEDS_FRAME_COMMAND_WRITE 0x00u
#define LEDS_FRAME_START_ADDRESS 0xAAu

static uint8_t aauFrames[LEDS_DRIVER_COUNT][LEDS_FRAME_MAX];
static uint32_t auFrameLength[LEDS_DRIVER_COUNT];

void LEDs_DriverArch_vResetFrames(void) {
  memset(aauFrames, 0, sizeof aauFrames);
  memset(auFrameLength, 0, sizeof auFrameLength);
}

int32_t LEDs_DriverArch_iSetupFrame(uint32_t uChip, uint32_t uLines) {
  if (uChip >= LEDS_DRIVER_COUNT || uLines > LEDS_SCAN_LINES_MAX) {
    return -1;
  }
  aauFrames[uChip][0] = LEDS_FRAME_COMMAND_WRITE;
  aauFrames[uChip][1] = LEDS_FRAME_START_ADDRESS;
  auFrameLength[uChip] = LEDS_FRAME_HEADER + uLines * LEDS_FRAME_LINE_BYTES;
  return 0;
}

/* The first byte of an output's channel (0 red, 1 green, 2 blue), or NULL. */
static uint8_t *puChannel(uint32_t uChip, uint32_t uLine, uint32_t uTriple, uint32_t uColour) {
  if (uChip >= LEDS_DRIVER_COUNT || uTriple >= LEDS_TRIPLES) {
    return NULL;
  }
  uint32_t uOffset = LEDS_FRAME_HEADER + uLine * LEDS_FRAME_LINE_BYTES + uTriple * 6u + uColour * 2u;
  if (uOffset + 2u > auFrameLength[uChip]) {
    return NULL;
  }
  return &aauFrames[uChip][uOffset];
}

static int32_t iPut(uint32_t uChip, uint32_t uLine, uint32_t uTriple, uint32_t uColour, uint16_t uValue) {
  uint8_t *puAt = puChannel(uChip, uLine, uTriple, uColour);
  if (puAt == NULL) {
    return -1;
  }
  puAt[0] = (uint8_t)(uValue & 0xFFu);
  puAt[1] = (uint8_t)(uValue >> 8);
  return 0;
}

int32_t LEDs_DriverArch_iSetChannel(uint32_t uChip, uint32_t uLine, uint32_t uTriple, uint32_t uChannel,
                                    uint16_t uValue) {
  if (uChannel < 1u || uChannel > 3u) {
    return -1;
  }
  return iPut(uChip, uLine, uTriple, uChannel - 1u, uValue);
}

int32_t LEDs_DriverArch_iSetLEDRed(uint32_t uChip, uint32_t uLine, uint32_t uTriple, uint16_t uValue) {
  return iPut(uChip, uLine, uTriple, 0u, uValue);
}

int32_t LEDs_DriverArch_iSetLEDGreen(uint32_t uChip, uint32_t uLine, uint32_t uTriple, uint16_t uValue) {
  return iPut(uChip, uLine, uTriple, 1u, uValue);
}

int32_t LEDs_DriverArch_iSetLEDBlue(uint32_t uChip, uint32_t uLine, uint32_t uTriple, uint16_t uValue) {
  return iPut(uChip, uLine, uTriple, 2u, uValue);
}

int32_t LEDs_DriverArch_iSetLED(uint32_t uChip, uint32_t uLine, uint32_t uTriple, const LedsRgb *psRgb) {
  if (puChannel(uChip, uLine, uTriple, 2u) == NULL) {
    return -1;
  }
  (void)iPut(uChip, uLine, uTriple, 0u, psRgb->uRed);
  (void)iPut(uChip, uLine, uTriple, 1u, psRgb->uGreen);
  (void)iPut(uChip, uLine, uTriple, 2u, psRgb->uBlue);
  return 0;
}

int32_t LEDs_DriverArch_iClearLED(uint32_t uChip, uint32_t uLine, uint32_t uTriple) {
  static const LedsRgb csOff = {0, 0, 0};
  return LEDs_DriverArch_iSetLED(uChip, uLine, uTriple, &csOff);
}

int32_t LEDs_DriverArch_iGetPtrFrame(uint32_t uChip, uint8_t **ppuFrame, uint32_t *puLength) {
  if (uChip >= LEDS_DRIVER_COUNT) {
    return -1;
  }
  *ppuFrame = aauFrames[uChip];
  *puLength = auFrameLength[uChip];
  return 0;
}
