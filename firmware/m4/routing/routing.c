/*
 * Keeps a destination byte for each control group and derives two bit masks from them, one for the
 * USB host and one for Linux. Whatever changes the bytes ends by rebuilding the masks, and the
 * report sender looks only at the masks. Start, stop and reset also carry the MIDI routing or the
 * indicators along, and an operating modes report is split between the destinations here and the
 * indicator sources.
 */
#include "routing/routing.h"

#include "intercore/intercore_hid.h"
#include "routing/routing_indicators.h"
#include "routing/routing_midi.h"
#include "system/trace_log.h"
#include "usb/usbd_custom_hid_if.h"

/* Offsets into the report: the id is byte 0, the destinations start at 1 and the sources at 1 + 8
   = 9. */
#define ROUTING_REPORT_DESTINATIONS 1u
#define ROUTING_REPORT_SOURCES (ROUTING_REPORT_DESTINATIONS + ROUTING_CONTROL_GROUPS)

static uint8_t aeRoutingControlDestinations[ROUTING_CONTROL_GROUPS];
static uint8_t uMaskHIDToUSB;
static uint8_t uMaskHIDToLinux;

/* Built in locals and stored once, so a reading task doesn't meet a half-built mask. With the
   defaults, groups 1 to 7 set their bits and the USB mask is 0xFE, the Linux mask 0. */
static void vUpdateMasks(void) {
  uint8_t uToUSB = 0;
  uint8_t uToLinux = 0;
  for (uint32_t i = 0; i < ROUTING_CONTROL_GROUPS; i++) {
    uToUSB |= (uint8_t)(((aeRoutingControlDestinations[i] & ROUTING_DEST_HID_USB) != 0u ? 1u : 0u) << i);
    uToLinux |= (uint8_t)(((aeRoutingControlDestinations[i] & ROUTING_DEST_HID_LINUX) != 0u ? 1u : 0u) << i);
  }
  uMaskHIDToUSB = uToUSB;
  uMaskHIDToLinux = uToLinux;
}

void ROUTING_vInit(void) {
  aeRoutingControlDestinations[ROUTING_GROUP_KEYS] = ROUTING_DEST_MIDI_USB;
  for (uint32_t i = ROUTING_GROUP_KEYS + 1u; i < ROUTING_CONTROL_GROUPS; i++) {
    aeRoutingControlDestinations[i] = ROUTING_DEST_HID_USB;
  }
  vUpdateMasks();
  ROUTING_INDICATORS_vInit();
  ROUTING_MIDI_vInit();
}

void ROUTING_vDeInit(void) {
  for (uint32_t i = 0; i < ROUTING_CONTROL_GROUPS; i++) {
    aeRoutingControlDestinations[i] = 0;
  }
  vUpdateMasks();
  ROUTING_MIDI_vDeInit();
}

void ROUTING_vResetState(void) {
  ROUTING_vDeInit();
  ROUTING_INDICATORS_vResetState();
}

int32_t ROUTING_CONTROLS_eUpdateDestinations(const uint8_t *puDestinations) {
  int32_t eResult = 0;
  for (uint32_t i = 0; i < ROUTING_CONTROL_GROUPS; i++) {
    /* 63 is the highest value taken; a byte of 64 or more leaves its group's old destination in
       place. */
    if (puDestinations[i] < ROUTING_DEST_LIMIT) {
      aeRoutingControlDestinations[i] = puDestinations[i];
    } else {
      eResult = 1;
    }
  }
  /* Needed even after an invalid byte, since others may have been stored. */
  vUpdateMasks();
  return eResult;
}

uint8_t ROUTING_CONTROLS_uGetDestination(uint32_t uGroup) {
  /* A group out of range reads as 0, the same as no destination. */
  return uGroup < ROUTING_CONTROL_GROUPS ? aeRoutingControlDestinations[uGroup] : 0u;
}

uint8_t ROUTING_CONTROLS_uGetMaskHIDToUSB(void) { return uMaskHIDToUSB; }

uint8_t ROUTING_CONTROLS_uGetMaskHIDToLinux(void) { return uMaskHIDToLinux; }

int32_t ROUTING_eUpdateOperatingModes(const uint8_t *puReport) {
  int32_t eResult = 0;
  int32_t eCode = ROUTING_CONTROLS_eUpdateDestinations(&puReport[ROUTING_REPORT_DESTINATIONS]);
  if (eCode != 0) {
    TraceLog_vError("%s: Updating control destinations failed with code %d.\n", "ROUTING_eUpdateOperatingModes",
                    (int)eCode);
    eResult = 1;
  }
  /* Runs even when the destinations failed, so one bad half doesn't hold back the other. */
  eCode = ROUTING_INDICATORS_eUpdateSources(&puReport[ROUTING_REPORT_SOURCES]);
  if (eCode != 0) {
    TraceLog_vError("%s: Updating indicator sources failed with code %d.\n", "ROUTING_eUpdateOperatingModes",
                    (int)eCode);
    eResult = 1;
  }
  return eResult;
}

int32_t ROUTING_CONTROLS_iHIDReportTx(const uint8_t *puReport, uint32_t uLength, uint32_t uGroups) {
  int32_t iResult = 0;
  /* One routed group is enough: uGroups 0x21 against mask 0xFE sends, because of bit 5. The two
     sends are independent, so a failed USB send doesn't keep the report from Linux. */
  if ((uGroups & uMaskHIDToUSB) != 0u) {
    iResult += CUSTOM_HID_SendReport(puReport, uLength);
  }
  if ((uGroups & uMaskHIDToLinux) != 0u) {
    iResult += Intercore_HID_iRemoteTx(puReport, uLength);
  }
  return iResult;
}
