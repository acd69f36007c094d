#include "leds/leds_mapping.h"

#include <stddef.h>

static const LedsPaletteEntry casPaletteRGB[LEDS_PALETTE_ENTRIES] = {
    {0.0f, 0.0f, 0.0f},     {1.0f, 0.0f, 0.0f},     {0.9f, 0.129f, 0.0f},  {0.8f, 0.23f, 0.0f},
    {0.7f, 0.377f, 0.0f},   {0.6f, 0.52f, 0.0f},    {0.25f, 0.65f, 0.0f},  {0.0f, 0.7f, 0.0f},
    {0.0f, 0.7f, 0.122f},   {0.0f, 0.6f, 0.251f},   {0.0f, 0.498f, 0.5f},  {0.0f, 0.199f, 1.0f},
    {0.23f, 0.0f, 1.0f},    {0.514f, 0.0f, 0.95f},  {0.9f, 0.0f, 0.658f},  {0.95f, 0.0f, 0.344f},
    {1.0f, 0.0f, 0.12f},    {0.45f, 0.39f, 0.163f},
};

/* Classes by row, levels 0-3 by column. */
static const float caafFactors[LEDS_TRIM_CLASSES][LEDS_LEVELS] = {
    {0.15f, 0.45f, 0.8f, 1.0f},  {0.2f, 0.5f, 0.85f, 1.0f},  {0.15f, 0.45f, 0.8f, 1.0f}, {0.3f, 0.6f, 0.9f, 1.0f},
    {0.25f, 0.5f, 0.85f, 1.0f},  {0.09f, 0.25f, 0.5f, 1.0f}, {0.18f, 0.45f, 0.85f, 1.0f}, {0.35f, 0.6f, 0.95f, 1.0f},
    {0.12f, 0.2f, 0.3f, 0.5f},   {0.4f, 0.6f, 1.0f, 1.0f},
};

/* The trim class of each LED; every model's board shares it. */
static const uint8_t caeLEDTrim[LEDS_COUNT] = {
    0, 0, 0, 0, 0, 0, 2, 3, 0, 0, 0, 1, 1, 0, 0, 4, 4, 4, 4,  /* 0-18 */
    4, 4, 4, 4, 0, 0, 0, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5,  /* 19-37 */
    5, 5, 5, 5, 0, 0, 0, 0, 7, 7, 7, 9, 9, 8, 8, 8, 8, 8, 8,  /* 38-56 */
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,  /* 57-75 */
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6,  /* 76-94 */
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6,  /* 95-113 */
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6,  /* 114-132 */
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6,  /* 133-151 */
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 8, 8, 8, 8, 8, 8, 8,  /* 152-170 */
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,  /* 171-189 */
};

const LedsMappingEntry *LEDs_Mapping_psGetItem(uint32_t uLed) {
  return uLed < LEDS_COUNT ? &casLEDMapping[uLed] : NULL;
}

const LedsMappingEntry *LEDs_Mapping_psGetTwin(uint32_t uIndex) {
  return uIndex < LEDS_TWIN_COUNT ? &casLEDMappingTwins[uIndex] : NULL;
}

void LEDs_Mapping_vDecode(const LedsMappingEntry *psEntry, LedsWiring *psOut) {
  const uint8_t *puBytes = psEntry->auBytes;
  uint32_t uSingle = (uint32_t)puBytes[2] | (uint32_t)puBytes[3] << 8;
  psOut->uKind = puBytes[0] & 7u;
  psOut->uRgbDriver = (puBytes[0] >> 3) & 7u;
  psOut->uRgbTriple = (puBytes[0] >> 6) & 3u;
  psOut->uRgbLine = puBytes[1] & 31u;
  psOut->uDriver = (puBytes[1] >> 5) & 7u;
  psOut->uTriple = (uint8_t)(uSingle & 3u);
  psOut->uLine = (uint8_t)((uSingle >> 2) & 31u);
  psOut->uChannel = (uint8_t)((uSingle >> 7) & 3u);
  psOut->uTwin = (uint8_t)((uSingle >> 9) & 31u);
}

const LedsPaletteEntry *LEDs_Palette_psGetItem(uint32_t uIndex) {
  return &casPaletteRGB[uIndex < LEDS_PALETTE_WHITE ? uIndex : LEDS_PALETTE_WHITE];
}

float LEDs_Trimming_fGetFactor(uint32_t uLed, uint32_t uLevel) {
  if (uLed >= LEDS_COUNT || uLevel >= LEDS_LEVELS || caeLEDTrim[uLed] >= LEDS_TRIM_CLASSES) {
    return 0.0f;
  }
  return caafFactors[caeLEDTrim[uLed]][uLevel];
}
