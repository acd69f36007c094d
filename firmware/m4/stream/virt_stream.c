/*
 * Carries a byte stream over one rpmsg endpoint. A task's bytes go straight into a message buffer
 * when the stream is open and the ring empty; other bytes wait in the ring, which
 * VIRT_STREAM_vServiceTx empties by one message a call. Received messages are copied to a local
 * buffer or held in place, and VIRT_STREAM_vServiceRx offers the current piece until
 * VIRT_STREAM_eNotifyReadComplete consumes it. The first message received opens the stream. The
 * mutex orders thread mode; masking interrupts guards the ring and the critical flag, which
 * interrupts touch too.
 */
#include "stream/virt_stream.h"

#include <stdbool.h>
#include <stddef.h>
#include <string.h>

#include "port/port.h"
#include "scheduler/scheduler_core.h"
#include "system/trace_log.h"
#include "system/utils_mem.h"

/* ---- shared helpers ------------------------------------------------------ */

static uint32_t uMin(uint32_t uA, uint32_t uB) { return uA < uB ? uA : uB; }

/* Steps back from the embedded endpoint to its record, so it may only be given the sEndpoint
   member of a VirtStreamRecord. */
static VirtStreamRecord *psStreamOf(RpmsgEndpoint *psEndpoint) {
  return (VirtStreamRecord *)((char *)psEndpoint - offsetof(VirtStreamRecord, sEndpoint));
}

/* The value returned is the state before the lock and must go to the matching vUnlock. */
static uint32_t uLock(void) { return Sch_uLockMutex(SCH_MUTEX_CEILING_STREAMS); }

static void vUnlock(uint32_t uPrevious) { Sch_vUnlockMutex(uPrevious); }

/* ---- set-up ---------------------------------------------------------------- */

static void vReceive(RpmsgEndpoint *psEndpoint, uint8_t *puPayload, uint32_t uLength, uint32_t uAddressSource);

/* Returns 1 also for a stream without a transmit side or with an open mode above 1, yet its
   endpoint is still created and can receive. Only a missing name or a failed endpoint creation
   leaves it without one. */
int32_t VIRT_STREAM_eInit(VirtStreamRecord *psStream, const VirtStreamConfig *psConfig) {
  int32_t eResult = 0;
  memset(psStream, 0, sizeof *psStream);
  psStream->pcName = psConfig->pcName;
  if (psConfig->puBufferTx == NULL || psConfig->uSizeTx == 0u || psConfig->iPayloadMax == 0) {
    eResult = 1; /* no transmit side */
  } else {
    psStream->puTxBase = psConfig->puBufferTx;
    psStream->puTxEnd = psConfig->puBufferTx + psConfig->uSizeTx;
    psStream->uTxSize = psConfig->uSizeTx;
    psStream->puTxWrite = psConfig->puBufferTx;
    psStream->puTxRead = psConfig->puBufferTx;
    /* A negative maximum means the full rpmsg payload; a positive one is capped to it. */
    psStream->uPayloadMax = psConfig->iPayloadMax < 0 ? RPMSG_PAYLOAD_SIZE
                                                      : uMin((uint32_t)psConfig->iPayloadMax, RPMSG_PAYLOAD_SIZE);
  }
  psStream->uLevelCritical = psConfig->uLevelCritical;
  psStream->uLevelLow = psConfig->uLevelLow;
  if (psConfig->puBufferRx != NULL && psConfig->uSizeRx != 0u) {
    psStream->puRxBase = psConfig->puBufferRx;
    psStream->puRxEnd = psConfig->puBufferRx + psConfig->uSizeRx;
    psStream->uRxSize = psConfig->uSizeRx;
    psStream->puRxWrite = psConfig->puBufferRx;
  }
  if (psConfig->uModeOpen > 1u) {
    eResult = 1;
  } else {
    psStream->uModeOpen = psConfig->uModeOpen;
  }
  if (psConfig->pcName == NULL) {
    return 1;
  }
  int32_t iCode = OPENAMP_create_endpoint(&psStream->sEndpoint, psConfig->pcName, RPMSG_ADDR_ANY, vReceive);
  if (iCode != 0) {
    TraceLog_vError("%s: OPENAMP_create_endpoint returned %ld.\n", psConfig->pcName, (long)iCode);
    return 1;
  }
  return eResult;
}

