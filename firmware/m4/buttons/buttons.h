/*
 * The buttons task: samples the button shift registers on SPI1 every 2 ms
 * into a ring of four snapshots (each input report 0x01 with its id),
 * decodes the 4-D encoder's rotation, debounces its switches, and compares
 * each snapshot that directly follows the reference with it: the template
 * buttons give MIDI and light their LEDs, changed bytes give report 0x01 by
 * the groups' destinations. On the K32 (priority 12, four bytes) the octave
 * buttons move the root key, carried in byte 6, and no button makes MIDI. Runs from the detached stage on. The current
 * report and Shift: buttons/buttons_report.h.
 */
#ifndef BUTTONS_H
#define BUTTONS_H

#include "scheduler/scheduler_core.h"

#if defined(M4_MODEL_K32)
#define BUTTONS_PRIORITY 12u
#else
#define BUTTONS_PRIORITY 11u
#endif
#define BUTTONS_QUEUE_LENGTH 4u
#define BUTTONS_SIGNAL_SNAPSHOT 3u

void Buttons_vCreateTask(void);
void Buttons_vTask(SchEvent *psEvent);

#endif
