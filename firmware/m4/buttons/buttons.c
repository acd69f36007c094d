/*
 * Turns periodic readings of the button shift registers into MIDI messages and HID reports. A tick
 * starts a DMA read into the ring's write slot; its completion posts the slot's index and moves
 * the write position. The task then decodes the encoder, debounces the switches and compares the
 * snapshot with the reference slot. Differences go out by the routing of each button group, and
 * the snapshot becomes the new reference. Buttons_vResetReport must run before the task starts, as
 * it sets the report IDs and both ring positions.
 */
#include "buttons/buttons.h"

#include <stddef.h>
#include <string.h>

#include "buttons/buttons_report.h"
#include "debouncer/debouncer.h"
#include "midi_embedded/midi_embedded_keys.h"
#include "midi_embedded/midi_embedded_leds.h"
#include "midi_embedded/midi_embedded_messages.h"
#include "port/port.h"
#include "routing/routing.h"
#include "routing/routing_indicators.h"
#include "routing/routing_midi.h"
#include "scheduler/scheduler_project.h"
#include "system/error_handler.h"
#include "system/trace_log.h"
#include "touchstrip/octave_section.h"

#define BUTTONS_RING 4u
/* Byte 0 is the report ID and the shift registers fill the bytes from 1 on. With five of them they
   take bytes 1 to 5 and the rotation counter follows in byte 6. */
#define BUTTONS_SNAPSHOT_STRIDE 8u
#define BUTTONS_REPORT_ID 0x01u
#define BUTTONS_INIT_TIMEOUT_MS 1000u

/* The 4-D encoder: rotation lines A (bit 1) and B (bit 3) and its switches
 * in byte 4 (K32: 3); its counter in byte 6 (K32: 5); bit 6 reads inverted.
 * The K32's template buttons are capacitive keys; its octave buttons are
 * bits 3 (up) and 5 (down) of byte 4, and byte 6 carries the root key. */
#if defined(M4_MODEL_K32)
#define BUTTONS_SHIFT_BYTES 4u
/* Here the four shift bytes fill bytes 1 to 4, so the counter moves to byte 5 and the root key
   takes byte 6. */
#define BUTTONS_ENCODER_BYTE 3u
#define BUTTONS_COUNTER_BYTE 5u
#define BUTTONS_OCTAVE_BYTE 4u
#define BUTTONS_OCTAVE_UP_BIT 0x08u
#define BUTTONS_OCTAVE_DOWN_BIT 0x20u
#define BUTTONS_ROOT_KEY_BYTE 6u
#else
#define BUTTONS_SHIFT_BYTES 5u
#define BUTTONS_ENCODER_BYTE 4u
#define BUTTONS_COUNTER_BYTE 6u
#define BUTTONS_TEMPLATE_BYTE 3u
#endif
#define BUTTONS_LINE_A 0x02u
#define BUTTONS_LINE_B 0x08u
#define BUTTONS_INVERTED_BIT 0x40u

#define BUTTONS_DEBOUNCERS 5u
#define BUTTONS_TICK_SLOTS 5u

#define BUTTONS_DEST_MIDI (ROUTING_DEST_MIDI_USB | ROUTING_DEST_MIDI_DIN | ROUTING_DEST_MIDI_LINUX)
#define BUTTONS_DEST_HID (ROUTING_DEST_HID_USB | ROUTING_DEST_HID_LINUX)
#define BUTTONS_GROUP_BIT_TEMPLATE (1u << ROUTING_GROUP_TEMPLATE_BUTTONS)
#define BUTTONS_GROUP_BIT_OTHER (1u << ROUTING_GROUP_OTHER_BUTTONS)

static const uint32_t auIndexBytesDebounce[BUTTONS_DEBOUNCERS] = {
    BUTTONS_ENCODER_BYTE, BUTTONS_ENCODER_BYTE, BUTTONS_ENCODER_BYTE, BUTTONS_ENCODER_BYTE, BUTTONS_ENCODER_BYTE};
