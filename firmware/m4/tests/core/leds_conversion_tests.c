/* The LED tables of the model as data, and the colour conversion into the
 * driver chips' frame images. */
#include <stdbool.h>
#include <stddef.h>
#include <string.h>

#include "leds/leds_brightness_control.h"
#include "leds/leds_driver_frames.h"
#include "leds/leds_frame_buffer.h"
#include "leds/leds_globals.h"
#include "leds/leds_mapping.h"
#include "leds/leds_rgb_converter.h"
#include "routing/routing_indicators.h"
#include "tests/core/core_test.h"

/* Checks the LED tables of the built model and follows codes from the frame buffer through the
   conversion to the 16-bit values in the driver chips' images. Most conversion tests set up the
   frames, look up an LED's wiring, show a code and read the channel value back at the place the
   wiring names. The frame buffer, the images and the brightness state are shared by the code under
   test, so the order of calls within a test matters. Other tests cover trim factors, layer
   selection, chip gains and the refusal of indices out of range. */
static const LedsFrameEntry *psLayer(uint32_t uLayer) {
  const LedsFrameEntry *psFrame = NULL;
  (void)LEDs_FrameBuffer_eGetPtrFrame(uLayer, &psFrame);
  return psFrame;
}

#define KEY_LED 76u
#define TEMPLATE_LED 15u /* RGB with a single-colour LED beside it, a twin */
#define BUTTON_LED 0u    /* single colour, trim class 0 */
#define UNWIRED_LED 42u

/* States the wired ranges independently of the mapping table, so that a wrong table entry shows
   up. LEDs 42 to 45 are a gap on all models; the K32 has further gaps after LED 63 and after its
   32 keys. */
static bool bWired(uint32_t uLed) {
#if defined(M4_MODEL_K32)
  return uLed <= 41u || (uLed >= 46u && uLed <= 63u) || (uLed >= KEY_LED && uLed < KEY_LED + 32u) || uLed >= 164u;
#else
  return uLed <= 41u || (uLed >= 46u && uLed < KEY_LED + M4_LED_KEY_COUNT);
#endif
}

/* Gives each chip's image its configured number of scan lines; tests call it before they read
   channel values. */
static void vSetupFrames(void) {
  for (uint32_t uChip = 0; uChip < LEDS_DRIVER_COUNT; uChip++) {
    (void)LEDs_DriverArch_iSetupFrame(uChip, casDriverConfig[uChip].auField[LEDS_CONFIG_SCAN_LINES]);
  }
}

static uint16_t uFrameValue(uint32_t uChip, uint32_t uLine, uint32_t uTriple, uint32_t uChannel) {
  uint8_t *puFrame = NULL;
  uint32_t uLength = 0;
  (void)LEDs_DriverArch_iGetPtrFrame(uChip, &puFrame, &uLength);
  uint32_t uOffset = LEDS_FRAME_HEADER + uLine * LEDS_FRAME_LINE_BYTES + uTriple * 6u + (uChannel - 1u) * 2u;
  /* The low byte comes first. */
  return (uint16_t)(puFrame[uOffset] | puFrame[uOffset + 1u] << 8);
}

static LedsWiring sWiringOf(const LedsMappingEntry *psEntry) {
  LedsWiring sWiring;
  LEDs_Mapping_vDecode(psEntry, &sWiring);
  return sWiring;
}

/* Shows one code on layer 0 (all groups show layer 0 after the reset) and
 * converts it. */
static void vShow(uint32_t uLed, uint8_t uCode) {
  (void)LEDs_FrameBuffer_eUpdateSingle(uLed, uCode, 0u);
  /* Conversion takes the entries marked for redraw, so the update before it is what makes the new
     code reach the image. */
  LEDs_RGBConverter_vUpdateNew();
}

