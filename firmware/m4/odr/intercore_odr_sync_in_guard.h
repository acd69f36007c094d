/*
 * What Sync IN keeps of Linux's messages for the computer. Linux's 16 rpmsg
 * buffers serve all its channels. Each message is copied into a ring of
 * Sync IN's own (ODR_SYNC_IN_RING_SIZE bytes, at most ODR_SYNC_IN_HELD_MAX
 * pieces) and its buffer given back at once. When the ring has no room
 * for it while the computer reads (a transfer began or ended less than
 * ODR_SYNC_IN_HOLD_MS ago), the message stays in Linux's buffer, and every
 * later one behind it, so that Linux waits: each is copied as room frees.
 * A computer that reads whatever comes thus gets every frame whole. Once
 * the computer has left the pipe alone for ODR_SYNC_IN_HOLD_MS, the kept
 * buffers go back and, with the ring still full, frames are dropped whole
 * or cut and counted: a slow computer holds Linux's buffers for at most
 * that long at a time. Once a transfer has waited for the computer longer
 * than ODR_SYNC_IN_STALL_MS, the computer counts as not reading: the pipe
 * keeps the frame now on USB (at most ODR_SYNC_IN_HELD_STALLED pieces of
 * it) and drops every other frame whole, counting them, until the computer
 * reads again; it then goes on at the next frame. The count is written to
 * the log.
 *
 * Frames start with their 4-byte little-endian length, and the computer's
 * parser has nothing else to find them by: it must never get part of a
 * frame spliced to another. A frame that has to be cut once part of it is
 * on its way is therefore completed on USB up to its announced length: the
 * rest of its length word, then ODR_SYNC_IN_FILLER bytes, then the cut mark
 * in the same transfer as the cut frame's last byte, sent once the pieces
 * kept before the cut have gone and before the later frames. The filler
 * may lie inside a string or binary body, so the mark is what tells the
 * computer that the frame before it was cut: a frame whose payload is the
 * one byte ODR_SYNC_IN_FILLER (ODR_SYNC_IN_CUT_MARK_SIZE bytes in all),
 * which is no msgpack value, so the renderer never sends it. A frame none
 * of which has gone to USB is dropped whole instead.
 * A computer that goes away takes what it was owed with it: the next one's
 * first bytes start a frame.
 *
 * A renderer that restarts leaves its last frame unfinished and opens the
 * channel again with its two-byte kickoff. The kickoff where a frame would
 * start, or after Linux fell silent inside a frame for
 * ODR_SYNC_IN_RESTART_SILENCE_MS, cuts the unfinished frame (or drops it,
 * when none of it went) and the next message starts a frame.
 */
#ifndef INTERCORE_ODR_SYNC_IN_GUARD_H
#define INTERCORE_ODR_SYNC_IN_GUARD_H

#include <stdbool.h>
#include <stdint.h>

#define ODR_SYNC_IN_RING_SIZE 16384u
#define ODR_SYNC_IN_HELD_MAX 64u
#define ODR_SYNC_IN_HOLD_MS 40u
#define ODR_SYNC_IN_STALL_MS 1000u
#define ODR_SYNC_IN_HELD_STALLED 4u
#define ODR_SYNC_IN_FILLER 0xC1u
/* The most filler one transfer carries: one rpmsg message's worth. */
#define ODR_SYNC_IN_FILLER_CHUNK 496u
#define ODR_SYNC_IN_CUT_MARK_SIZE 5u
#define ODR_SYNC_IN_RESTART_SILENCE_MS 500u
/* The renderer's kickoff message: this byte, then 0. */
#define ODR_SYNC_IN_KICKOFF_FIRST 0x72u

/* The stream's admission of a message from Linux, under its mutex: keeps a
 * copy of it, keeps it in place or drops it (false: the stream is done
 * with it). */
bool ODR_SyncIn_bAdmit(uint8_t *puData, uint32_t uLength);
/* From the idle loop: offers the oldest held piece to the Sync IN task. */
void ODR_SyncIn_vOfferHeld(void);
/* The piece on offer was consumed whole. */
void ODR_SyncIn_vPieceConsumed(void);
/* From the Sync IN task. Without a computer, Linux's messages are dropped
 * as they arrive; one that comes gets Linux's bytes from the next frame
 * on. One that goes takes what was held or owed for it with it. */
void ODR_SyncIn_vComputerCame(void);
void ODR_SyncIn_vComputerGone(void);

/* The Sync IN task's transfer of a piece to the computer. */
void ODR_SyncIn_vTransferStarted(void);
void ODR_SyncIn_vTransferEnded(void);
/* From the idle loop: copies the messages kept in place as room frees, and
 * notices a computer that stopped reading even while Linux sends nothing
 * more. */
void ODR_SyncIn_vWatchStall(void);

/* Whether the completion of a cut frame goes before the stream's next piece. */
bool ODR_SyncIn_bCompletionDue(void);
/* From the idle loop: once what was kept of a cut frame has gone, offers
 * the bytes that complete it as the Sync IN task's next piece. */
void ODR_SyncIn_vOfferCompletion(void);
/* For the piece the Sync IN task is done with and the bytes USB sent of
 * it: true when it was such a completion (it then goes on from there),
 * false for a piece of the stream. */
bool ODR_SyncIn_bCompletionSent(const uint8_t *puData, uint32_t uSent);

/* Frames dropped or cut for a computer that did not read, since start. */
uint32_t ODR_SyncIn_uGetFramesDropped(void);
/* Pieces kept for the computer, the one on USB counted. */
uint32_t ODR_SyncIn_uGetPiecesHeld(void);

void ODR_SyncIn_vResetGuard(void);

#endif
