#include "touchstrip/touchstrip_copro_report.h"

#include <stdbool.h>
#include <string.h>

#include "midi_embedded/midi_embedded_keys.h"
#include "midi_embedded/midi_embedded_messages.h"
#include "routing/routing.h"
#include "routing/routing_midi.h"
#include "system/byte_order.h"
#include "system/trace_log.h"
#include "touchstrip/octave_section.h"
#include "touchstrip/touchstrip_leds.h"

#define TOUCHSTRIP_COPRO_RING 4u
#define TOUCHSTRIP_COPRO_STRIDE 16u
#define TOUCHSTRIP_BUTTONS_BYTE 1u
#define TOUCHSTRIP_POSITION_BYTE 4u
#define TOUCHSTRIP_ROOT_KEY_BYTE 12u
#define TOUCHSTRIP_OCTAVE_BITS 0x06u
#define TOUCHSTRIP_FIXED_VELOCITY_BIT 0x01u

#define TOUCHSTRIP_DEST_MIDI (ROUTING_DEST_MIDI_USB | ROUTING_DEST_MIDI_DIN | ROUTING_DEST_MIDI_LINUX)
#define TOUCHSTRIP_DEST_HID (ROUTING_DEST_HID_USB | ROUTING_DEST_HID_LINUX)

static uint8_t asBufferTouchstrip[TOUCHSTRIP_COPRO_RING][TOUCHSTRIP_COPRO_STRIDE];
static volatile uint8_t uWriteTouchstrip;
static volatile uint8_t uReadTouchstrip;

void Touchstrip_Copro_vResetReport(void) {
  memset(asBufferTouchstrip, 0, sizeof asBufferTouchstrip);
  for (uint32_t i = 0; i < TOUCHSTRIP_COPRO_RING; i++) {
    asBufferTouchstrip[i][0] = TOUCHSTRIP_COPRO_REPORT_ID;
  }
  uWriteTouchstrip = 0;
  uReadTouchstrip = 0;
}

uint8_t *Touchstrip_Copro_puGetReport(void) { return asBufferTouchstrip[uReadTouchstrip]; }

int32_t Touchstrip_Copro_iGetCurrValueWheel(uint32_t uWheel) {
  return uWheel < TOUCHSTRIP_COPRO_WHEELS
             ? ByteOrder_uGetU16(&asBufferTouchstrip[uReadTouchstrip][TOUCHSTRIP_COPRO_REPORT_WHEELS + 2u * uWheel])
             : 0;
}

uint8_t *Touchstrip_Copro_puGetWriteSnapshot(void) {
  asBufferTouchstrip[uWriteTouchstrip][0] = TOUCHSTRIP_COPRO_REPORT_ID;
  return asBufferTouchstrip[uWriteTouchstrip];
}

static bool bChanged(const uint8_t *puReference, const uint8_t *puSnapshot, uint32_t uFirst, uint32_t uCount) {
  return memcmp(&puReference[uFirst], &puSnapshot[uFirst], uCount) != 0;
}

static bool bHas(uint32_t uGroup, uint8_t uBits) { return (ROUTING_CONTROLS_uGetDestination(uGroup) & uBits) != 0u; }

static uint32_t uCompare(const uint8_t *puReference, uint8_t *puSnapshot) {
  uint32_t uGroups = 0;
  if (bHas(ROUTING_GROUP_OCTAVE, ROUTING_DEST_INTERNAL)) {
    OctaveSection_vProcessInternal(puReference, puSnapshot);
  }
  puSnapshot[TOUCHSTRIP_ROOT_KEY_BYTE] = (uint8_t)OctaveSection_iGetRootKey();
  uint8_t uButtonsChanged = puReference[TOUCHSTRIP_BUTTONS_BYTE] ^ puSnapshot[TOUCHSTRIP_BUTTONS_BYTE];
  if (bHas(ROUTING_GROUP_OCTAVE, TOUCHSTRIP_DEST_HID) && (uButtonsChanged & TOUCHSTRIP_OCTAVE_BITS) != 0u) {
    uGroups |= 1u << ROUTING_GROUP_OCTAVE;
  }
  if (bHas(ROUTING_GROUP_OTHER_BUTTONS, TOUCHSTRIP_DEST_HID) && (uButtonsChanged & TOUCHSTRIP_FIXED_VELOCITY_BIT) != 0u) {
    uGroups |= 1u << ROUTING_GROUP_OTHER_BUTTONS;
  }
  uint16_t uPosition = ByteOrder_uGetU16(&puSnapshot[TOUCHSTRIP_POSITION_BYTE]);
  Ump sUmp;
  if (bHas(ROUTING_GROUP_TOUCHSTRIP, TOUCHSTRIP_DEST_MIDI) && uPosition != 0u &&
      uPosition != ByteOrder_uGetU16(&puReference[TOUCHSTRIP_POSITION_BYTE]) &&
      Touchstrip_iCreateMIDIMessage(0, uPosition, &sUmp) == 0) {
    (void)ROUTING_MIDI_eControlTx(&sUmp, ROUTING_GROUP_TOUCHSTRIP);
  }
  if (bHas(ROUTING_GROUP_TOUCHSTRIP, TOUCHSTRIP_DEST_HID) && bChanged(puReference, puSnapshot, 4u, 4u)) {
    uGroups |= 1u << ROUTING_GROUP_TOUCHSTRIP;
  }
  if (bHas(ROUTING_GROUP_WHEELS, TOUCHSTRIP_DEST_MIDI)) {
    for (uint32_t w = 0; w < TOUCHSTRIP_COPRO_WHEELS; w++) {
      uint32_t uByte = TOUCHSTRIP_COPRO_REPORT_WHEELS + 2u * w;
      uint16_t uValue = ByteOrder_uGetU16(&puSnapshot[uByte]);
      if (uValue != ByteOrder_uGetU16(&puReference[uByte]) && Wheels_iCreateMIDIMessage(w, uValue, &sUmp) == 0) {
        (void)ROUTING_MIDI_eControlTx(&sUmp, ROUTING_GROUP_WHEELS);
      }
    }
  }
  if (bHas(ROUTING_GROUP_WHEELS, TOUCHSTRIP_DEST_HID) &&
      bChanged(puReference, puSnapshot, TOUCHSTRIP_COPRO_REPORT_WHEELS, 4u)) {
    uGroups |= 1u << ROUTING_GROUP_WHEELS;
  }
  return uGroups;
}

void Touchstrip_Copro_vProcessBufferNew(void) {
  uint8_t *puSnapshot = asBufferTouchstrip[uWriteTouchstrip];
  uWriteTouchstrip = (uint8_t)((uWriteTouchstrip + 1u) % TOUCHSTRIP_COPRO_RING);
  uint32_t uCount = (uWriteTouchstrip + TOUCHSTRIP_COPRO_RING - uReadTouchstrip) % TOUCHSTRIP_COPRO_RING;
  if (uCount == 2u) {
    uint32_t uGroups = uCompare(asBufferTouchstrip[uReadTouchstrip], puSnapshot);
    if (uGroups != 0u) {
      (void)ROUTING_CONTROLS_iHIDReportTx(puSnapshot, TOUCHSTRIP_COPRO_REPORT_LENGTH, uGroups);
    }
    Touchstrip_vUpdateLEDs(puSnapshot);
    uReadTouchstrip = (uint8_t)((uReadTouchstrip + 1u) % TOUCHSTRIP_COPRO_RING);
  } else if (uCount == 3u) {
    TraceLog_vError("%s: This should not happen! Check implementation.\n", "Touchstrip_Copro_vProcessBufferNew");
  }
}
