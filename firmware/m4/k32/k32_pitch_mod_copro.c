/*
 * Turns the raw readings of two touch sliders into report snapshots, wheel MIDI, HID reports and
 * LED bar positions. csChip hands the shared polling machine this chip's buffers, callbacks and
 * settings writer; the machine receives four bytes into auReadings and then has vProcessBufferNew
 * build a snapshot in the ring. vCompare sets that snapshot against the reference one and sends
 * only what changed, while the bars follow each nonzero position. The sensitivity takes its own
 * path: a setter stores it and marks it pending, and the machine writes it in place of a poll.
 */
#include "k32/k32_pitch_mod_copro.h"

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

#define SLIDER_REG_POSITIONS 3u
#define SLIDER_REG_SENSITIVITY 224u
#define SLIDER_SENSITIVITY_DEFAULT 180u
#define PITCH_MOD_REPORT_ID 0x05u
#define PITCH_MOD_REPORT_LENGTH 13u
/* Snapshots lie 16 bytes apart in the ring buffer; the report fills the first 13 bytes of each. */
#define PITCH_MOD_STRIDE 16u
#define PITCH_MOD_SLIDERS 2u
#define PITCH_MOD_SLIDER_BYTES 6u /* time, position, two zero bytes */
#define PITCH_MOD_TIME_BYTE 1u
#define PITCH_MOD_POSITION_BYTE 3u
#define PITCH_MOD_BAR_LOW 160u
#define PITCH_MOD_BAR_HIGH 3744u

#define PITCH_MOD_DEST_MIDI (ROUTING_DEST_MIDI_USB | ROUTING_DEST_MIDI_DIN | ROUTING_DEST_MIDI_LINUX)
#define PITCH_MOD_DEST_HID (ROUTING_DEST_HID_USB | ROUTING_DEST_HID_LINUX)

uint32_t eStateK32PitchModCoproFSM = COPRO_STATE_CREATED;

static uint8_t uSensitivity;
static K32ChipState sState;
static uint8_t asBufferPitchMod[K32_SNAPSHOT_RING_LENGTH * PITCH_MOD_STRIDE];
static K32SnapshotRing sRing = {asBufferPitchMod, PITCH_MOD_STRIDE, PITCH_MOD_REPORT_ID,
                                "K32_Pitch_Mod_Copro_vProcessBufferNew", 0, 0};
static uint8_t auReadings[2u * PITCH_MOD_SLIDERS];
static CoproDriverObject sObject;
static CoproTimeout sTimeout;

/* Indexed by slider number, so the order must match that of the readings: pitch, then modulation. */
static const K32Bar caeBars[PITCH_MOD_SLIDERS] = {K32_BAR_PITCH, K32_BAR_MODULATION};

static void vRequestRefresh(void) { K32Chip_vMarkPending(&sState); }

/* True if at least one of the given destinations is on; DIN alone is enough for
   PITCH_MOD_DEST_MIDI. */
static bool bHas(uint32_t uGroup, uint8_t uBits) { return (ROUTING_CONTROLS_uGetDestination(uGroup) & uBits) != 0u; }

/* Gives 3 for slider 0 and 9 for slider 1. The matching time lies two bytes earlier, at 1 and 7. */
static uint32_t uPositionByte(uint32_t uSlider) { return PITCH_MOD_POSITION_BYTE + PITCH_MOD_SLIDER_BYTES * uSlider; }

/* Splits the range from 160 to 3744 into 13 equal parts, one per LED, and holds the end LEDs
   outside it. The range spans 3584 = 512 * 7, hence the shift by 9 and the division by 7. Position
   1952 gives 13 * 1952 - 2080 = 23296, shifted 45, divided 6: the seventh LED. The lower check
   also keeps the unsigned subtraction from wrapping. */
static uint32_t uBarLED(K32Bar eBar, uint32_t uPosition) {
  uint32_t uFirst = K32_Bar_uFirstLED(eBar);
  if (uPosition <= PITCH_MOD_BAR_LOW) {
    return uFirst;
  }
  if (uPosition < PITCH_MOD_BAR_HIGH) {
    return uFirst + ((13u * uPosition - 2080u) >> 9) / 7u;
  }
  return uFirst + K32_BAR_LEDS - 1u;
}

/* Pitch (wheel 0), then modulation (wheel 1). */
static void vCompare(const uint8_t *puReference, uint8_t *puSnapshot) {
  bool bAnyChanged = false;
  for (uint32_t uSlider = 0; uSlider < PITCH_MOD_SLIDERS; uSlider++) {
    uint32_t uByte = uPositionByte(uSlider);
    uint32_t uTime = uByte - 2u;
    uint16_t uPosition = ByteOrder_uGetU16(&puSnapshot[uByte]);
    bool bChanged = uPosition != ByteOrder_uGetU16(&puReference[uByte]);
    bAnyChanged = bAnyChanged || bChanged;
    /* An unchanged slider keeps the time of its last change from the reference. The time is the
       low 16 bits of the millisecond tick, so it wraps: 70000 ms is stored as 4464. */
    ByteOrder_vPutU16(&puSnapshot[uTime],
                      bChanged ? (uint16_t)Port_uGetTickMs() : ByteOrder_uGetU16(&puReference[uTime]));
    Ump sUmp;
    if (bHas(ROUTING_GROUP_WHEELS, PITCH_MOD_DEST_MIDI) && bChanged &&
        Wheels_iCreateMIDIMessage(uSlider, uPosition, &sUmp) == 0) {
      (void)ROUTING_MIDI_eControlTx(&sUmp, ROUTING_GROUP_WHEELS);
    }
  }
  /* One report carries both sliders, so it goes out once, after the loop has settled both times.
     The HID call takes a mask of groups, the MIDI call above the group number. */
  if (bHas(ROUTING_GROUP_WHEELS, PITCH_MOD_DEST_HID) && bAnyChanged) {
    (void)ROUTING_CONTROLS_iHIDReportTx(puSnapshot, PITCH_MOD_REPORT_LENGTH, 1u << ROUTING_GROUP_WHEELS);
  }
  for (uint32_t uSlider = 0; uSlider < PITCH_MOD_SLIDERS; uSlider++) {
    uint16_t uPosition = ByteOrder_uGetU16(&puSnapshot[uPositionByte(uSlider)]);
    /* Position 0 leaves the bar where it is. Other positions move it whether or not they changed. */
    if (uPosition != 0u) {
      K32_Bar_vMoveTo(caeBars[uSlider], uBarLED(caeBars[uSlider], uPosition));
    }
  }
}