/* The id selects which member of uCallback is read, so the caller must have set that one. A later
   registration replaces the earlier; an unknown id returns 1 and changes nothing. */
int32_t VIRT_STREAM_eRegisterCallback(VirtStreamRecord *psStream, VirtStreamCallbackId eId,
                                      VirtStreamCallback uCallback) {
  switch (eId) {
    case VIRT_STREAM_CALLBACK_OPEN:
      psStream->pfOpen = uCallback.pfOpen;
      return 0;
    case VIRT_STREAM_CALLBACK_DATA:
      psStream->pfData = uCallback.pfData;
      return 0;
    case VIRT_STREAM_CALLBACK_TX_CRITICAL:
      psStream->pfTxCritical = uCallback.pfLevel;
      return 0;
    case VIRT_STREAM_CALLBACK_TX_LOW:
      psStream->pfTxLow = uCallback.pfLevel;
      return 0;
  }
  return 1;
}

/* ---- transmission ---------------------------------------------------------- */

/* Room claimed at the ring's write end, filled after the claim. */
typedef struct {
  /* The write position before the claim; the claimed bytes may run past the ring's end and go on
     at its base. */
  uint8_t *puAt;
  uint32_t uLength;
} RingClaim;

/* Claims room for what fits of uLength bytes, none when bWhole and they do
 * not all fit; interrupts disabled. The bytes are copied in by uFillClaim
 * once the interrupts are back: only thread mode reads the ring, and it runs
 * neither before an interrupt's copy has ended nor in the middle of a task's
 * (tasks give way only where they post), while an interrupt arriving
 * meanwhile claims the room after this claim. So no interrupts-off section
 * grows with the bytes; inlined, the section holds no call either. */
static inline __attribute__((always_inline)) RingClaim sClaimLocked(VirtStreamRecord *psStream, uint32_t uLength,
                                                                      bool bWhole) {
  /* The count, not the pointers, tells a full ring from an empty one, since the pointers are equal
     in both. In a ring of 8 with 5 queued, 3 are free: a claim for 5 gets 3, or 0 when bWhole. */
  uint32_t uFree = psStream->uTxSize - psStream->uTxQueued;
  RingClaim sClaim = {psStream->puTxWrite, uLength <= uFree ? uLength : bWhole ? 0u : uFree};
  uint32_t uToEnd = (uint32_t)(psStream->puTxEnd - sClaim.puAt);
  /* A claim that just reaches the end wraps to the base, so puTxWrite never rests on puTxEnd. In a
     ring of 8, a claim of 3 at offset 6 has 2 bytes to the end and leaves the write offset at 1. */
  psStream->puTxWrite = sClaim.uLength < uToEnd ? sClaim.puAt + sClaim.uLength
                                                : psStream->puTxBase + (sClaim.uLength - uToEnd);
  psStream->uTxQueued += sClaim.uLength;
  return sClaim;
}

static uint32_t uFillClaim(const VirtStreamRecord *psStream, RingClaim sClaim, const uint8_t *puBytes) {
  /* The first copy stops at the ring's end and the second puts the rest at the base; without a
     wrap the second has length 0. */
  uint32_t uFirst = uMin(sClaim.uLength, (uint32_t)(psStream->puTxEnd - sClaim.puAt));
  (void)UTILS_MEM_vCopyFast(sClaim.puAt, puBytes, uFirst);
  (void)UTILS_MEM_vCopyFast(psStream->puTxBase, puBytes + uFirst, sClaim.uLength - uFirst);
  return sClaim.uLength;
}

/* Success is a result equal to uLength. Any other is only traced, and the callers count the bytes
   as sent either way. */
