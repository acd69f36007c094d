/*
 * Turns the strip's two reading bytes into a position, a report snapshot, MIDI and the LED bar.
 * The polling machine calls vProcessBufferNew with fresh readings; it fills the ring's write slot,
 * and the ring calls vCompare once there is an earlier snapshot to compare with. The arbiter's
 * grant and receive callbacks only post signals to the task, so the machine moves on in the task's
 * dispatch. The sensitivity takes its own path: it is stored here, marked pending in sState and
 * written by iWriteSensitivity.
 */
#include "k32/k32_touchstrip_copro.h"

#include <stddef.h>

#include "k32/k32_polling_chip.h"
#include "k32/k32_slider_bars.h"
#include "k32/k32_snapshot_ring.h"
#include "midi_embedded/midi_embedded_messages.h"
#include "port/port.h"
#include "routing/routing.h"
#include "routing/routing_midi.h"
#include "system/byte_order.h"
#include "system/trace_log.h"

#define SLIDER_REG_POSITION_1 5u
#define SLIDER_REG_SENSITIVITY 224u
#define SLIDER_SENSITIVITY_DEFAULT 180u
#define SLIDER_FULL_SCALE 4096u
#define TOUCHSTRIP_REPORT_ID 0x04u
#define TOUCHSTRIP_REPORT_LENGTH 7u
/* Snapshots lie 8 bytes apart although the report has 7, so the ring takes 4 * 8 = 32 bytes and
   snapshot 2 starts at byte 16. */
#define TOUCHSTRIP_STRIDE 8u
#define TOUCHSTRIP_TIME_BYTE 1u
#define TOUCHSTRIP_POSITION_BYTE 3u
#define TOUCHSTRIP_BAR_LOW 160u
#define TOUCHSTRIP_BAR_HIGH 3952u

#define TOUCHSTRIP_DEST_MIDI (ROUTING_DEST_MIDI_USB | ROUTING_DEST_MIDI_DIN | ROUTING_DEST_MIDI_LINUX)
#define TOUCHSTRIP_DEST_HID (ROUTING_DEST_HID_USB | ROUTING_DEST_HID_LINUX)

uint32_t eStateK32TouchstripCoproFSM = COPRO_STATE_CREATED;

static uint8_t uSensitivity;
static K32ChipState sState;
static uint8_t asBufferK32Touchstrip[K32_SNAPSHOT_RING_LENGTH * TOUCHSTRIP_STRIDE];
static K32SnapshotRing sRing = {asBufferK32Touchstrip, TOUCHSTRIP_STRIDE, TOUCHSTRIP_REPORT_ID,
                                "K32_Touchstrip_Copro_vProcessBufferNew", 0, 0};
static uint8_t auReadings[2];
static CoproDriverObject sObject;
static CoproTimeout sTimeout;

static void vRequestRefresh(void) { K32Chip_vMarkPending(&sState); }

/* True as soon as one of the given destination bits is set for the group. */
static bool bHas(uint32_t uGroup, uint8_t uBits) { return (ROUTING_CONTROLS_uGetDestination(uGroup) & uBits) != 0u; }

static uint32_t uBarLED(uint32_t uPosition) {
  uint32_t uFirst = K32_Bar_uFirstLED(K32_BAR_TOUCHSTRIP);
  /* This branch also keeps the subtraction below from wrapping: 13 * 160 = 2080 is the smallest
     product it can take. */
  if (uPosition <= TOUCHSTRIP_BAR_LOW) {
    return uFirst;
  }
  if (uPosition < TOUCHSTRIP_BAR_HIGH) {
    /* Splits the 3792 positions from 160 to 3952 into 13 equal parts of about 292. Position 2056
       gives (26728 - 2080) >> 4 = 1540, and 1540 / 237 = 6, so LED 57. Position 3951 still gives
       12, LED 63; 3952 would give 13, one past the bar, which is why the upper limit is exclusive. */
    return uFirst + ((13u * uPosition - 2080u) >> 4) / 237u;
  }
  return uFirst + K32_BAR_LEDS - 1u;
}

static void vCompare(const uint8_t *puReference, uint8_t *puSnapshot) {
  uint16_t uPosition = ByteOrder_uGetU16(&puSnapshot[TOUCHSTRIP_POSITION_BYTE]);
  bool bChanged = uPosition != ByteOrder_uGetU16(&puReference[TOUCHSTRIP_POSITION_BYTE]);
  /* An unchanged position takes over the reference's time, so the time of the last change travels
     along from snapshot to snapshot. Only the low 16 bits of the tick are kept, so it wraps after
     65536 ms. */
  ByteOrder_vPutU16(&puSnapshot[TOUCHSTRIP_TIME_BYTE],
                    bChanged ? (uint16_t)Port_uGetTickMs() : ByteOrder_uGetU16(&puReference[TOUCHSTRIP_TIME_BYTE]));
  Ump sUmp;
  /* A lifted finger sends no MIDI, but it does go out as a HID report below, because that branch
     does not test for position 0. */
  if (bHas(ROUTING_GROUP_TOUCHSTRIP, TOUCHSTRIP_DEST_MIDI) && uPosition != 0u && bChanged &&
      Touchstrip_iCreateMIDIMessage(0, uPosition, &sUmp) == 0) {
    (void)ROUTING_MIDI_eControlTx(&sUmp, ROUTING_GROUP_TOUCHSTRIP);
  }
  if (bHas(ROUTING_GROUP_TOUCHSTRIP, TOUCHSTRIP_DEST_HID) && bChanged) {
    (void)ROUTING_CONTROLS_iHIDReportTx(puSnapshot, TOUCHSTRIP_REPORT_LENGTH, 1u << ROUTING_GROUP_TOUCHSTRIP);
  }
  if (uPosition != 0u) {
    K32_Bar_vMoveTo(K32_BAR_TOUCHSTRIP, uBarLED(uPosition));
  }
}