/* Entry i belongs to entry i of the byte table above. The masks cover the encoder byte except the
   two rotation lines and the inverted bit: 0xB5 and 0x4A together make 0xFF. */
static const uint8_t auMaskDebounce[BUTTONS_DEBOUNCERS] = {0x04, 0x10, 0x01, 0x80, 0x20};
/* A press after 10 pressed readings (20 ms), a release after 20 released
 * readings (40 ms). */
static const DebouncerConfig csConfigDebounce = {
    .uLevelMax = 20, .uRiseWhileReleased = 2, .uFallWhileReleased = 1,
    .uFallWhilePressed = 1, .uRiseWhilePressed = 2, .uStateInitial = 0};
/* Evenly spaced slots. The debouncer counts readings, not time, so a change here also changes the
   press and release times. */
static const uint32_t aeTaskTickSlots[BUTTONS_TICK_SLOTS] = {0, 10, 20, 30, 40};

static SchEvent asQueueButtons[BUTTONS_QUEUE_LENGTH];
static uint8_t asBufferButtons[BUTTONS_RING][BUTTONS_SNAPSHOT_STRIDE];
/* Ring positions: the snapshot the next read goes into, and the reference
 * (the last one compared and reported). A position moves as one byte, so
 * readers in other contexts see a whole snapshot. */
static volatile uint8_t uWriteButtons;
static volatile uint8_t uReadButtons;
static Debouncer asDebouncers[BUTTONS_DEBOUNCERS];
/* Rotation state: the last phase (0 to 3), the running count of quarter steps, and the last even
   count. The count may wrap at 256 without disturbing the reported counter. */
static uint8_t uJoycoderState;
static uint8_t uJoycoderAngleCurr;
static uint8_t uJoycoderAngleStable;

/* Clears the ring and the rotation state; the debouncers are set up by the task's init event
   instead. */
void Buttons_vResetReport(void) {
  memset(asBufferButtons, 0, sizeof asBufferButtons);
  for (uint32_t i = 0; i < BUTTONS_RING; i++) {
    asBufferButtons[i][0] = BUTTONS_REPORT_ID;
  }
  uWriteButtons = 0;
  uReadButtons = 0;
  uJoycoderState = 0;
  uJoycoderAngleCurr = 0;
  uJoycoderAngleStable = 0;
}

/* Points into the ring, not to a copy: the slot is reused once the reference has moved on and the
   write position comes round. */
uint8_t *Buttons_puGetReport(void) { return asBufferButtons[uReadButtons]; }

int32_t Buttons_eGetShiftState(void) {
  return (asBufferButtons[uReadButtons][BUTTONS_SHIFT_BYTE] & BUTTONS_SHIFT_BIT) != 0u;
}

/* Converts the two-line Gray code to a phase that goes up by one per step: A,B = 00 gives 0, 01
   gives 1, 11 gives 2 and 10 gives 3. */
static uint8_t uPhase(const uint8_t *puSnapshot) {
  uint8_t uA = (puSnapshot[BUTTONS_ENCODER_BYTE] & BUTTONS_LINE_A) != 0u ? 1u : 0u;
  uint8_t uB = (puSnapshot[BUTTONS_ENCODER_BYTE] & BUTTONS_LINE_B) != 0u ? 1u : 0u;
  return (uint8_t)((uA ^ uB) + 2u * uA);
}

/* Must run once per snapshot, since a second XOR would undo the inversion. With the raw lines
   cleared, a turn shows up in comparisons through the counter byte alone. */
static void vNormalise(uint8_t *puSnapshot) {
  puSnapshot[BUTTONS_ENCODER_BYTE] =
      (uint8_t)((puSnapshot[BUTTONS_ENCODER_BYTE] ^ BUTTONS_INVERTED_BIT) & ~(BUTTONS_LINE_A | BUTTONS_LINE_B));
}