static void vSend(VirtStreamRecord *psStream, uint8_t *puPayload, uint32_t uLength) {
  if (rpmsg_send_nocopy(&psStream->sEndpoint, puPayload, uLength) != (int32_t)uLength) {
    TraceLog_vError("%s: rpmsg_send_nocopy failed.\n", psStream->pcName);
  }
}

/* Sends the oldest queued bytes that fit one message in the given buffer;
 * the bytes sent. Interrupts may append meanwhile. */
static uint32_t uSendFromRing(VirtStreamRecord *psStream, uint8_t *puPayload, uint32_t uRoom) {
  /* The count can only grow after this snapshot, because interrupts add bytes and only this
     function, in thread mode under the mutex, takes them out. The length therefore stays valid
     while the copy runs with interrupts enabled. */
  uint32_t uMask = Port_uIrqSaveDisable();
  uint32_t uLength = uMin(uMin(psStream->uTxQueued, psStream->uPayloadMax), uRoom);
  Port_vIrqRestore(uMask);
  uint32_t uFirst = uMin(uLength, (uint32_t)(psStream->puTxEnd - psStream->puTxRead));
  uint8_t *puEnd = UTILS_MEM_vCopyFast(puPayload, psStream->puTxRead, uFirst);
  (void)UTILS_MEM_vCopyFast(puEnd, psStream->puTxBase, uLength - uFirst);
  /* The bytes are copied out before their room is given back. */
  uMask = Port_uIrqSaveDisable();
  psStream->puTxRead += uLength;
  /* With a ring of 8, a read offset of 6 and 5 bytes sent, 2 came from the end and 3 from the
     base; offset 11 wraps to 3. */
  if (psStream->puTxRead >= psStream->puTxEnd) {
    psStream->puTxRead -= psStream->uTxSize;
  }
  psStream->uTxQueued -= uLength;
  Port_vIrqRestore(uMask);
  vSend(psStream, puPayload, uLength);
  return uLength;
}

/* Thread mode, under the mutex. */
static uint32_t uTransmitFromTask(VirtStreamRecord *psStream, const uint8_t *puBytes, uint32_t uLength,
                                  bool bWhole) {
  uint32_t uRoom = 0;
  uint8_t *puPayload = NULL;
  /* The ring may only be bypassed when it is empty, or these bytes would overtake older ones.
     Before the stream opens everything is queued. */
  if (psStream->uTxQueued == 0u && psStream->uOpen != 0u) {
    puPayload = rpmsg_get_tx_payload_buffer(&psStream->sEndpoint, &uRoom);
    uRoom = uMin(uRoom, psStream->uPayloadMax);
  }
  uint32_t uMask = Port_uIrqSaveDisable();
  /* Checked again with interrupts off, because one may have queued bytes while the message buffer
     was fetched. */
  if (puPayload != NULL && psStream->uTxQueued == 0u) {
    if (uLength <= uRoom) {
      Port_vIrqRestore(uMask);
      (void)UTILS_MEM_vCopyFast(puPayload, puBytes, uLength);
      vSend(psStream, puPayload, uLength);
      return uLength;
    }
    /* The rest's room is claimed before the interrupts come back, so that
     * bytes an interrupt queues meanwhile follow it. */
    RingClaim sRest = sClaimLocked(psStream, uLength - uRoom, false);
    Port_vIrqRestore(uMask);
    /* With a room of 100, 150 bytes to send and an empty ring of 30, the ring takes 30 of the
       remaining 50 and the result is 130. bWhole needs no check here: the ring is empty and
       VIRT_STREAM_bTransmitWhole has refused anything longer than it, so the rest fits. */
    uint32_t uTaken = uRoom + uFillClaim(psStream, sRest, puBytes + uRoom);
    (void)UTILS_MEM_vCopyFast(puPayload, puBytes, uRoom);
    vSend(psStream, puPayload, uRoom);
    return uTaken;
  }
  RingClaim sClaim = sClaimLocked(psStream, uLength, bWhole);
  Port_vIrqRestore(uMask);
  uint32_t uTaken = uFillClaim(psStream, sClaim, puBytes);
  /* The buffer is already taken from rpmsg, so it has to be sent and not just forgotten. */
  if (puPayload != NULL) {
    /* An interrupt queued bytes after the check: the buffer takes the oldest. */
    (void)uSendFromRing(psStream, puPayload, uRoom);
  }
  return uTaken;
}

