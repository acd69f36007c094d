#include "leds/leds_rgb_converter.h"

#include <stddef.h>

#include "leds/leds_driver_frames.h"
#include "leds/leds_frame_buffer.h"

/* A twin chain never visits more entries than the twin table holds. */
#define LEDS_TWIN_CHAIN_MAX LEDS_TWIN_COUNT

static uint16_t uChannelValue(float fTrim, float fColour) { return (uint16_t)(fTrim * fColour * LEDS_CHANNEL_FULL); }

static void vDriveRgb(const LedsWiring *psWiring, float fTrim, uint32_t uColour) {
  const LedsPaletteEntry *psPalette = LEDs_Palette_psGetItem(uColour);
  LedsRgb sRgb = {uChannelValue(fTrim, psPalette->fRed), uChannelValue(fTrim, psPalette->fGreen),
                  uChannelValue(fTrim, psPalette->fBlue)};
  (void)LEDs_DriverArch_iSetLED(psWiring->uRgbDriver, psWiring->uRgbLine, psWiring->uRgbTriple, &sRgb);
}

static void vDriveSingle(const LedsWiring *psWiring, uint16_t uValue) {
  (void)LEDs_DriverArch_iSetChannel(psWiring->uDriver, psWiring->uLine, psWiring->uTriple, psWiring->uChannel, uValue);
}

static void vDriveOne(const LedsWiring *psWiring, float fTrim, uint32_t uColour) {
  switch (psWiring->uKind) {
    case LEDS_KIND_SINGLE:
      vDriveSingle(psWiring, uColour != 0u ? uChannelValue(fTrim, 1.0f) : 0u);
      break;
    case LEDS_KIND_RGB:
      vDriveRgb(psWiring, fTrim, uColour);
      break;
    case LEDS_KIND_RGB_WHITE:
      if (uColour < LEDS_PALETTE_WHITE) {
        vDriveRgb(psWiring, fTrim, uColour);
        vDriveSingle(psWiring, 0u);
      } else {
        vDriveRgb(psWiring, fTrim, 0u);
        vDriveSingle(psWiring, uChannelValue(fTrim, 1.0f));
      }
      break;
    default:
      break;
  }
}

void LEDs_RGBConverter_vDrive(uint32_t uLed, const LedsMappingEntry *psEntry, uint8_t uCode) {
  float fTrim = LEDs_Trimming_fGetFactor(uLed, uCode & 3u);
  uint32_t uColour = (uCode >> 2) & 31u;
  for (uint32_t uHops = 0; psEntry != NULL && uHops <= LEDS_TWIN_CHAIN_MAX; uHops++) {
    LedsWiring sWiring;
    LEDs_Mapping_vDecode(psEntry, &sWiring);
    vDriveOne(&sWiring, fTrim, uColour);
    psEntry = sWiring.uTwin != 0u ? LEDs_Mapping_psGetTwin(sWiring.uTwin) : NULL;
  }
}

void LEDs_RGBConverter_vUpdateNew(void) {
  for (uint32_t uLed = 0; uLed < LEDS_COUNT; uLed++) {
    LedsFrameEntry sEntry;
    if (LEDs_FrameBuffer_eGetItemForProcessing(uLed, &sEntry) == 1) {
      LEDs_RGBConverter_vDrive(uLed, LEDs_Mapping_psGetItem(uLed), sEntry.uCode);
    }
  }
}