static void vRxComplete(void) {
  (void)Sch_ePostEvent(BUTTONS_PRIORITY, BUTTONS_SIGNAL_SNAPSHOT, uWriteButtons);
  /* Moved after the post, which has to name the slot just filled. */
  uWriteButtons = (uint8_t)((uWriteButtons + 1u) % BUTTONS_RING);
}

/* The write position stays where it is, so the next tick reads into the same slot again. */
static void vRxError(uint32_t uErrorCode) { (void)uErrorCode; }

static const PortSpi1Callbacks csCallbacksSpi = {vRxComplete, vRxError};

static void vInit(void) {
  for (uint32_t i = 0; i < BUTTONS_DEBOUNCERS; i++) {
    (void)Debouncer_eInit(&asDebouncers[i], &csConfigDebounce);
  }
  Port_vSpi1RegisterCallbacks(&csCallbacksSpi);
  for (uint32_t i = 0; i < BUTTONS_TICK_SLOTS; i++) {
    if (SchProj_eRegisterTaskTick(BUTTONS_PRIORITY, aeTaskTickSlots[i]) != SCH_OK) {
      TraceLog_vError("%s: Failed to register task tick: %ld\n", "vRegisterTaskTick", (long)i);
    }
  }
  /* A blocking first read supplies the encoder's starting phase, so its resting position is not
     taken for a step. It also fills slot 0 as the reference. If it fails, the write position stays
     at 0 and the first DMA snapshot takes that role. */
  uint8_t *puSnapshot = asBufferButtons[uWriteButtons];
  if (Port_iSpi1Receive(&puSnapshot[1], BUTTONS_SHIFT_BYTES, BUTTONS_INIT_TIMEOUT_MS) == 0) {
    uJoycoderState = uPhase(puSnapshot);
    uJoycoderAngleCurr = 0;
    uJoycoderAngleStable = 0;
    vNormalise(puSnapshot);
    uWriteButtons = (uint8_t)((uWriteButtons + 1u) % BUTTONS_RING);
  }
}

static void vDecodeRotation(uint8_t *puSnapshot) {
  uint8_t uPhaseNew = uPhase(puSnapshot);
  /* The difference modulo 4 handles the wrap: 3 to 0 gives 1, forward; 0 to 3 gives 3, back. A
     jump of 2 has no clear direction and leaves the count alone, but the new phase is still kept. */
  uint8_t uStep = (uint8_t)((uPhaseNew - uJoycoderState) & 3u);
  if (uStep == 1u) {
    uJoycoderAngleCurr++;
  } else if (uStep == 3u) {
    uJoycoderAngleCurr--;
  }
  uJoycoderState = uPhaseNew;
  /* Only even counts are taken over, so chatter between two neighbouring phases does not move the
     counter. Going from 4 to 5 and back keeps 4 throughout. */
  if ((uJoycoderAngleCurr & 1u) == 0u) {
    uJoycoderAngleStable = uJoycoderAngleCurr;
  }
  /* Two quarter steps make one count of 0 to 15. The byte's wrap fits: 254 gives 127 % 16 = 15,
     and the following 0 gives 0. */
  puSnapshot[BUTTONS_COUNTER_BYTE] = (uint8_t)((uJoycoderAngleStable / 2u) % 16u);
}

static void vDebounce(uint8_t *puSnapshot) {
  for (uint32_t i = 0; i < BUTTONS_DEBOUNCERS; i++) {
    uint8_t *puByte = &puSnapshot[auIndexBytesDebounce[i]];
    uint8_t uSample = (*puByte & auMaskDebounce[i]) != 0u ? 1u : 0u;
    /* The settled state replaces the raw bit in the snapshot, so comparison and report do not see
       bounces. Each pressed reading adds 2, reaching the limit of 20 at the tenth. */
    if (Debouncer_eUpdate(&asDebouncers[i], uSample) != 0u) {
      *puByte |= auMaskDebounce[i];
    } else {
      *puByte &= (uint8_t)~auMaskDebounce[i];
    }
  }
}

