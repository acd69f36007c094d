/*
 * The aftertouch settings of the keys: the mode of each MIDI channel (0 off,
 * 1 channel pressure, 2 polyphonic) with the pressures that channel pressure
 * sums, and, for white (colour 0) and black keys (1), the curve exponent,
 * gain and threshold.
 */
#ifndef KEYBED_POLYAT_SETTINGS_H
#define KEYBED_POLYAT_SETTINGS_H

#include <stdint.h>

#define KEYBED_POLYAT_CHANNELS 16u
#define KEYBED_POLYAT_MODE_OFF 0u
#define KEYBED_POLYAT_MODE_CHANNEL 1u
#define KEYBED_POLYAT_MODE_POLYPHONIC 2u
#define KEYBED_POLYAT_SLOTS 10u
#define KEYBED_KEY_COLOURS 2u

/* A key whose pressure counts in its channel's sum (pressure 0: free). */
typedef struct {
  uint8_t uNote;
  uint8_t uPressure;
} KeybedPolyATSlot;

typedef struct {
  uint8_t uMode;
  KeybedPolyATSlot asSlots[KEYBED_POLYAT_SLOTS];
  uint32_t uSum;
} KeybedPolyATChannel;

typedef struct {
  KeybedPolyATChannel asChannels[KEYBED_POLYAT_CHANNELS];
} KeybedPolyATModes;

typedef struct {
  float fExponent;
  float fGain;
  float fThreshold;
} KeybedPolyATParams;

/* The modes the keybed link applies. */
KeybedPolyATModes *Keybed_psGetPolyATModes(void);

/* Every channel polyphonic, no pressure held. */
void Keybed_PolyAT_vInit(KeybedPolyATModes *psModes);
/* Stores the mode and clears the channel's slots and sum: 0, or 2 for a
 * channel above 15 or a mode above 2. */
int32_t Keybed_PolyAT_eSetMode(KeybedPolyATModes *psModes, uint32_t uChannel, uint32_t uMode);
/* Keyboard items 0x00-0x0F of the command report: the keybed's own modes. */
int32_t Keybed_iConfigPolyATRxCallback(uint32_t uChannel, uint32_t uMode);

/* From a byte value v: exponent 1 + 3v/255, gain 95.25 + 63.5v/255,
 * threshold 0.75v/255. 0, or 1 for a colour above 1. */
int32_t Keybed_PolyAT_eSetBehaviour(uint32_t uColour, uint8_t uValue);
int32_t Keybed_PolyAT_eSetGain(uint32_t uColour, uint8_t uValue);
int32_t Keybed_PolyAT_eSetThreshold(uint32_t uColour, uint8_t uValue);
const KeybedPolyATParams *Keybed_PolyAT_psGetParams(uint32_t uColour);

/* Modes polyphonic, exponent 3, gain 127, threshold 0. */
void Keybed_PolyAT_vResetSettings(void);

#endif
