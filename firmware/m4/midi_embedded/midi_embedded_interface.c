#include "midi_embedded/midi_embedded_interface.h"

#include <string.h>

#include "scheduler/scheduler_core.h"

#define MIDI_EMBEDDED_REPORT_ID 0xAAu

static uint8_t auCurrentValuesReport[MIDI_EMBEDDED_REPORT_LENGTH] = {MIDI_EMBEDDED_REPORT_ID};

void MIDI_Embedded_vResetInterface(void) {
  memset(auCurrentValuesReport, 0, sizeof auCurrentValuesReport);
  auCurrentValuesReport[0] = MIDI_EMBEDDED_REPORT_ID;
}

void MIDI_Embedded_vProcessFeedback(const Ump *psUmp) {
  if (UMP_uGetMessageType(psUmp->auWords[0]) == UMP_TYPE_MIDI1_CHANNEL_VOICE) {
    (void)Sch_ePostEvent(MIDI_EMBEDDED_PRIORITY, MIDI_EMBEDDED_SIGNAL_MESSAGE, psUmp->auWords[0] & 0x00FFFFFFu);
  }
}

int32_t MIDI_Embedded_eGetStatusBuffer(void) {
  return Sch_uGetLevelQueue(MIDI_EMBEDDED_PRIORITY) > MIDI_EMBEDDED_QUEUE_ROOM_LEVEL ? 1 : 0;
}

int32_t MIDI_Embedded_iGetReport(uint8_t **ppuReport, uint32_t *puLength) {
  *ppuReport = auCurrentValuesReport;
  *puLength = MIDI_EMBEDDED_REPORT_LENGTH;
  return 0;
}

int32_t HID_Out_iMIDIAssignmentRxCallback(const uint8_t *puReport) {
  (void)puReport;
  return 1;
}