/* Every output a wiring entry drives: chip, line, triple, channel. */
static uint32_t uOutputs(const LedsWiring *psWiring, uint8_t aauOut[4][4]) {
  /* Ends as 3 for an RGB LED, 1 for a single-colour one, 4 for RGB with white and 0 for an unwired
     entry, which is why the caller provides four rows. */
  uint32_t uCount = 0;
  if (psWiring->uKind == LEDS_KIND_RGB || psWiring->uKind == LEDS_KIND_RGB_WHITE) {
    for (uint8_t uChannel = 1; uChannel <= 3u; uChannel++) {
      uint8_t auOut[4] = {psWiring->uRgbDriver, psWiring->uRgbLine, psWiring->uRgbTriple, uChannel};
      memcpy(aauOut[uCount++], auOut, 4);
    }
  }
  if (psWiring->uKind == LEDS_KIND_SINGLE || psWiring->uKind == LEDS_KIND_RGB_WHITE) {
    uint8_t auOut[4] = {psWiring->uDriver, psWiring->uLine, psWiring->uTriple, psWiring->uChannel};
    memcpy(aauOut[uCount++], auOut, 4);
  }
  return uCount;
}

static void testWiringReachesChannelsOnceEach(void) {
  static uint8_t aauUsedBy[LEDS_DRIVER_COUNT][LEDS_SCAN_LINES_MAX * LEDS_TRIPLES * 3u];
  /* The array is static and would otherwise keep its marks if the test ran again in the same
     process. */
  memset(aauUsedBy, 0, sizeof aauUsedBy);
  uint32_t auTwinRefs[LEDS_TWIN_COUNT] = {0};
  /* One index runs through both tables, LEDs first and twins after them, so that a channel shared
     between an LED and a twin is also found. */
  for (uint32_t i = 0; i < LEDS_COUNT + LEDS_TWIN_COUNT; i++) {
    const LedsMappingEntry *psEntry =
        i < LEDS_COUNT ? LEDs_Mapping_psGetItem(i) : LEDs_Mapping_psGetTwin(i - LEDS_COUNT);
    LedsWiring sWiring = sWiringOf(psEntry);
    if (i < LEDS_COUNT) {
      CORE_CHECK_EQ(sWiring.uKind != LEDS_KIND_NONE, bWired(i));
    }
    /* Twin number 0 means that the LED has no twin, so entry 0 of the twin table is never referred
       to. */
    if (sWiring.uTwin != 0u) {
      CORE_CHECK(sWiring.uTwin < LEDS_TWIN_COUNT);
      auTwinRefs[sWiring.uTwin]++;
    }
    uint8_t aauOut[4][4];
    uint32_t uCount = uOutputs(&sWiring, aauOut);
    for (uint32_t o = 0; o < uCount; o++) {
      uint32_t uChip = aauOut[o][0];
      CORE_CHECK(uChip < LEDS_DRIVER_COUNT);
      CORE_CHECK(aauOut[o][1] < casDriverConfig[uChip].auField[LEDS_CONFIG_SCAN_LINES]);
      CORE_CHECK(aauOut[o][3] >= 1u && aauOut[o][3] <= 3u);
      uint32_t uIndex = (aauOut[o][1] * LEDS_TRIPLES + aauOut[o][2]) * 3u + aauOut[o][3] - 1u;
      CORE_CHECK_EQ(aauUsedBy[uChip][uIndex], 0); /* no channel driven by two entries */
      aauUsedBy[uChip][uIndex] = 1;
    }
  }
  /* Every twin but entry 0 is reached exactly once and drives something. */
  for (uint32_t t = 1; t < LEDS_TWIN_COUNT; t++) {
    /* A count of 0 would be a twin that never lights, a count of 2 one that follows two LEDs. */
    CORE_CHECK_EQ(auTwinRefs[t], 1);
    CORE_CHECK(sWiringOf(LEDs_Mapping_psGetTwin(t)).uKind != LEDS_KIND_NONE);
  }
}

