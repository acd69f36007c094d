/*
 * The MIDI channel "rpmsg-vq-midi": Universal MIDI Packets both ways, words
 * little-endian, served from the idle loop. Packets from Linux go to the
 * routing hub as they complete; a packet may span messages.
 */
#ifndef INTERCORE_MIDI_H
#define INTERCORE_MIDI_H

#include <stdint.h>

#include "midi/ump.h"

/* Opens the channel (the handshake stage). */
void Intercore_MIDI_vInit(void);

/* One packet to Linux, of the size its message type gives: 0, or 1 after
 * "Failed. Sent n of m bytes." */
int32_t Intercore_MIDI_eRemoteTx(const Ump *psPacket);
/* 1 from the moment more than 384 bytes are queued for Linux until the
 * queue has drained to 384 or below, else 0. */
int32_t Intercore_MIDI_eGetStatusBuffer(void);

/* No stream, no packet under assembly: the state at reset. */
void Intercore_MIDI_vResetState(void);

#endif
