/*
 * Supplies the shared polling machine with what is particular to the capacitive key chip. csChip
 * names the registers, buffers and functions; two bytes of key state arrive in auReadings, and
 * vProcessBufferNew copies them into a ring snapshot. vCompare then sends the differences to MIDI
 * and HID according to the routing of each control group. In the other direction, new
 * sensitivities are stored in auSensitivity, marked pending in sState and written to the chip by
 * iWriteSensitivity.
 */
#include "k32/k32_capsense_copro.h"

#include <stddef.h>

#include "k32/k32_polling_chip.h"
#include "k32/k32_snapshot_ring.h"
#include "midi_embedded/midi_embedded_messages.h"
#include "routing/routing.h"
#include "routing/routing_midi.h"
#include "system/trace_log.h"

#define CAPSENSE_REG_KEYS 8u
#define CAPSENSE_REG_SENSITIVITY 216u
#define CAPSENSE_SENSITIVITY_MIN 8u
#define CAPSENSE_SENSITIVITY_MAX 100u
#define CAPSENSE_REPORT_ID 0x03u
#define CAPSENSE_REPORT_LENGTH 3u
/* One byte more than the report, so a 4-byte slot holds id, buttons and touch with one left over. */
#define CAPSENSE_STRIDE 4u
#define CAPSENSE_BUTTONS_BYTE 1u
#define CAPSENSE_TOUCH_BYTE 2u

#define CAPSENSE_DEST_MIDI (ROUTING_DEST_MIDI_USB | ROUTING_DEST_MIDI_DIN | ROUTING_DEST_MIDI_LINUX)
#define CAPSENSE_DEST_HID (ROUTING_DEST_HID_USB | ROUTING_DEST_HID_LINUX)

uint32_t eStateK32CapsenseCoproFSM = COPRO_STATE_CREATED;

/* Values as set, not limited: a key set to 3 reads back as 3 while the chip gets 8. */
static uint8_t auSensitivity[K32_CAPSENSE_KEYS];
static K32ChipState sState;
static uint8_t asBufferK32Capsense[K32_SNAPSHOT_RING_LENGTH * CAPSENSE_STRIDE];
static K32SnapshotRing sRing = {asBufferK32Capsense, CAPSENSE_STRIDE, CAPSENSE_REPORT_ID,
                                "K32_Capsense_Copro_vProcessBufferNew", 0, 0};
static uint8_t auReadings[2];
static CoproDriverObject sObject;
static CoproTimeout sTimeout;

/* Lets the shared machine have all sensitivities written again, without any of them having
   changed. */
static void vRequestRefresh(void) { K32Chip_vMarkPending(&sState); }

static bool bHas(uint32_t uGroup, uint8_t uBits) { return (ROUTING_CONTROLS_uGetDestination(uGroup) & uBits) != 0u; }

/* Template buttons as MIDI without LEDs, the report by changed byte. */
static void vCompare(const uint8_t *puReference, uint8_t *puSnapshot) {
  /* From 0x05 to 0x04 the difference is 0x01: button 0 changed, and its bit in the snapshot is 0. */
  uint8_t uButtonsChanged = puReference[CAPSENSE_BUTTONS_BYTE] ^ puSnapshot[CAPSENSE_BUTTONS_BYTE];
  if (bHas(ROUTING_GROUP_TEMPLATE_BUTTONS, CAPSENSE_DEST_MIDI)) {
    for (uint32_t uBit = 0; uBit < 8u; uBit++) {
      uint8_t uMask = (uint8_t)(1u << uBit);
      Ump sUmp;
      if ((uButtonsChanged & uMask) != 0u &&
          Buttons_iCreateMIDIMessage(uBit, puSnapshot[CAPSENSE_BUTTONS_BYTE] & uMask, &sUmp) == 0) {
        (void)ROUTING_MIDI_eControlTx(&sUmp, ROUTING_GROUP_TEMPLATE_BUTTONS);
      }
    }
  }
  /* Both groups share a single report, so a button and a touch change in one snapshot cause one
     transmission with two group bits. */
  uint32_t uGroups = 0;
  if (bHas(ROUTING_GROUP_TEMPLATE_BUTTONS, CAPSENSE_DEST_HID) && uButtonsChanged != 0u) {
    uGroups |= 1u << ROUTING_GROUP_TEMPLATE_BUTTONS;
  }
  if (bHas(ROUTING_GROUP_ENCODERS, CAPSENSE_DEST_HID) &&
      puReference[CAPSENSE_TOUCH_BYTE] != puSnapshot[CAPSENSE_TOUCH_BYTE]) {
    uGroups |= 1u << ROUTING_GROUP_ENCODERS;
  }
  if (uGroups != 0u) {
    (void)ROUTING_CONTROLS_iHIDReportTx(puSnapshot, CAPSENSE_REPORT_LENGTH, uGroups);
  }
}

static void vProcessBufferNew(void) {
  uint8_t *puSnapshot = K32Ring_puWrite(&sRing);
  /* The slot must be complete before K32Ring_vTakeNew, which is given vCompare to judge it. */
  puSnapshot[CAPSENSE_BUTTONS_BYTE] = auReadings[0];
  puSnapshot[CAPSENSE_TOUCH_BYTE] = auReadings[1];
  K32Ring_vTakeNew(&sRing, vCompare);
}