static void testWiringExamplesOfTheK61(void) {
#if defined(M4_MODEL_K61)
  static const struct {
    uint32_t uLed;
    uint8_t auBytes[4];
  } casExamples[] = {
      {BUTTON_LED, {0x01, 0x00, 0x84, 0x00}}, {KEY_LED, {0x62, 0x01, 0x00, 0x00}}, {TEMPLATE_LED, {0x4B, 0x02, 0x8B, 0x20}}};
  for (uint32_t i = 0; i < CORE_TEST_COUNT(casExamples); i++) {
    /* Compares the packed bytes without decoding them, so a matching mistake in table and decoder
       cannot hide. Other models run just the two bounds checks below. */
    CORE_CHECK(memcmp(LEDs_Mapping_psGetItem(casExamples[i].uLed)->auBytes, casExamples[i].auBytes, 4) == 0);
  }
#endif
  CORE_CHECK(LEDs_Mapping_psGetItem(LEDS_COUNT) == NULL);
  CORE_CHECK(LEDs_Mapping_psGetTwin(LEDS_TWIN_COUNT) == NULL);
}

static void testTrimClassesAndPaletteClamping(void) {
  static const struct {
    uint32_t uLed;
    uint32_t uLevel;
    uint32_t uPermille;
  } casTrims[] = {
      {0, 0, 150}, {7, 0, 300}, {11, 1, 500}, {TEMPLATE_LED, 0, 250}, {30, 0, 90},
      {KEY_LED, 2, 850}, {46, 0, 350}, {49, 2, 1000}, {51, 3, 500}, {UNWIRED_LED, 0, 150},
  };
  for (uint32_t i = 0; i < CORE_TEST_COUNT(casTrims); i++) {
    float fFactor = LEDs_Trimming_fGetFactor(casTrims[i].uLed, casTrims[i].uLevel);
    /* Adding 0.5 rounds to the nearest permille; without it a factor stored slightly below 0.09
       could come out as 89. */
    CORE_CHECK_EQ((uint32_t)(fFactor * 1000.0f + 0.5f), casTrims[i].uPermille);
  }
  /* Levels run from 0 to 3, and the first one beyond gives a factor of 0. */
  CORE_CHECK(LEDs_Trimming_fGetFactor(KEY_LED, 4) == 0.0f);
  /* Compares addresses: a colour past the end must return the white entry itself. */
  CORE_CHECK(LEDs_Palette_psGetItem(31) == LEDs_Palette_psGetItem(LEDS_PALETTE_WHITE));
  CORE_CHECK(LEDs_Palette_psGetItem(16)->fBlue == 0.12f);
}

static void testKeyLedIsRgb(void) {
  vSetupFrames();
  LedsWiring sKey = sWiringOf(LEDs_Mapping_psGetItem(KEY_LED));
  CORE_CHECK_EQ(sKey.uKind, LEDS_KIND_RGB);
  vShow(KEY_LED, 0x06); /* colour 1, level 2 */
  /* Colour 1 is pure red, and level 2 is trimmed by 0.85 on this LED: 0.85 x 1023 = 869.55, cut to
     869. */
  CORE_CHECK_EQ(uFrameValue(sKey.uRgbDriver, sKey.uRgbLine, sKey.uRgbTriple, 1), 869);
  CORE_CHECK_EQ(uFrameValue(sKey.uRgbDriver, sKey.uRgbLine, sKey.uRgbTriple, 2), 0);
  CORE_CHECK_EQ(uFrameValue(sKey.uRgbDriver, sKey.uRgbLine, sKey.uRgbTriple, 3), 0);
  vShow(KEY_LED, 31u * 4u + 3u); /* colour 31 is the palette's white */
  /* The expected value repeats the cut to an integer: 0.45 x 1023 gives 460, and 0.163 x 1023
     gives 166. */
  CORE_CHECK_EQ(uFrameValue(sKey.uRgbDriver, sKey.uRgbLine, sKey.uRgbTriple, 1), (uint16_t)(0.45f * 1023.0f));
  CORE_CHECK_EQ(uFrameValue(sKey.uRgbDriver, sKey.uRgbLine, sKey.uRgbTriple, 3), (uint16_t)(0.163f * 1023.0f));
  vShow(KEY_LED, 0x03); /* colour 0: off at any level */
  CORE_CHECK_EQ(uFrameValue(sKey.uRgbDriver, sKey.uRgbLine, sKey.uRgbTriple, 1), 0);
}