/* Both positions big-endian, pitch first. */
static void vProcessBufferNew(void) {
  uint8_t *puSnapshot = K32Ring_puWrite(&sRing);
  for (uint32_t uSlider = 0; uSlider < PITCH_MOD_SLIDERS; uSlider++) {
    uint32_t uByte = uPositionByte(uSlider);
    ByteOrder_vPutU16(&puSnapshot[uByte - 2u], 0u);
    /* The high byte comes first: 0x07 and 0xA0 give 1952. */
    ByteOrder_vPutU16(&puSnapshot[uByte],
                      (uint16_t)((auReadings[2u * uSlider] << 8) | auReadings[2u * uSlider + 1u]));
  }
  K32Ring_vTakeNew(&sRing, vCompare);
}

static int32_t iWriteSensitivity(CoproDriverObject *psDriver) {
  return K32Chip_iWritePendingByte(&sState, psDriver, SLIDER_REG_SENSITIVITY, uSensitivity);
}

static void vPost(uint32_t uSignal) { (void)Sch_ePostEvent(K32_PITCH_MOD_COPRO_PRIORITY, uSignal, 0); }
static void vGranted(void) { vPost(COPRO_SIGNAL_BUS_GRANTED); }
static void vRxComplete(void) { vPost(COPRO_SIGNAL_TRANSFER_DONE); }
/* Logs only; unlike the two callbacks above it posts nothing to the task. */
static void vError(uint32_t uErrorCode) {
  TraceLog_vError("Pitch_Mod Copro: I2c failed with error code: 0x%08lx\n", (unsigned long)uErrorCode);
}
static const ArbiterI2CCallbacks csCallbacksArbiter = {vGranted, NULL, vRxComplete, vError};

/* The descriptor is constant; what changes at run time is reached through its pointers to the
   driver, timeout, state and ring. */
static const K32PollingChip csChip = {
    .sModule = {.uPriority = K32_PITCH_MOD_COPRO_PRIORITY,
                .uAddress = K32_PITCH_MOD_COPRO_ADDRESS,
                .cResetPort = 'D',
                .uResetPin = 11,
                .pcNameStartReset = "K32_Pitch_Mod_Copro_FSM_vStartReset",
                .pcNameFinishReset = "K32_Pitch_Mod_Copro_FSM_vFinishReset",
                .psDriver = &sObject,
                .psTimeout = &sTimeout,
                .pfRequestRefresh = vRequestRefresh,
                .pfProcessBufferNew = vProcessBufferNew},
    .sMachine = K32_CHIP_MACHINE(&eStateK32PitchModCoproFSM, "vK32PitchModCoproFSMErrorHandler"),
    .psCallbacksArbiter = &csCallbacksArbiter,
    .psState = &sState,
    .psRing = &sRing,
    .uTickSlot = K32_PITCH_MOD_COPRO_TICK_SLOT,
    .pcNameInit = "K32_Pitch_Mod_Copro_FSM_vInit",
    .pfWriteSettings = iWriteSensitivity,
    .uRegisterReadings = SLIDER_REG_POSITIONS,
    .uLengthReadings = sizeof auReadings,
    .puReadings = auReadings,
};

/* The shared reset marks the settings pending, so the default sensitivity is written to the chip
   too. */
void K32_Pitch_Mod_Copro_vResetState(void) {
  uSensitivity = SLIDER_SENSITIVITY_DEFAULT;
  K32Chip_vResetState(&csChip);
}

int32_t K32_Pitch_Mod_Copro_Config_eSetItem(uint32_t uItem, uint8_t uValue) {
  (void)uItem;
  /* The value goes in before the mark. The other way round, the task could take the mark and send
     the old value. */
  uSensitivity = uValue;
  K32Chip_vMarkPending(&sState);
  return 0;
}

uint8_t K32_Pitch_Mod_Copro_Config_uGetSensitivity(void) { return uSensitivity; }

uint8_t *K32_Pitch_Mod_Copro_puGetReport(void) { return K32Ring_puReference(&sRing); }

int32_t K32_Pitch_Mod_Copro_iGetCurrValue(uint32_t uSlider) {
  return uSlider < PITCH_MOD_SLIDERS ? ByteOrder_uGetU16(&K32Ring_puReference(&sRing)[uPositionByte(uSlider)]) : 0;
}

static SchEvent asQueue[K32_PITCH_MOD_COPRO_QUEUE_LENGTH];

void K32_Pitch_Mod_Copro_vCreateTask(void) {
  K32Chip_vCreateTask(&csChip, vK32PitchModCoproFSMTask, asQueue, K32_PITCH_MOD_COPRO_QUEUE_LENGTH);
}

void vK32PitchModCoproFSMTask(SchEvent *psEvent) { K32Chip_vDispatch(&csChip, psEvent); }
