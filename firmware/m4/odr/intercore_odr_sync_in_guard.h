/*
 * What Sync IN may hold of Linux's buffers. Every piece Linux sends for the
 * computer is held in its rpmsg buffer until USB has sent it, and Linux's 16
 * buffers serve all its channels: a computer that stops reading 0x83 must
 * not take them all. While the computer reads, the pipe holds what Linux
 * sends (Linux waits for buffers: nothing is lost). Once a transfer has
 * waited for the computer longer than ODR_SYNC_IN_STALL_MS, the computer
 * counts as not reading: the pipe keeps the frame now on USB (at most
 * ODR_SYNC_IN_HELD_STALLED pieces of it) and drops every other frame whole,
 * counting them, until the computer reads again; it then goes on at the
 * next frame. Frames are followed by their 4-byte little-endian length
 * prefix, so the computer never gets part of a frame spliced to another,
 * unless one frame alone outgrows what a stalled pipe holds.
 */
#ifndef INTERCORE_ODR_SYNC_IN_GUARD_H
#define INTERCORE_ODR_SYNC_IN_GUARD_H

#include <stdbool.h>
#include <stdint.h>

#define ODR_SYNC_IN_STALL_MS 1000u
#define ODR_SYNC_IN_HELD_STALLED 4u

/* The stream's admission of a message from Linux, under its mutex. */
bool ODR_SyncIn_bAdmit(const uint8_t *puData, uint32_t uLength);
/* The piece on offer was consumed whole. */
void ODR_SyncIn_vPieceConsumed(void);

/* The Sync IN task's transfer of a piece to the computer. */
void ODR_SyncIn_vTransferStarted(void);
void ODR_SyncIn_vTransferEnded(void);
/* From the idle loop: notices a computer that stopped reading even while
 * Linux sends nothing more. */
void ODR_SyncIn_vWatchStall(void);

/* Frames dropped for a computer that did not read, since start. */
uint32_t ODR_SyncIn_uGetFramesDropped(void);

void ODR_SyncIn_vResetGuard(void);

#endif