static void testSingleColourLed(void) {
  vSetupFrames();
  LedsWiring sButton = sWiringOf(LEDs_Mapping_psGetItem(BUTTON_LED));
  CORE_CHECK_EQ(sButton.uKind, LEDS_KIND_SINGLE);
  static const struct {
    uint8_t uCode;
    /* A single-colour LED uses the colour just to tell on from off. 0x04 and 0x44 are colours 1
       and 17 at level 0, both 0.15 x 1023 = 153, while 0x03 is colour 0 at level 3 and stays dark. */
    uint16_t uValue;
  } casCodes[] = {{0x04, 153}, {0x44, 153}, {0x07, 1023}, {0x00, 0}, {0x7F, 1023}, {0x03, 0}};
  for (uint32_t i = 0; i < CORE_TEST_COUNT(casCodes); i++) {
    vShow(BUTTON_LED, casCodes[i].uCode);
    CORE_CHECK_EQ(uFrameValue(sButton.uDriver, sButton.uLine, sButton.uTriple, sButton.uChannel), casCodes[i].uValue);
  }
}

/* Palette colours light the RGB LED, white the single-colour LED beside it;
 * the twin follows. */
static void testRgbWithWhiteAndItsTwin(void) {
  vSetupFrames();
  LedsWiring sLed = sWiringOf(LEDs_Mapping_psGetItem(TEMPLATE_LED));
  CORE_CHECK_EQ(sLed.uKind, LEDS_KIND_RGB_WHITE);
  CORE_CHECK(sLed.uTwin != 0u);
  LedsWiring sTwin = sWiringOf(LEDs_Mapping_psGetTwin(sLed.uTwin));
  const LedsWiring *apsBoth[2] = {&sLed, &sTwin};

  /* White goes first and colour 1 second, so the second round also proves that the white LED is
     switched off again when a palette colour takes over. */
  vShow(TEMPLATE_LED, 0x47); /* colour 17, level 3 */
  for (uint32_t i = 0; i < 2u; i++) {
    CORE_CHECK_EQ(uFrameValue(apsBoth[i]->uRgbDriver, apsBoth[i]->uRgbLine, apsBoth[i]->uRgbTriple, 1), 0);
    CORE_CHECK_EQ(uFrameValue(apsBoth[i]->uDriver, apsBoth[i]->uLine, apsBoth[i]->uTriple, apsBoth[i]->uChannel), 1023);
  }
  vShow(TEMPLATE_LED, 0x05); /* colour 1, level 1: trim class 4 gives 0.5 */
  for (uint32_t i = 0; i < 2u; i++) {
    /* 0.5 x 1023 is 511.5, cut to 511. The twin has no code of its own and must show the same
       value. */
    CORE_CHECK_EQ(uFrameValue(apsBoth[i]->uRgbDriver, apsBoth[i]->uRgbLine, apsBoth[i]->uRgbTriple, 1), 511);
    CORE_CHECK_EQ(uFrameValue(apsBoth[i]->uDriver, apsBoth[i]->uLine, apsBoth[i]->uTriple, apsBoth[i]->uChannel), 0);
  }
}

static void testUnwiredAndUnmarkedLedsChangeNothing(void) {
  vSetupFrames();
  static uint8_t auBefore[LEDS_DRIVER_COUNT][LEDS_FRAME_MAX];
  for (uint32_t uChip = 0; uChip < LEDS_DRIVER_COUNT; uChip++) {
    uint8_t *puFrame = NULL;
    uint32_t uLength = 0;
    (void)LEDs_DriverArch_iGetPtrFrame(uChip, &puFrame, &uLength);
    /* Copies the whole buffer and not just the used length, so a stray write behind the last line
       is noticed too. */
    memcpy(auBefore[uChip], puFrame, LEDS_FRAME_MAX);
  }
  vShow(UNWIRED_LED, 0x07);
  (void)LEDs_FrameBuffer_eUpdateSingle(KEY_LED, 0x07, 1u); /* a layer not shown */
  LEDs_RGBConverter_vUpdateNew();
  for (uint32_t uChip = 0; uChip < LEDS_DRIVER_COUNT; uChip++) {
    uint8_t *puFrame = NULL;
    uint32_t uLength = 0;
    (void)LEDs_DriverArch_iGetPtrFrame(uChip, &puFrame, &uLength);
    CORE_CHECK(memcmp(auBefore[uChip], puFrame, LEDS_FRAME_MAX) == 0);
  }
}

