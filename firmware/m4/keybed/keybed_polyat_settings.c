/*
 * Holds the keybed's own channel modes and the curve parameters of the two key colours. Setters
 * check their index, then convert a byte into the stored value; the message filter and the
 * pressure curve read the results through the pointers returned here.
 */
#include "keybed/keybed_polyat_settings.h"

#include <stddef.h>
#include <string.h>

#define KEYBED_POLYAT_PARAMS_DEFAULT {3.0f, 127.0f, 0.0f}

/* Zero at start means mode off on every channel; polyphonic applies once the settings are reset. */
static KeybedPolyATModes sPolyAT;
/* One initialiser per colour: a third colour without its own entry would start with exponent, gain
   and threshold 0. */
static KeybedPolyATParams asParams[KEYBED_KEY_COLOURS] = {KEYBED_POLYAT_PARAMS_DEFAULT, KEYBED_POLYAT_PARAMS_DEFAULT};

void Keybed_PolyAT_vResetSettings(void) {
  Keybed_PolyAT_vInit(&sPolyAT);
  for (uint32_t i = 0; i < KEYBED_KEY_COLOURS; i++) {
    asParams[i] = (KeybedPolyATParams)KEYBED_POLYAT_PARAMS_DEFAULT;
  }
}

KeybedPolyATModes *Keybed_psGetPolyATModes(void) { return &sPolyAT; }

void Keybed_PolyAT_vInit(KeybedPolyATModes *psModes) {
  memset(psModes, 0, sizeof *psModes);
  for (uint32_t i = 0; i < KEYBED_POLYAT_CHANNELS; i++) {
    psModes->asChannels[i].uMode = KEYBED_POLYAT_MODE_POLYPHONIC;
  }
}

int32_t Keybed_PolyAT_eSetMode(KeybedPolyATModes *psModes, uint32_t uChannel, uint32_t uMode) {
  if (uChannel >= KEYBED_POLYAT_CHANNELS || uMode > KEYBED_POLYAT_MODE_POLYPHONIC) {
    return 2;
  }
  KeybedPolyATChannel *psChannel = &psModes->asChannels[uChannel];
  /* Pressures summed under the previous mode are cleared with it, otherwise keys released
     meanwhile would stay in the sum. */
  memset(psChannel, 0, sizeof *psChannel);
  psChannel->uMode = (uint8_t)uMode;
  return 0;
}

int32_t Keybed_iConfigPolyATRxCallback(uint32_t uChannel, uint32_t uMode) {
  return Keybed_PolyAT_eSetMode(&sPolyAT, uChannel, uMode);
}

static float fScaled(uint8_t uValue, float fRange) { return fRange * (float)uValue / 255.0f; }

int32_t Keybed_PolyAT_eSetBehaviour(uint32_t uColour, uint8_t uValue) {
  if (uColour >= KEYBED_KEY_COLOURS) {
    return 1;
  }
  /* Byte 170 gives exponent 3. The result is at least 1, so the curve keeps a zero level at zero. */
  asParams[uColour].fExponent = 1.0f + fScaled(uValue, 3.0f);
  return 0;
}

int32_t Keybed_PolyAT_eSetGain(uint32_t uColour, uint8_t uValue) {
  if (uColour >= KEYBED_KEY_COLOURS) {
    return 1;
  }
  /* Byte 0 gives 95.25 and 255 gives 158.75; the default 127 lies midway. */
  asParams[uColour].fGain = 95.25f + fScaled(uValue, 63.5f);
  return 0;
}

int32_t Keybed_PolyAT_eSetThreshold(uint32_t uColour, uint8_t uValue) {
  if (uColour >= KEYBED_KEY_COLOURS) {
    return 1;
  }
  asParams[uColour].fThreshold = fScaled(uValue, 0.75f);
  return 0;
}

const KeybedPolyATParams *Keybed_PolyAT_psGetParams(uint32_t uColour) {
  return uColour < KEYBED_KEY_COLOURS ? &asParams[uColour] : NULL;
}
