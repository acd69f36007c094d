/*
 * Turns control readings into MIDI messages through the records of the shared template. A maker
 * for a button, encoder, pedal, wheel or strip checks its index, hands the control's record to a
 * mapper that may update it, and passes the result to iMade, which posts the message and packs it
 * for the caller. Keybed events go to the key mapper instead, and ERP_vUpdateValueRaw only moves a
 * stored position.
 */
#include "midi_embedded/midi_embedded_messages.h"

#include "midi/midi1.h"
#include "midi_embedded/midi_embedded_calibration.h"
#include "midi_embedded/midi_embedded_interface.h"
#include "midi_embedded/midi_embedded_keys.h"
#include "midi_embedded/midi_embedded_mappers.h"
#include "midi_embedded/midi_embedded_template.h"
#include "scheduler/scheduler_core.h"

/* *psUmp is written only when the result is 0; on 1 the caller's packet keeps its old content. The
   result of the post is dropped, so 0 means a message was made, not that it was queued. */
static int32_t iMade(MidiMessage uMessage, Ump *psUmp) {
  if (uMessage == 0u) {
    return 1;
  }
  (void)Sch_ePostEvent(MIDI_EMBEDDED_PRIORITY, MIDI_EMBEDDED_SIGNAL_MESSAGE, uMessage);
  uint32_t uType = MIDI_uStatus(uMessage) >= MIDI1_SYSTEM_FIRST ? UMP_TYPE_SYSTEM : UMP_TYPE_MIDI1_CHANNEL_VOICE;
  *psUmp = (Ump){{(uType << 28) | (UMP_GROUP_MAIN << 24) | uMessage, 0, 0, 0}};
  /* Control change 112 with value 127 on channel 0 is 0xB0707F and leaves here as 0x20B0707F. */
  return 0;
}

int32_t Buttons_iCreateMIDIMessage(uint32_t uButton, uint32_t uPressed, Ump *psUmp) {
  if (uButton >= MIDI_TEMPLATE_PAGE_BUTTONS) {
    return 1;
  }
  return iMade(MIDI_Mapper_uButton(&MIDI_Template_psGet()->arrButtonFS[uButton], uPressed != 0u), psUmp);
}

int32_t ERP_iCreateMIDIMessageAngle(uint32_t uEncoder, uint32_t uPosition, Ump *psUmp) {
  if (uEncoder >= MIDI_TEMPLATE_ENCODERS || uPosition >= MIDI_ERP_COUNTS) {
    return 1;
  }
  MidiTemplate *psTemplate = MIDI_Template_psGet();
  return iMade(MIDI_Mapper_uERP(&psTemplate->arrERPs[uEncoder], &psTemplate->arrERPValues[uEncoder], uPosition),
               psUmp);
}

void ERP_vUpdateValueRaw(uint32_t uEncoder, uint32_t uPosition) {
  if (uEncoder < MIDI_TEMPLATE_ENCODERS && uPosition < MIDI_ERP_COUNTS) {
    /* The encoder mapper gets a pointer to this same position, so the next turn is followed from
       here and not from an outdated reading. */
    MIDI_Template_psGet()->arrERPValues[uEncoder] = (uint16_t)uPosition;
  }
}

int32_t Pedals_iCreateMIDIMessageAnalog(uint32_t uInput, uint32_t uValue, Ump *psUmp) {
  const MidiEmbeddedPedalCalibration *psLimits = MIDI_Embedded_psGetPedalCalibration(uInput);
  /* A null calibration ends the call before uInput is used as an index into arrPedals. */
  if (psLimits == 0) {
    return 1;
  }
  return iMade(MIDI_Mapper_uPedal(&MIDI_Template_psGet()->arrPedals[uInput], psLimits->uMin, psLimits->uMax, uValue),
               psUmp);
}

int32_t Pedals_iCreateMIDIMessageFootswitch(uint32_t uInput, uint32_t uPressed, Ump *psUmp) {
  if (uInput >= MIDI_TEMPLATE_FOOTSWITCHES) {
    return 1;
  }
  /* Footswitch records sit behind the page buttons in one array, so a page change leaves them
     alone. */
  MidiControlRecord *psRecord = &MIDI_Template_psGet()->arrButtonFS[MIDI_TEMPLATE_FIRST_FOOTSWITCH + uInput];
  return iMade(MIDI_Mapper_uButton(psRecord, uPressed != 0u), psUmp);
}

int32_t Wheels_iCreateMIDIMessage(uint32_t uWheel, uint32_t uValue, Ump *psUmp) {
  const MidiEmbeddedWheelCalibration *psCalibration = MIDI_Embedded_psGetWheelCalibration(uWheel);
  if (psCalibration == 0) {
    return 1;
  }
  MidiTemplate *psTemplate = MIDI_Template_psGet();
  return iMade(MIDI_Mapper_uWheel(&psTemplate->arrWheels[uWheel], psCalibration->uMin, psCalibration->uCenter,
                                  psCalibration->uMax, psTemplate->uDeadZoneWidth, uValue),
               psUmp);
}

#if defined(M4_MODEL_K32)
/* The K32's touch-strip slider reads 1-4095: scaled to 0-1023 between its
 * ends. */
#define TOUCHSTRIP_K32_LOW_EDGE 160u
#define TOUCHSTRIP_K32_HIGH_EDGE 3952u
#define TOUCHSTRIP_SCALED_MAX 1023u

uint32_t Touchstrip_uScaleK32Position(uint32_t uPosition) {
  if (uPosition <= TOUCHSTRIP_K32_LOW_EDGE) {
    return 0;
  }
  if (uPosition >= TOUCHSTRIP_K32_HIGH_EDGE) {
    return TOUCHSTRIP_SCALED_MAX;
  }
  /* 163840 is 1024 * 160, and 16 * 237 is 3792, the span between the edges, so this is 1024 *
     (position - 160) / 3792 rounded down: 2056 gives 1941504, then 121344, then 512. The low-edge
     return keeps the unsigned subtraction from wrapping. */
  return ((1024u * uPosition - 163840u) >> 4) / 237u;
}
#endif

int32_t Touchstrip_iCreateMIDIMessage(uint32_t uStrip, uint32_t uPosition, Ump *psUmp) {
  if (uStrip != 0u) {
    return 1;
  }
#if defined(M4_MODEL_K32)
  uint32_t uScaled = Touchstrip_uScaleK32Position(uPosition);
  return iMade(MIDI_Mapper_uTouchstripScaled(&MIDI_Template_psGet()->sTouchstrip, uScaled), psUmp);
#else
  return iMade(MIDI_Mapper_uTouchstrip(&MIDI_Template_psGet()->sTouchstrip, uPosition), psUmp);
#endif
}

int32_t Keybed_iCreateMIDIMessage(uint32_t uEvent, Ump *psUmp) { return iMade(MIDI_Keys_uMapEvent(uEvent), psUmp); }