/* Reports the ring filling up once per episode: the flag set here is cleared only by
   VIRT_STREAM_vServiceTx at the low level. With levels 80 and 20, 81 queued bytes fire the
   callback, 90 do not fire it again, and it can fire anew only after a drain to 20 or fewer. */
static void vCheckCritical(VirtStreamRecord *psStream) {
  uint32_t uMask = Port_uIrqSaveDisable();
  uint32_t uQueued = psStream->uTxQueued;
  bool bFire = psStream->uCritical == 0u && uQueued > psStream->uLevelCritical;
  if (bFire) {
    /* Test and set share one masked section, so a task and an interrupt cannot both report the
       same crossing. */
    psStream->uCritical = 1;
  }
  Port_vIrqRestore(uMask);
  /* The callback runs with the mask restored, but in the sender's context: in an interrupt, or in
     a task that holds the streams mutex. */
  if (bFire && psStream->pfTxCritical != NULL) {
    psStream->pfTxCritical(uQueued);
  }
}

static uint32_t uTransmit(VirtStreamRecord *psStream, const uint8_t *puBytes, uint32_t uLength, bool bWhole) {
  if (psStream->puTxBase == NULL || uLength == 0u) {
    return 0;
  }
  uint32_t uTaken;
  /* An interrupt cannot take the thread-mode mutex, so it only queues; the bytes leave when thread
     mode next sends from the ring. */
  if (Port_bInInterrupt()) {
    uint32_t uMask = Port_uIrqSaveDisable();
    RingClaim sClaim = sClaimLocked(psStream, uLength, bWhole);
    Port_vIrqRestore(uMask);
    uTaken = uFillClaim(psStream, sClaim, puBytes);
    vCheckCritical(psStream);
    return uTaken;
  }
  uint32_t uPrevious = uLock();
  uTaken = uTransmitFromTask(psStream, puBytes, uLength, bWhole);
  vCheckCritical(psStream);
  vUnlock(uPrevious);
  return uTaken;
}

/* Takes what fits and returns that count, possibly 0; the caller keeps the rest and offers it
   again. */
uint32_t VIRT_STREAM_uTransmit(VirtStreamRecord *psStream, const uint8_t *puBytes, uint32_t uLength) {
  return uTransmit(psStream, puBytes, uLength, false);
}

/* Takes all bytes or none. A length of 0 gives false, as does one above the ring's size, even if a
   message buffer could have carried part of it. */
bool VIRT_STREAM_bTransmitWhole(VirtStreamRecord *psStream, const uint8_t *puBytes, uint32_t uLength) {
  if (uLength > psStream->uTxSize) {
    return false;
  }
  return uLength != 0u && uTransmit(psStream, puBytes, uLength, true) == uLength;
}

/* Sends at most one message a call, so a longer backlog needs repeated calls. Nothing leaves
   before the stream is open or while rpmsg has no free buffer. */
void VIRT_STREAM_vServiceTx(VirtStreamRecord *psStream) {
  if (psStream->puTxBase == NULL) {
    return;
  }
  uint32_t uPrevious = uLock();
  uint32_t uSent = 0;
  if (psStream->uTxQueued != 0u && psStream->uOpen != 0u) {
    uint32_t uRoom = 0;
    uint8_t *puPayload = rpmsg_get_tx_payload_buffer(&psStream->sEndpoint, &uRoom);
    if (puPayload != NULL) {
      uSent = uSendFromRing(psStream, puPayload, uRoom);
    }
  }
  uint32_t uMask = Port_uIrqSaveDisable();
  uint32_t uQueued = psStream->uTxQueued;
  /* Only a call that sent something can end the critical state, and only at or below the low
     level; the gap between the two levels keeps the callbacks from alternating on small changes. */
  bool bLow = uSent != 0u && psStream->uCritical != 0u && uQueued <= psStream->uLevelLow;
  if (bLow) {
    psStream->uCritical = 0;
  }
  Port_vIrqRestore(uMask);
  if (bLow && psStream->pfTxLow != NULL) {
    psStream->pfTxLow(uQueued);
  }
  vUnlock(uPrevious);
}

