/*
 * The routing hub's MIDI side: fixed rules for the UMPs from the USB host,
 * Linux and the DIN input, and the control groups' destinations for the
 * UMPs the controls make. The hub keeps no queue: it calls the sinks and
 * reports 0 when they took the UMP, 3 when any refused (nothing is retried),
 * 2 for an unknown group. While routing is off everything returns 0.
 */
#ifndef ROUTING_MIDI_H
#define ROUTING_MIDI_H

#include <stdint.h>

#include "midi/ump.h"

#define ROUTING_MIDI_UNKNOWN_GROUP 2
#define ROUTING_MIDI_REFUSED 3

/* To Linux, then by group (types 1-3 only): 0 the template feedback, 1
 * nothing more, 3 the DIN output, others: logged, 2. */
int32_t ROUTING_MIDI_eUSBRx(const Ump *psUmp);
/* Group 3 to the DIN output, every other group to the USB host. */
int32_t ROUTING_MIDI_eRemoteRx(const Ump *psUmp);
/* To the USB host. */
int32_t ROUTING_MIDI_eJackExtRx(const Ump *psUmp);
/* By the control group's destination byte: USB host, DIN output, Linux (sent
 * with group 4; the caller's UMP is not changed). */
int32_t ROUTING_MIDI_eControlTx(const Ump *psUmp, uint32_t uControlGroup);
/* Non-zero while a MIDI sink lacks room: the DIN output, the template-mode
 * task, the Linux stream, asked in this order. Receivers stop taking MIDI
 * meanwhile. */
int32_t ROUTING_MIDI_eGetStatusBuffersRx(void);

void ROUTING_MIDI_vInit(void);
void ROUTING_MIDI_vDeInit(void);

#endif