/* The chip counts from the strip's other end: the position is the reading
 * from full scale, 0 (not touched) for a reading of 0 or beyond full scale. */
static void vProcessBufferNew(void) {
  uint8_t *puSnapshot = K32Ring_puWrite(&sRing);
  uint32_t uReading = ((uint32_t)auReadings[0] << 8) | auReadings[1];
  /* Bytes 0x0F and 0x00 make 3840 and position 256. Readings 1 to 4095 give 4095 down to 1, so a
     reading in range cannot be mistaken for no touch. */
  uint16_t uPosition = uReading != 0u && uReading < SLIDER_FULL_SCALE ? (uint16_t)(SLIDER_FULL_SCALE - uReading) : 0u;
  /* vCompare puts the real time here. The first snapshot after a reset is not compared and keeps
     time 0. */
  ByteOrder_vPutU16(&puSnapshot[TOUCHSTRIP_TIME_BYTE], 0u);
  ByteOrder_vPutU16(&puSnapshot[TOUCHSTRIP_POSITION_BYTE], uPosition);
  K32Ring_vTakeNew(&sRing, vCompare);
}

static int32_t iWriteSensitivity(CoproDriverObject *psDriver) {
  return K32Chip_iWritePendingByte(&sState, psDriver, SLIDER_REG_SENSITIVITY, uSensitivity);
}

static void vPost(uint32_t uSignal) { (void)Sch_ePostEvent(K32_TOUCHSTRIP_COPRO_PRIORITY, uSignal, 0); }
static void vGranted(void) { vPost(COPRO_SIGNAL_BUS_GRANTED); }
static void vRxComplete(void) { vPost(COPRO_SIGNAL_TRANSFER_DONE); }
/* Only logs: no signal is posted, so this callback does not move the machine. */
static void vError(uint32_t uErrorCode) {
  TraceLog_vError("Touchstrip Copro: I2c failed with error code: 0x%08lx\n", (unsigned long)uErrorCode);
}
static const ArbiterI2CCallbacks csCallbacksArbiter = {vGranted, NULL, vRxComplete, vError};

/* Everything the shared chip code needs to know about this strip; each K32Chip call that works on
   the whole chip gets this object. The receive length follows the size of auReadings. */
static const K32PollingChip csChip = {
    .sModule = {.uPriority = K32_TOUCHSTRIP_COPRO_PRIORITY,
                .uAddress = K32_TOUCHSTRIP_COPRO_ADDRESS,
                .cResetPort = 'D',
                .uResetPin = 13,
                .pcNameStartReset = "K32_Touchstrip_Copro_FSM_vStartReset",
                .pcNameFinishReset = "K32_Touchstrip_Copro_FSM_vFinishReset",
                .psDriver = &sObject,
                .psTimeout = &sTimeout,
                .pfRequestRefresh = vRequestRefresh,
                .pfProcessBufferNew = vProcessBufferNew},
    .sMachine = K32_CHIP_MACHINE(&eStateK32TouchstripCoproFSM, "vK32TouchstripCoproFSMErrorHandler"),
    .psCallbacksArbiter = &csCallbacksArbiter,
    .psState = &sState,
    .psRing = &sRing,
    .uTickSlot = K32_TOUCHSTRIP_COPRO_TICK_SLOT,
    .pcNameInit = "K32_Touchstrip_Copro_FSM_vInit",
    .pfWriteSettings = iWriteSensitivity,
    .uRegisterReadings = SLIDER_REG_POSITION_1,
    .uLengthReadings = sizeof auReadings,
    .puReadings = auReadings,
};

void K32_Touchstrip_Copro_vResetState(void) {
  /* The default is stored before the shared reset marks the setting pending, so the value waiting
     to be written is the default. */
  uSensitivity = SLIDER_SENSITIVITY_DEFAULT;
  K32Chip_vResetState(&csChip);
}

int32_t K32_Touchstrip_Copro_Config_eSetItem(uint32_t uItem, uint8_t uValue) {
  (void)uItem;
  uSensitivity = uValue;
  /* The caller does not wait for the chip: the value goes out when the task next writes its
     pending settings. */
  K32Chip_vMarkPending(&sState);
  return 0;
}

uint8_t K32_Touchstrip_Copro_Config_uGetSensitivity(void) { return uSensitivity; }

/* Points into the ring, not to a copy. The next reading already makes another slot the reference,
   and the fourth one from now overwrites these bytes. */
uint8_t *K32_Touchstrip_Copro_puGetReport(void) { return K32Ring_puReference(&sRing); }

static SchEvent asQueue[K32_TOUCHSTRIP_COPRO_QUEUE_LENGTH];

void K32_Touchstrip_Copro_vCreateTask(void) {
  K32Chip_vCreateTask(&csChip, vK32TouchstripCoproFSMTask, asQueue, K32_TOUCHSTRIP_COPRO_QUEUE_LENGTH);
}

void vK32TouchstripCoproFSMTask(SchEvent *psEvent) { K32Chip_vDispatch(&csChip, psEvent); }
