/*
 * Applies a channel's aftertouch mode to one key message at a time, editing the message in place
 * or telling the caller to drop it. In channel mode each pressed key holds a slot with its last
 * pressure, and the channel's sum equals the total of its slots. Pressure messages and note-offs
 * update slot and sum together, which keeps the unsigned sum from going below zero.
 */
#include "keybed/keybed_polyat.h"

#include <stddef.h>

#define STATUS_NOTE_OFF 0x80u
#define STATUS_NOTE_ON 0x90u
#define STATUS_POLY_PRESSURE 0xA0u
#define STATUS_CHANNEL_PRESSURE 0xD0u
#define CHANNEL_PRESSURE_MAX 127u

static uint32_t uStatus(const Ump *psUmp) { return (psUmp->auWords[0] >> 16) & 0xFFu; }
static uint8_t uData1(const Ump *psUmp) { return (uint8_t)(psUmp->auWords[0] >> 8); }
static uint8_t uData2(const Ump *psUmp) { return (uint8_t)psUmp->auWords[0]; }

/* May return a slot whose pressure is 0: a freed slot keeps its note, and the same key then takes
   it again. */
static KeybedPolyATSlot *psFindNote(KeybedPolyATChannel *psChannel, uint8_t uNote) {
  for (uint32_t i = 0; i < KEYBED_POLYAT_SLOTS; i++) {
    if (psChannel->asSlots[i].uNote == uNote) {
      return &psChannel->asSlots[i];
    }
  }
  return NULL;
}

static KeybedPolyATSlot *psFindFree(KeybedPolyATChannel *psChannel) {
  for (uint32_t i = 0; i < KEYBED_POLYAT_SLOTS; i++) {
    if (psChannel->asSlots[i].uPressure == 0u) {
      return &psChannel->asSlots[i];
    }
  }
  return NULL;
}

/* Mode 1: the pressure of one key into the sum, the message into channel
 * pressure. */
static int32_t eFoldPressure(KeybedPolyATChannel *psChannel, Ump *psUmp) {
  uint8_t uNote = uData1(psUmp);
  uint8_t uPressure = uData2(psUmp);
  uint32_t uSumOld = psChannel->uSum;
  uint32_t uSum = uSumOld;
  KeybedPolyATSlot *psSlot = psFindNote(psChannel, uNote);
  if (psSlot == NULL) {
    psSlot = psFindFree(psChannel);
    /* An eleventh key is dropped while all ten slots hold pressure; it does not count in the sum. */
    if (psSlot == NULL) {
      return KEYBED_POLYAT_DROP;
    }
    psSlot->uNote = uNote;
  }
  uSum = uSum - psSlot->uPressure + uPressure;
  psSlot->uPressure = uPressure;
  psChannel->uSum = uSum;
  /* Slot and sum are already updated, but the channel value would be 127 again. A sum going from
     150 to 160 is dropped; from 150 to 120 sends 120. */
  if (uSumOld >= CHANNEL_PRESSURE_MAX && uSum >= CHANNEL_PRESSURE_MAX) {
    return KEYBED_POLYAT_DROP;
  }
  uint32_t uValue = uSum < CHANNEL_PRESSURE_MAX ? uSum : CHANNEL_PRESSURE_MAX;
  uint32_t uChannelBits = uStatus(psUmp) & 0x0Fu;
  /* Type and group in the top byte stay. On channel 3 with no other key held, 0x20A33C40 becomes
     0x20D34000. */
  psUmp->auWords[0] =
      (psUmp->auWords[0] & 0xFF000000u) | ((STATUS_CHANNEL_PRESSURE | uChannelBits) << 16) | (uValue << 8);
  return KEYBED_POLYAT_PASS;
}

static int32_t eProcessChannelPressure(KeybedPolyATChannel *psChannel, Ump *psUmp) {
  switch (uStatus(psUmp) & 0xF0u) {
    case STATUS_NOTE_ON:
      return KEYBED_POLYAT_PASS;
    case STATUS_NOTE_OFF: {
      KeybedPolyATSlot *psSlot = psFindNote(psChannel, uData1(psUmp));
      if (psSlot != NULL) {
        /* The note-off itself passes unchanged; the lower sum shows in a later pressure message. */
        psChannel->uSum -= psSlot->uPressure;
        psSlot->uPressure = 0;
      }
      return KEYBED_POLYAT_PASS;
    }
    case STATUS_POLY_PRESSURE:
      return eFoldPressure(psChannel, psUmp);
    default:
      return KEYBED_POLYAT_NOT_A_KEY_MESSAGE;
  }
}

int32_t Keybed_PolyAT_eProcessUMP(KeybedPolyATModes *psModes, Ump *psUmp) {
  KeybedPolyATChannel *psChannel = &psModes->asChannels[uStatus(psUmp) & 0x0Fu];
  switch (psChannel->uMode) {
    case KEYBED_POLYAT_MODE_OFF:
      return (uStatus(psUmp) & 0xF0u) == STATUS_POLY_PRESSURE ? KEYBED_POLYAT_DROP : KEYBED_POLYAT_PASS;
    case KEYBED_POLYAT_MODE_CHANNEL:
      return eProcessChannelPressure(psChannel, psUmp);
    default:
      return KEYBED_POLYAT_PASS;
  }
}