/* Each LED shows its group's layer; a change of sources marks all. */
static void testShownLayerFollowsTheGroupSource(void) {
  vSetupFrames();
  LedsWiring sKey = sWiringOf(LEDs_Mapping_psGetItem(KEY_LED));
  (void)LEDs_FrameBuffer_eUpdateSingle(KEY_LED, 0x07, 2u);
  (void)LEDs_FrameBuffer_eUpdateSingle(KEY_LED, 0x04, 0u);
  LEDs_RGBConverter_vUpdateNew();
  /* Layer 2 already holds 0x07, but the group still shows layer 0, whose 0x04 is level 0. */
  CORE_CHECK_EQ(uFrameValue(sKey.uRgbDriver, sKey.uRgbLine, sKey.uRgbTriple, 1), 184); /* 0.18 x 1023 */
  /* The first entry moves the group of the key LEDs to layer 2; the other groups stay on layer 0. */
  const uint8_t auSources[ROUTING_INDICATOR_GROUPS] = {2, 0, 0, 0, 0, 0};
  CORE_CHECK_EQ(ROUTING_INDICATORS_eUpdateSources(auSources), 0);
  for (uint32_t uLed = 0; uLed < LEDS_COUNT; uLed++) {
    CORE_CHECK_EQ(psLayer(0)[uLed].uFlags, LEDS_FRAME_REDRAW);
  }
  LEDs_RGBConverter_vUpdateNew();
  /* The code stored on layer 2 earlier appears without being written again, since the change of
     sources marked the LED. */
  CORE_CHECK_EQ(uFrameValue(sKey.uRgbDriver, sKey.uRgbLine, sKey.uRgbTriple, 1), 1023);
  LedsFrameEntry sEntry;
  /* Conversion clears the mark when it takes an entry, so a second request finds nothing to do. */
  CORE_CHECK_EQ(LEDs_FrameBuffer_eGetItemForProcessing(KEY_LED, &sEntry), 0); /* taken */
}

static void testBrightnessCurveAndGains(void) {
  static const struct {
    /* Above 0 the points fit 0.05 + 0.95 x (set point / 100)², so 50 gives 0.05 + 0.2375 = 0.2875.
       Set point 0 is fully dark and does not stop at 0.05; values over 100 count as 100. */
    uint32_t uSetpoint;
    uint32_t uFactorPermille10; /* factor x 10000 */
  } casCurve[] = {{0, 0}, {1, 501}, {50, 2875}, {100, 10000}, {150, 10000}};
  for (uint32_t i = 0; i < CORE_TEST_COUNT(casCurve); i++) {
    /* Resetting first makes sure that the pending gains checked below come from this set point and
       not from the row before. */
    LEDs_BrightnessControl_vResetState();
    LEDs_Globals_vUpdateBrightness(casCurve[i].uSetpoint);
    CORE_CHECK_EQ((uint32_t)(LEDs_Globals_fGetBrightnessFactor() * 10000.0f + 0.5f), casCurve[i].uFactorPermille10);
    CORE_CHECK_EQ(LEDs_BrightnessControl_uGetPending(LEDS_DRIVER_COUNT - 1u), LEDS_GAIN_ALL);
  }
  /* Set point 0 darkens through the gains; the frame buffer keeps its codes. */
  (void)LEDs_FrameBuffer_eUpdateSingle(KEY_LED, 0x07, 0u);
  LEDs_Globals_vUpdateBrightness(0);
  CORE_CHECK_EQ(LEDs_BrightnessControl_uGetGainRed(1, LEDs_Globals_fGetBrightnessFactor()), 0);
  CORE_CHECK_EQ(psLayer(0)[KEY_LED].uCode, 0x07);
  /* Full brightness: the defaults compensated for the LED type of the chip. */
  CORE_CHECK_EQ(LEDs_BrightnessControl_uGetGainRed(0, 1.0f), 255);
  CORE_CHECK_EQ(LEDs_BrightnessControl_uGetGainGreen(1, 1.0f), 145);
  CORE_CHECK_EQ(LEDs_BrightnessControl_uGetGainBlue(1, 1.0f), 251);
  /* Simply scaling the full gain would give 145 x 0.2875 = 41; the expected 30 shows that the
     factor is not just applied to the final value. */
  CORE_CHECK_EQ(LEDs_BrightnessControl_uGetGainGreen(1, 0.2875f), 30);
  /* Has to come before the call with factor 2.0, which leaves this very line in the trace. */
  CORE_CHECK(!CoreTest_bTraceHasLine("WARN ", "LED gain truncated: corrected value exceeds maximum.\n"));
  CORE_CHECK_EQ(LEDs_BrightnessControl_uGetGainGreen(1, 2.0f), 255);
  CORE_CHECK(CoreTest_bTraceHasLine("WARN ", "LED gain truncated: corrected value exceeds maximum.\n"));
  /* A chip number past the end gives gain 0. */
  CORE_CHECK_EQ(LEDs_BrightnessControl_uGetGainRed(LEDS_DRIVER_COUNT, 1.0f), 0);
}

