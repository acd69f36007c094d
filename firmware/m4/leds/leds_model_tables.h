/*
 * The tables that differ per keyboard model: the LED wiring (one 4-byte
 * entry per LED and 24 twin entries), the driver chips' configuration and
 * the animations' tables. The K49, K61 and K88 builds link
 * leds_model_keyboard.c, the K32 build leds_model_k32.c.
 *
 * A wiring entry, bytes:
 *   0: bits 0-2 kind (0 none, 1 single colour, 2 RGB, 3 RGB with a single-colour
 *      LED beside it), bits 3-5 driver of the RGB LED, bits 6-7 its output triple;
 *   1: bits 0-4 scan line of the RGB LED, bits 5-7 driver of the single-colour LED;
 *   2-3 (little-endian): bits 0-1 output triple of the single-colour LED, bits 2-6
 *      its scan line, bits 7-8 its colour channel (1 red, 2 green, 3 blue), bits
 *      9-13 twin index (0 none, else an entry of the twin table driven with the
 *      same colour code).
 */
#ifndef LEDS_MODEL_TABLES_H
#define LEDS_MODEL_TABLES_H

#include <stdint.h>

#include "config/m4_model.h"
#include "leds/leds_frame_buffer.h"

#define LEDS_TWIN_COUNT 24u
#define LEDS_DRIVER_CONFIG_FIELDS 33u

#if defined(M4_MODEL_K32)
#define LEDS_DRIVER_COUNT 4u
#define LEDS_RAINBOW_RECORDS 72u
#define LEDS_KNIGHT_RIDER_LENGTH 8u
#elif defined(M4_MODEL_K49)
#define LEDS_DRIVER_COUNT 7u
#define LEDS_RAINBOW_RECORDS 121u
#define LEDS_KNIGHT_RIDER_LENGTH 8u
#elif defined(M4_MODEL_K61)
#define LEDS_DRIVER_COUNT 7u
#define LEDS_RAINBOW_RECORDS 133u
#define LEDS_KNIGHT_RIDER_LENGTH 10u
#else
#define LEDS_DRIVER_COUNT 7u
#define LEDS_RAINBOW_RECORDS 160u
#define LEDS_KNIGHT_RIDER_LENGTH 13u
#endif

typedef struct {
  uint8_t auBytes[4];
} LedsMappingEntry;

#define LEDS_WIRE_LOW_HIGH(value) (uint8_t)((value) & 0xFFu), (uint8_t)((value) >> 8)
#define LEDS_WIRE(kind, rgbDriver, rgbLine, rgbTriple, driver, line, triple, channel, twin)       \
  {{(uint8_t)((kind) | (rgbDriver) << 3 | (rgbTriple) << 6), (uint8_t)((rgbLine) | (driver) << 5), \
    LEDS_WIRE_LOW_HIGH((triple) | (line) << 2 | (channel) << 7 | (twin) << 9)}}
#define LEDS_WIRE_NONE LEDS_WIRE(0, 0, 0, 0, 0, 0, 0, 0, 0)
#define LEDS_WIRE_SINGLE(driver, line, triple, channel, twin) LEDS_WIRE(1, 0, 0, 0, driver, line, triple, channel, twin)
#define LEDS_WIRE_RGB(driver, line, triple, twin) LEDS_WIRE(2, driver, line, triple, 0, 0, 0, 0, twin)
#define LEDS_WIRE_RGB_WHITE(rgbDriver, rgbLine, rgbTriple, driver, line, triple, channel, twin) \
  LEDS_WIRE(3, rgbDriver, rgbLine, rgbTriple, driver, line, triple, channel, twin)

/* The configuration fields read by name: the number of scan lines, and red's
 * gain with green's and blue's after it. */
#define LEDS_CONFIG_SCAN_LINES 5u
#define LEDS_CONFIG_GAIN_RED 11u

/* One driver chip's 33 configuration fields (register values derive from
 * them at initialisation). */
typedef struct {
  uint8_t auField[LEDS_DRIVER_CONFIG_FIELDS];
} LedsDriverConfig;

typedef struct {
  uint16_t uStep;
  uint8_t uLed;
  uint8_t uColour;
  uint8_t uLevel;
} LedsRainbowRecord;

extern const LedsMappingEntry casLEDMapping[LEDS_COUNT];
extern const LedsMappingEntry casLEDMappingTwins[LEDS_TWIN_COUNT];
extern const LedsDriverConfig casDriverConfig[LEDS_DRIVER_COUNT];
extern const LedsRainbowRecord casLEDAnimationRainbow[LEDS_RAINBOW_RECORDS];
/* The level of each LED of the knight-rider bar. */
extern const uint8_t cauModeKnightRider[LEDS_KNIGHT_RIDER_LENGTH];

#endif
