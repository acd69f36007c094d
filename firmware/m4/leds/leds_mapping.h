/* Lookups in the model's LED tables: LED groups, wiring, palette, trim. */
#ifndef LEDS_MAPPING_H
#define LEDS_MAPPING_H

#include <stdint.h>

#include "leds/leds_model_tables.h"

#define LEDS_KIND_NONE 0u
#define LEDS_KIND_SINGLE 1u
#define LEDS_KIND_RGB 2u
#define LEDS_KIND_RGB_WHITE 3u

#define LEDS_PALETTE_ENTRIES 18u
#define LEDS_PALETTE_WHITE 17u
#define LEDS_TRIM_CLASSES 10u
#define LEDS_LEVELS 4u

/* A wiring entry taken apart. Channels 1 red, 2 green, 3 blue. */
typedef struct {
  uint8_t uKind;
  uint8_t uRgbDriver;
  uint8_t uRgbLine;
  uint8_t uRgbTriple;
  uint8_t uDriver; /* the single-colour LED */
  uint8_t uLine;
  uint8_t uTriple;
  uint8_t uChannel;
  uint8_t uTwin;
} LedsWiring;

typedef struct {
  float fRed;
  float fGreen;
  float fBlue;
} LedsPaletteEntry;

/* NULL beyond the last LED or twin. */
const LedsMappingEntry *LEDs_Mapping_psGetItem(uint32_t uLed);
const LedsMappingEntry *LEDs_Mapping_psGetTwin(uint32_t uIndex);
void LEDs_Mapping_vDecode(const LedsMappingEntry *psEntry, LedsWiring *psOut);

/* Indexes above 17 give entry 17, the white of RGB LEDs. */
const LedsPaletteEntry *LEDs_Palette_psGetItem(uint32_t uIndex);
/* The factor of the LED's trim class at a level (0-3); 0 beyond the tables. */
float LEDs_Trimming_fGetFactor(uint32_t uLed, uint32_t uLevel);

#endif