#if defined(M4_MODEL_K32)

static bool bHasHID(uint32_t uGroup) { return (ROUTING_CONTROLS_uGetDestination(uGroup) & BUTTONS_DEST_HID) != 0u; }

/* The octave buttons on the root key, then the groups by changed bytes. */
static uint32_t uCompare(const uint8_t *puReference, uint8_t *puSnapshot) {
  const uint8_t uOctaveBits = BUTTONS_OCTAVE_UP_BIT | BUTTONS_OCTAVE_DOWN_BIT;
  /* Runs before the root key is read, so the report already carries the key that this press
     selected. */
  if ((ROUTING_CONTROLS_uGetDestination(ROUTING_GROUP_OCTAVE) & ROUTING_DEST_INTERNAL) != 0u) {
    OctaveSection_vProcessButtons(puReference[BUTTONS_OCTAVE_BYTE], puSnapshot[BUTTONS_OCTAVE_BYTE],
                                  BUTTONS_OCTAVE_UP_BIT, BUTTONS_OCTAVE_DOWN_BIT);
  }
  puSnapshot[BUTTONS_ROOT_KEY_BYTE] = (uint8_t)OctaveSection_iGetRootKey();
  uint32_t uGroups = 0;
  if (bHasHID(ROUTING_GROUP_OCTAVE) &&
      ((puReference[BUTTONS_OCTAVE_BYTE] ^ puSnapshot[BUTTONS_OCTAVE_BYTE]) & uOctaveBits) != 0u) {
    uGroups |= 1u << ROUTING_GROUP_OCTAVE;
  }
  /* Covers bytes 1 to 5 and leaves out the root key in byte 6. The octave bits in byte 4 are
     included, so an octave press can set both groups. */
  if (bHasHID(ROUTING_GROUP_OTHER_BUTTONS) && memcmp(&puReference[1], &puSnapshot[1], 5u) != 0) {
    uGroups |= BUTTONS_GROUP_BIT_OTHER;
  }
  return uGroups;
}

#else

/* The eight template buttons: bit n of byte 3 is button n xor 4. */
static void vProcessTemplateButtons(const uint8_t *puReference, const uint8_t *puSnapshot) {
  /* Set bits are buttons that changed either way, so presses and releases are both handled. */
  uint8_t uChanged = puReference[BUTTONS_TEMPLATE_BYTE] ^ puSnapshot[BUTTONS_TEMPLATE_BYTE];
  for (uint32_t uBit = 0; uBit < 8u; uBit++) {
    uint8_t uMask = (uint8_t)(1u << uBit);
    if ((uChanged & uMask) == 0u) {
      continue;
    }
    /* Swaps the two halves of the byte: bit 0 is button 4 and bit 5 is button 1. */
    uint32_t uButton = uBit ^ 4u;
    Ump sUmp;
    /* A non-zero result means there is no message for this change; the LED is then left as it is
       too. */
    if (Buttons_iCreateMIDIMessage(uButton, puSnapshot[BUTTONS_TEMPLATE_BYTE] & uMask, &sUmp) != 0) {
      continue;
    }
    (void)ROUTING_MIDI_eControlTx(&sUmp, ROUTING_GROUP_TEMPLATE_BUTTONS);
    uint8_t uColour;
    if (Buttons_iUpdateLED(uButton, &uColour) == 0) {
      (void)ROUTING_INDICATORS_eUpdateSingle(MIDI_EMBEDDED_FIRST_BUTTON_LED + uButton, uColour,
                                             MIDI_EMBEDDED_LED_LAYER);
    }
  }
}