/* BS83B16A_WriteSensitivity: the 16 values limited to 8-100, then their
 * 8-bit sum. */
static int32_t iWriteSensitivity(CoproDriverObject *psDriver) {
  /* Nothing pending counts as success, without a register write. */
  if (!K32Chip_bTakePending(&sState)) {
    return 0;
  }
  uint8_t auBlock[K32_CAPSENSE_KEYS + 1u];
  uint8_t uSum = 0;
  for (uint32_t i = 0; i < K32_CAPSENSE_KEYS; i++) {
    uint8_t uValue = auSensitivity[i] < CAPSENSE_SENSITIVITY_MIN ? CAPSENSE_SENSITIVITY_MIN : auSensitivity[i];
    uValue = uValue > CAPSENSE_SENSITIVITY_MAX ? CAPSENSE_SENSITIVITY_MAX : uValue;
    auBlock[i] = uValue;
    /* The limited values are summed, not the stored ones. With the reset values the sum is 8 * 16
       + 8 * 32 = 384, which leaves 128 in 8 bits. */
    uSum = (uint8_t)(uSum + uValue);
  }
  auBlock[K32_CAPSENSE_KEYS] = uSum;
  int32_t iResult = Copro_iWriteReg(psDriver, CAPSENSE_REG_SENSITIVITY, auBlock, sizeof auBlock);
  /* Called for failures too, so the shared state learns how the write ended. */
  K32Chip_vEndWrite(&sState, iResult);
  return iResult;
}

static void vPost(uint32_t uSignal) { (void)Sch_ePostEvent(K32_CAPSENSE_COPRO_PRIORITY, uSignal, 0); }
static void vGranted(void) { vPost(COPRO_SIGNAL_BUS_GRANTED); }
static void vRxComplete(void) { vPost(COPRO_SIGNAL_TRANSFER_DONE); }
/* Logs the error and posts no signal, so the machine does not learn of it from here. */
static void vError(uint32_t uErrorCode) {
  TraceLog_vError("Capsense Copro: I2c failed with error code: 0x%08lx\n", (unsigned long)uErrorCode);
}
static const ArbiterI2CCallbacks csCallbacksArbiter = {vGranted, NULL, vRxComplete, vError};

static const K32PollingChip csChip = {
    .sModule = {.uPriority = K32_CAPSENSE_COPRO_PRIORITY,
                .uAddress = K32_CAPSENSE_COPRO_ADDRESS,
                .cResetPort = 'F',
                .uResetPin = 3,
                .pcNameStartReset = "K32_Capsense_Copro_FSM_vStartReset",
                .pcNameFinishReset = "K32_Capsense_Copro_FSM_vFinishReset",
                .psDriver = &sObject,
                .psTimeout = &sTimeout,
                .pfRequestRefresh = vRequestRefresh,
                .pfProcessBufferNew = vProcessBufferNew},
    .sMachine = K32_CHIP_MACHINE(&eStateK32CapsenseCoproFSM, "vK32CapsenseCoproFSMErrorHandler"),
    .psCallbacksArbiter = &csCallbacksArbiter,
    .psState = &sState,
    .psRing = &sRing,
    .uTickSlot = K32_CAPSENSE_COPRO_TICK_SLOT,
    .pcNameInit = "K32_Capsense_Copro_FSM_vInit",
    .pfWriteSettings = iWriteSensitivity,
    .uRegisterReadings = CAPSENSE_REG_KEYS,
    .uLengthReadings = sizeof auReadings,
    .puReadings = auReadings,
};

void K32_Capsense_Copro_vResetState(void) {
  for (uint32_t i = 0; i < K32_CAPSENSE_KEYS; i++) {
    auSensitivity[i] = i < 8u ? 16u : 32u;
  }
  K32Chip_vResetState(&csChip);
}

int32_t K32_Capsense_Copro_Config_eSetItem(uint32_t uItem, uint32_t uKey, uint8_t uValue) {
  if (uItem != 0u || uKey >= K32_CAPSENSE_KEYS) {
    return 2;
  }
  /* Stored first, so that a write triggered by the mark picks up the new value. */
  auSensitivity[uKey] = uValue;
  K32Chip_vMarkPending(&sState);
  return 0;
}

uint8_t K32_Capsense_Copro_Config_uGetSensitivity(uint32_t uKey) {
  return uKey < K32_CAPSENSE_KEYS ? auSensitivity[uKey] : 0u;
}

/* The pointer comes from the ring; no copy is made here. */
uint8_t *K32_Capsense_Copro_puGetReport(void) { return K32Ring_puReference(&sRing); }

static SchEvent asQueue[K32_CAPSENSE_COPRO_QUEUE_LENGTH];

void K32_Capsense_Copro_vCreateTask(void) {
  K32Chip_vCreateTask(&csChip, vK32CapsenseCoproFSMTask, asQueue, K32_CAPSENSE_COPRO_QUEUE_LENGTH);
}

void vK32CapsenseCoproFSMTask(SchEvent *psEvent) { K32Chip_vDispatch(&csChip, psEvent); }