static void testFrameImagesRefuseOutsideTheChip(void) {
  CORE_CHECK_EQ(LEDs_DriverArch_iSetupFrame(0, LEDS_SCAN_LINES_MAX + 1u), -1);
  /* The refused call comes first; this one then sets two lines, on which the limits below depend. */
  CORE_CHECK_EQ(LEDs_DriverArch_iSetupFrame(0, 2), 0);
  uint8_t *puFrame = NULL;
  uint32_t uLength = 0;
  CORE_CHECK_EQ(LEDs_DriverArch_iGetPtrFrame(0, &puFrame, &uLength), 0);
  /* 2 header bytes and 2 lines of 24 bytes. */
  CORE_CHECK_EQ(uLength, 50);
  CORE_CHECK_EQ(puFrame[0], 0x00);
  CORE_CHECK_EQ(puFrame[1], 0xAA);
  CORE_CHECK_EQ(LEDs_DriverArch_iSetLEDBlue(0, 1, 3, 0x3FF), 0);
  /* The 10-bit value 0x3FF is stored low byte first in the last two of the 50 bytes. */
  CORE_CHECK_EQ(puFrame[48], 0xFF);
  CORE_CHECK_EQ(puFrame[49], 0x03);
  CORE_CHECK_EQ(LEDs_DriverArch_iSetLEDRed(0, 2, 0, 1), -1);
  CORE_CHECK_EQ(LEDs_DriverArch_iSetLEDGreen(0, 0, 4, 1), -1);
  CORE_CHECK_EQ(LEDs_DriverArch_iClearLED(LEDS_DRIVER_COUNT, 0, 0), -1);
  CORE_CHECK_EQ(LEDs_DriverArch_iGetPtrFrame(LEDS_DRIVER_COUNT, &puFrame, &uLength), -1);
}

static const CoreTestCase casCases[] = {
    {"WiringReachesChannelsOnceEach", testWiringReachesChannelsOnceEach},
    {"WiringExamplesOfTheK61", testWiringExamplesOfTheK61},
    {"TrimClassesAndPaletteClamping", testTrimClassesAndPaletteClamping},
    {"KeyLedIsRgb", testKeyLedIsRgb},
    {"SingleColourLed", testSingleColourLed},
    {"RgbWithWhiteAndItsTwin", testRgbWithWhiteAndItsTwin},
    {"UnwiredAndUnmarkedLedsChangeNothing", testUnwiredAndUnmarkedLedsChangeNothing},
    {"ShownLayerFollowsTheGroupSource", testShownLayerFollowsTheGroupSource},
    {"BrightnessCurveAndGains", testBrightnessCurveAndGains},
    {"FrameImagesRefuseOutsideTheChip", testFrameImagesRefuseOutsideTheChip},
};

const CoreTestSuite csLedsConversionTests = {"LedsConversion", casCases, CORE_TEST_COUNT(casCases)};