/* ---- reception --------------------------------------------------------------- */

static bool bHold(VirtStreamRecord *psStream, uint8_t *puPayload, uint32_t uLength) {
  /* When the queue is full the new message is not held and its bytes are lost to the reader; those
     already queued stay. */
  if (psStream->uHeldCount == VIRT_STREAM_HELD_MAX) {
    TraceLog_vError("%s: Push error.\n", psStream->pcName);
    return false;
  }
  /* Without the hold, rpmsg would take the buffer back once the receive callback returns, while
     the queue still points into it. */
  rpmsg_hold_rx_buffer(&psStream->sEndpoint, puPayload);
  psStream->asHeld[psStream->uHeldWrite] = (VirtStreamPiece){puPayload, uLength};
  psStream->uHeldWrite = (psStream->uHeldWrite + 1u) % VIRT_STREAM_HELD_MAX;
  psStream->uHeldCount++;
  return true;
}

/* The offered entry stays in the queue, so its buffer remains held while it is read. sCurrent is a
   copy: partial reads move it, and the entry keeps the address needed for the release. */
static void vOfferFirstHeldOrNothing(VirtStreamRecord *psStream) {
  if (psStream->uHeldCount != 0u) {
    psStream->sCurrent = psStream->asHeld[psStream->uHeldRead];
    psStream->eStateRx = VIRT_STREAM_RX_HELD;
  } else {
    psStream->sCurrent = (VirtStreamPiece){NULL, 0};
    psStream->eStateRx = VIRT_STREAM_RX_NOTHING;
  }
}

static void vReceiveLocked(VirtStreamRecord *psStream, uint8_t *puPayload, uint32_t uLength) {
  if (psStream->uOpen == 0u) {
    psStream->uOpen = 1;
    if (psStream->pfOpen != NULL) {
      psStream->pfOpen();
    }
    /* In mode 1 the first message only opens the stream and its bytes are discarded; in mode 0 it
       goes on as data. */
    if (psStream->uModeOpen == 1u) {
      psStream->sCurrent = (VirtStreamPiece){NULL, 0};
      psStream->eStateRx = VIRT_STREAM_RX_NOTHING;
      return;
    }
  }
  if (psStream->pfData == NULL || uLength == 0u) {
    return;
  }
  /* A refused message is not queued here; without an admit callback all messages pass. */
  if (psStream->pfAdmit != NULL && !psStream->pfAdmit(puPayload, uLength)) {
    return;
  }
  switch (psStream->eStateRx) {
    case VIRT_STREAM_RX_NOTHING:
      /* Without a receive buffer uRxSize is 0, so every message takes the held path. */
      if (uLength <= psStream->uRxSize) {
        psStream->puRxWrite = UTILS_MEM_vCopyFast(psStream->puRxBase, puPayload, uLength);
        psStream->uRxFilled = uLength;
        psStream->sCurrent = (VirtStreamPiece){psStream->puRxBase, uLength};
        psStream->eStateRx = VIRT_STREAM_RX_BUFFER;
      } else if (bHold(psStream, puPayload, uLength)) {
        vOfferFirstHeldOrNothing(psStream);
      }
      break;
    case VIRT_STREAM_RX_BUFFER:
      if (uLength <= (uint32_t)(psStream->puRxEnd - psStream->puRxWrite)) {
        psStream->puRxWrite = UTILS_MEM_vCopyFast(psStream->puRxWrite, puPayload, uLength);
        psStream->uRxFilled += uLength;
        /* A partial read moves the start of the piece but not its end, which is still the old
           write position, so the appended bytes extend it without a gap. */
        psStream->sCurrent.uLength += uLength;
      } else {
        (void)bHold(psStream, puPayload, uLength);
      }
      break;
    /* A held message is on offer: the new one queues behind it even if the local buffer has room,
       since copying it there would not put it on offer. */
    default:
      (void)bHold(psStream, puPayload, uLength);
      break;
  }
}