static uint32_t uGroupsChanged(const uint8_t *puReference, const uint8_t *puSnapshot) {
  uint32_t uGroups = 0;
  bool bTemplateChanged = puReference[BUTTONS_TEMPLATE_BYTE] != puSnapshot[BUTTONS_TEMPLATE_BYTE];
  if ((ROUTING_CONTROLS_uGetDestination(ROUTING_GROUP_TEMPLATE_BUTTONS) & BUTTONS_DEST_HID) != 0u &&
      bTemplateChanged) {
    uGroups |= BUTTONS_GROUP_BIT_TEMPLATE;
  }
  /* All report bytes but the template one. The counter in byte 6 is among them, so turning the
     encoder is enough for a report. */
  static const uint8_t cauOtherBytes[] = {1, 2, 4, 5, 6};
  bool bOtherChanged = false;
  for (uint32_t i = 0; i < sizeof cauOtherBytes; i++) {
    bOtherChanged = bOtherChanged || puReference[cauOtherBytes[i]] != puSnapshot[cauOtherBytes[i]];
  }
  if ((ROUTING_CONTROLS_uGetDestination(ROUTING_GROUP_OTHER_BUTTONS) & BUTTONS_DEST_HID) != 0u && bOtherChanged) {
    uGroups |= BUTTONS_GROUP_BIT_OTHER;
  }
  return uGroups;
}

/* MIDI and HID are decided separately: a template button routed to both sends its message here and
   also sets its group for the report. */
static uint32_t uCompare(const uint8_t *puReference, uint8_t *puSnapshot) {
  if ((ROUTING_CONTROLS_uGetDestination(ROUTING_GROUP_TEMPLATE_BUTTONS) & BUTTONS_DEST_MIDI) != 0u) {
    vProcessTemplateButtons(puReference, puSnapshot);
  }
  return uGroupsChanged(puReference, puSnapshot);
}

#endif

static void vProcessSnapshot(uint32_t uIndex) {
  uint8_t *puSnapshot = asBufferButtons[uIndex % BUTTONS_RING];
  /* Rotation comes first because normalising clears its lines. These steps run even for a snapshot
     that is not compared, so no encoder step or debounce reading is left out. */
  vDecodeRotation(puSnapshot);
  vNormalise(puSnapshot);
  vDebounce(puSnapshot);
  /* Only a snapshot that directly follows the reference is compared. */
  uint32_t uCount = (uWriteButtons + BUTTONS_RING - uReadButtons) % BUTTONS_RING;
  /* The write position is already one past this snapshot, so a distance of 2 puts it right behind
     the reference. After a failed first read the distance is 1: the snapshot is itself the
     reference and there is nothing to compare. */
  if (uCount != 2u) {
    return;
  }
  uint32_t uGroups = uCompare(asBufferButtons[uReadButtons], puSnapshot);
  if (uGroups != 0u) {
    (void)ROUTING_CONTROLS_iHIDReportTx(puSnapshot, BUTTONS_REPORT_LENGTH, uGroups);
  }
  /* Moves on even when nothing was reported, and only after the comparison and the report have
     used the old reference. */
  uReadButtons = (uint8_t)((uReadButtons + 1u) % BUTTONS_RING);
}

void Buttons_vCreateTask(void) {
  if (Sch_eCreateTask(Buttons_vTask, BUTTONS_PRIORITY, asQueueButtons, BUTTONS_QUEUE_LENGTH, SCH_SIGNAL_INIT, 0) !=
      SCH_OK) {
    Error_Handler();
  }
}

void Buttons_vTask(SchEvent *psEvent) {
  switch (psEvent->uSignal) {
    case SCH_SIGNAL_INIT:
      vInit();
      break;
    case SCH_SIGNAL_TICK: {
      /* The write position moves on completion, not here, so the DMA fills the slot chosen now. It
         starts at byte 1, behind the report ID. */
      uint8_t *puSnapshot = asBufferButtons[uWriteButtons];
      puSnapshot[0] = BUTTONS_REPORT_ID;
      (void)Port_iSpi1ReceiveDma(&puSnapshot[1], BUTTONS_SHIFT_BYTES); /* a failed start: no snapshot */
      break;
    }
    case BUTTONS_SIGNAL_SNAPSHOT:
      vProcessSnapshot(psEvent->uValue);
      break;
    default:
      break;
  }
}
