/*
 * What the embedded-MIDI task (template mode) offers the routing hub and the
 * HID report set: feedback from the host, the room in its queue, its current
 * values report 0xAA and the template reports. The task itself and the
 * template come with the template module.
 */
#ifndef MIDI_EMBEDDED_INTERFACE_H
#define MIDI_EMBEDDED_INTERFACE_H

#include <stdint.h>

#include "config/m4_model.h"
#include "midi/ump.h"

#if defined(M4_MODEL_K32)
#define MIDI_EMBEDDED_PRIORITY 13u
#else
#define MIDI_EMBEDDED_PRIORITY 12u
#endif
#define MIDI_EMBEDDED_SIGNAL_MESSAGE 3u
/* More events than this waiting in the task's queue means no room. */
#define MIDI_EMBEDDED_QUEUE_ROOM_LEVEL 20u
#define MIDI_EMBEDDED_REPORT_LENGTH 63u

/* Type-2 UMPs from the host on group 0 are posted to the task (status and
 * data bytes in the event value); other types are ignored. */
void MIDI_Embedded_vProcessFeedback(const Ump *psUmp);
/* 1 when more than 20 events wait in the task's queue, else 0. */
int32_t MIDI_Embedded_eGetStatusBuffer(void);
/* Report 0xAA (63 bytes with the id): the 31 current values. */
int32_t MIDI_Embedded_iGetReport(uint8_t **ppuReport, uint32_t *puLength);
/* Reports 0xA1-0xA4 and 0xAF: 0 taken; 1 refused (other ids, and every id
 * until the template module takes them). */
int32_t HID_Out_iMIDIAssignmentRxCallback(const uint8_t *puReport);

void MIDI_Embedded_vResetInterface(void);

#endif