/* The open and admit callbacks run from here with the streams mutex held. */
static void vReceive(RpmsgEndpoint *psEndpoint, uint8_t *puPayload, uint32_t uLength, uint32_t uAddressSource) {
  (void)uAddressSource;
  VirtStreamRecord *psStream = psStreamOf(psEndpoint);
  uint32_t uPrevious = uLock();
  vReceiveLocked(psStream, puPayload, uLength);
  vUnlock(uPrevious);
}

void VIRT_STREAM_vServiceRx(VirtStreamRecord *psStream) {
  if (psStream->eStateRx != VIRT_STREAM_RX_NOTHING) {
    if (psStream->pfData != NULL) {
      /* Called without the mutex. The same piece is offered at each service call until the reader
         reports it consumed through VIRT_STREAM_eNotifyReadComplete. */
      psStream->pfData(psStream->sCurrent.puData, psStream->sCurrent.uLength);
      return;
    }
    TraceLog_vError("%s: Data is available but no callback! Discarding...\n", psStream->pcName);
    (void)VIRT_STREAM_eNotifyReadComplete(psStream, psStream->sCurrent.uLength);
  } else if (psStream->uHeldCount != 0u) {
    TraceLog_vError("%s: There is data in Rx remote FIFO, but no available data is reported!\n", psStream->pcName);
  }
}

/* Gives the oldest held message back to Linux. */
static void vPopHeld(VirtStreamRecord *psStream) {
  if (psStream->uHeldCount == 0u) {
    TraceLog_vError("%s: Pop error.\n", psStream->pcName);
    return;
  }
  /* The entry's own address is released, not sCurrent's, which a partial read may have moved into
     the message. */
  rpmsg_release_rx_buffer(&psStream->sEndpoint, psStream->asHeld[psStream->uHeldRead].puData);
  psStream->uHeldRead = (psStream->uHeldRead + 1u) % VIRT_STREAM_HELD_MAX;
  psStream->uHeldCount--;
}

/* The piece on offer is consumed: offer the next one. */
static void vAdvance(VirtStreamRecord *psStream) {
  /* Only a held piece has a queue entry to give back; the local buffer is simply reused from its
     base by a later message. */
  if (psStream->eStateRx == VIRT_STREAM_RX_HELD) {
    vPopHeld(psStream);
  }
  vOfferFirstHeldOrNothing(psStream);
}

/* Consumes uLength bytes of the piece on offer. Of 10 bytes, reporting 4 leaves 6 on offer and
   reporting those 6 moves on to the next piece. A length of 0 consumes nothing and returns 0; with
   nothing on offer the result is 1. */
int32_t VIRT_STREAM_eNotifyReadComplete(VirtStreamRecord *psStream, uint32_t uLength) {
  bool bInterrupt = Port_bInInterrupt();
  if (bInterrupt) {
    TraceLog_vError("%s: %s called from interrupt context. This might cause buffer inconsistencies.\n",
                    psStream->pcName, "VIRT_STREAM_eNotifyReadComplete");
  }
  /* The mutex is a thread-mode lock; in an interrupt only the mask helps. */
  uint32_t uPrevious = bInterrupt ? Port_uIrqSaveDisable() : uLock();
  int32_t eResult = 0;
  if (psStream->eStateRx == VIRT_STREAM_RX_NOTHING) {
    TraceLog_vError("%s: read from unknown source.\n", psStream->pcName);
    eResult = 1;
  } else if (uLength != 0u && uLength < psStream->sCurrent.uLength) {
    /* The length is compared with the piece as it is now: if 10 bytes were read and 5 were
       appended meanwhile, those 5 stay on offer. */
    psStream->sCurrent.puData += uLength;
    psStream->sCurrent.uLength -= uLength;
  } else if (uLength != 0u) {
    /* Too large a length counts as the whole piece; the excess is not taken from the next one. */
    if (uLength > psStream->sCurrent.uLength) {
      TraceLog_vError("%s: read too many bytes.\n", psStream->pcName);
    }
    vAdvance(psStream);
  }
  if (bInterrupt) {
    Port_vIrqRestore(uPrevious);
  } else {
    vUnlock(uPrevious);
  }
  return eResult;
}

