/*
 * The embedded-MIDI task of template mode (priority 12, K32 13; 180 events)
 * and what it offers the routing hub and the HID report set: feedback from
 * the host, the room in its queue, its current values report 0xAA and the
 * template reports, which it applies itself, so that no control task maps a
 * value from a record being replaced.
 */
#ifndef MIDI_EMBEDDED_INTERFACE_H
#define MIDI_EMBEDDED_INTERFACE_H

#include <stdint.h>

#include "config/m4_model.h"
#include "midi/ump.h"
#include "scheduler/scheduler_core.h"

#if defined(M4_MODEL_K32)
#define MIDI_EMBEDDED_PRIORITY 13u
#else
#define MIDI_EMBEDDED_PRIORITY 12u
#endif
#define MIDI_EMBEDDED_QUEUE_LENGTH 180u
/* Signals: one MIDI 1.0 message (status << 16 | data 1 << 8 | data 2 in the
 * value) from a control or the host; a template report waiting. */
#define MIDI_EMBEDDED_SIGNAL_MESSAGE 3u
#define MIDI_EMBEDDED_SIGNAL_REPORT 4u
/* More events than this waiting in the task's queue means no room. */
#define MIDI_EMBEDDED_QUEUE_ROOM_LEVEL 20u
#define MIDI_EMBEDDED_REPORT_LENGTH 63u
/* Template reports received and not yet applied. */
#define MIDI_EMBEDDED_REPORT_SLOTS 4u

void MIDI_Embedded_vTask(SchEvent *psEvent);
/* Created by the attached stage; its init event starts the default template
 * and draws the LEDs. */
void MIDI_Embedded_vCreateTask(void);

/* Type-2 UMPs from the host on group 0 are posted to the task (status and
 * data bytes in the event value); other types are ignored. */
void MIDI_Embedded_vProcessFeedback(const Ump *psUmp);
/* 1 when more than 20 events wait in the task's queue, else 0. */
int32_t MIDI_Embedded_eGetStatusBuffer(void);
/* Report 0xAA (63 bytes with the id): the 31 current values. */
int32_t MIDI_Embedded_iGetReport(uint8_t **ppuReport, uint32_t *puLength);
/* Reports 0xA1-0xA4 and 0xAF (id first, length with the id), copied for
 * the task: 0 taken; 1 refused: another id, shorter than the report, or
 * four reports still waiting. From the USB interrupt or Linux's HID task. */
int32_t HID_Out_iMIDIAssignmentRxCallback(const uint8_t *puReport, uint32_t uLength);

/* Default template, no report waiting, keys at rest. */
void MIDI_Embedded_vResetInterface(void);

#endif