/* Gives back every held message from the uKeep-th oldest on. */
static void vReleaseHeldFromLocked(VirtStreamRecord *psStream, uint32_t uKeep) {
  while (psStream->uHeldCount > uKeep) {
    /* Walks back from the newest entry. Adding the maximum before subtracting 1 keeps the unsigned
       index from wrapping below 0: index 0 steps to VIRT_STREAM_HELD_MAX - 1. */
    psStream->uHeldWrite = (psStream->uHeldWrite + VIRT_STREAM_HELD_MAX - 1u) % VIRT_STREAM_HELD_MAX;
    rpmsg_release_rx_buffer(&psStream->sEndpoint, psStream->asHeld[psStream->uHeldWrite].puData);
    psStream->uHeldCount--;
  }
}

/* Drops everything received, including the piece on offer. A pointer the reader got from it must
   not be used afterwards, as its buffer may be back with Linux or overwritten. */
void VIRT_STREAM_vFlushRx(VirtStreamRecord *psStream) {
  uint32_t uPrevious = uLock();
  psStream->uRxFilled = 0;
  psStream->puRxWrite = psStream->puRxBase;
  psStream->sCurrent = (VirtStreamPiece){NULL, 0};
  psStream->eStateRx = VIRT_STREAM_RX_NOTHING;
  vReleaseHeldFromLocked(psStream, 0);
  /* The indices are reset only after the release, which finds the entries by walking back from
     uHeldWrite. */
  psStream->uHeldRead = 0;
  psStream->uHeldWrite = 0;
  vUnlock(uPrevious);
}

void VIRT_STREAM_vFlushRxBehindCurrent(VirtStreamRecord *psStream) {
  if (psStream->eStateRx == VIRT_STREAM_RX_NOTHING) {
    VIRT_STREAM_vFlushRx(psStream);
    return;
  }
  uint32_t uPrevious = uLock();
  /* A held piece on offer is itself the oldest queue entry, so one is kept; a piece in the local
     buffer has no entry, so all go. Bytes already appended to that piece remain. */
  vReleaseHeldFromLocked(psStream, psStream->eStateRx == VIRT_STREAM_RX_HELD ? 1u : 0u);
  vUnlock(uPrevious);
}

/* Takes effect with the next message; NULL admits everything again. */
void VIRT_STREAM_vSetAdmit(VirtStreamRecord *psStream, VirtStreamAdmitCallback pfAdmit) {
  psStream->pfAdmit = pfAdmit;
}

/* Such a buffer is not in the held queue, so no flush releases it: the caller owes one
   VIRT_STREAM_vGiveBack with the same pointer. */
void VIRT_STREAM_vKeepInPlace(VirtStreamRecord *psStream, uint8_t *puData) {
  rpmsg_hold_rx_buffer(&psStream->sEndpoint, puData);
}

void VIRT_STREAM_vGiveBack(VirtStreamRecord *psStream, uint8_t *puData) {
  rpmsg_release_rx_buffer(&psStream->sEndpoint, puData);
}

/* Stays 1 from the critical crossing until the low level is reached: with levels 80 and 20, still
   1 when drained to 50. */
uint8_t VIRT_STREAM_uIsCritical(const VirtStreamRecord *psStream) { return psStream->uCritical; }
