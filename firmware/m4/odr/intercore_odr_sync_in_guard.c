#include "odr/intercore_odr_sync_in_guard.h"

#include <stddef.h>

#include "odr/intercore_odr_sync_callbacks.h"
#include "odr/intercore_odr_sync_in_fsm.h"
#include "odr/intercore_odr_streams.h"
#include "port/port.h"
#include "scheduler/scheduler_core.h"
#include "system/trace_log.h"
#include "system/utils_mem.h"

/* Where a byte lies in the frames: length bytes seen of the frame (4: its
 * length known), its length, and its payload bytes still to come. */
typedef struct {
  uint32_t uHeaderSeen;
  uint32_t uLength;
  uint32_t uPayloadLeft;
} FramePosition;

/* Each held piece, oldest first: a copy of one of Linux's messages, in one
 * stretch of the ring at uOffset. */
typedef struct {
  FramePosition sStart;
  uint32_t uOffset;
  uint32_t uLength;
} HeldPiece;

static HeldPiece asHeld[ODR_SYNC_IN_HELD_MAX];
static uint8_t auRing[ODR_SYNC_IN_RING_SIZE];
static uint32_t uHeldRead;
static uint32_t uHeldCount;

/* Where the next byte from Linux lies. */
static FramePosition sNext;
static bool bDroppingFrame;

/* The bytes owed to the computer for the frame cut last: the held pieces
 * that go before them, the first length byte it has not had, the length
 * bytes known (the rest arrive after the cut), the frame's length, and the
 * filler and the bytes of the cut mark still to go. */
static bool bCompletionOwed;
static uint32_t uPiecesBeforeCompletion;
static uint32_t uOwedHeaderFrom;
static uint32_t uOwedHeaderKnown;
static uint32_t uOwedLength;
static uint32_t uOwedFiller;
static uint32_t uOwedMark;
static const uint8_t cauCutMark[ODR_SYNC_IN_CUT_MARK_SIZE] = {1u, 0u, 0u, 0u, ODR_SYNC_IN_FILLER};
static uint8_t auCompletion[ODR_SYNC_IN_FILLER_CHUNK + ODR_SYNC_IN_CUT_MARK_SIZE];

/* Linux's messages kept in place while the ring is full, oldest first:
 * none is taken before them. */
static VirtStreamPiece asInPlace[VIRT_STREAM_HELD_MAX];
static uint32_t uInPlaceRead;
static uint32_t uInPlaceCount;
/* When a transfer last began or ended, or the computer came. */
static uint32_t uProgressMs;
/* When Linux's last message arrived. */
static uint32_t uArrivalMs;

/* A computer is attached: until then Linux's messages are dropped. */
static bool bComputer;
static bool bTransferPending;
static uint32_t uTransferStartMs;
static bool bStalled;
static uint32_t uDroppedTotal;
static uint32_t uDroppedEpisode;
/* The total last written to the log, and when. */
static uint32_t uDroppedLogged;
static uint32_t uDroppedLoggedMs;

void ODR_SyncIn_vResetGuard(void) {
  uHeldRead = 0;
  uHeldCount = 0;
  sNext = (FramePosition){0};
  bDroppingFrame = false;
  bCompletionOwed = false;
  uPiecesBeforeCompletion = 0;
  uInPlaceRead = 0;
  uInPlaceCount = 0;
  uProgressMs = 0;
  uArrivalMs = 0;
  bComputer = false;
  bTransferPending = false;
  uTransferStartMs = 0;
  bStalled = false;
  uDroppedTotal = 0;
  uDroppedEpisode = 0;
  uDroppedLogged = 0;
  uDroppedLoggedMs = 0;
}

uint32_t ODR_SyncIn_uGetFramesDropped(void) { return uDroppedTotal; }

uint32_t ODR_SyncIn_uGetPiecesHeld(void) { return uHeldCount; }

static void vCountDropped(void) {
  uDroppedTotal++;
  uDroppedEpisode++;
}

static bool bAtFrameStart(FramePosition sAt) { return sAt.uHeaderSeen == 0u && sAt.uPayloadLeft == 0u; }

/* Moves the position over one message. */
static void vFollow(FramePosition *psAt, const uint8_t *puData, uint32_t uLength) {
  uint32_t uAt = 0;
  while (uAt < uLength) {
    if (psAt->uHeaderSeen < 4u) {
      psAt->uLength |= (uint32_t)puData[uAt++] << (8u * psAt->uHeaderSeen);
      if (++psAt->uHeaderSeen == 4u) {
        psAt->uPayloadLeft = psAt->uLength;
      }
    } else {
      uint32_t uSkip = uLength - uAt < psAt->uPayloadLeft ? uLength - uAt : psAt->uPayloadLeft;
      uAt += uSkip;
      psAt->uPayloadLeft -= uSkip;
    }
    if (psAt->uHeaderSeen == 4u && psAt->uPayloadLeft == 0u) {
      *psAt = (FramePosition){0};
    }
  }
}

/* Length bytes of the cut frame from the bytes that followed the cut. */
static void vLearnOwedHeader(const uint8_t *puData, uint32_t uLength) {
  for (uint32_t uAt = 0; uAt < uLength && uOwedHeaderKnown < 4u; uAt++) {
    uOwedLength |= (uint32_t)puData[uAt] << (8u * uOwedHeaderKnown++);
    if (uOwedHeaderKnown == 4u) {
      uOwedFiller = uOwedLength;
    }
  }
}

/* The frame in progress at sAt, behind uPiecesBefore held pieces, loses
 * its bytes from there on: they are owed to the computer. */
static void vCut(FramePosition sAt, uint32_t uPiecesBefore) {
  vCountDropped();
  bCompletionOwed = true;
  uPiecesBeforeCompletion = uPiecesBefore;
  uOwedHeaderFrom = sAt.uHeaderSeen;
  uOwedHeaderKnown = sAt.uHeaderSeen;
  uOwedLength = sAt.uLength;
  uOwedFiller = sAt.uHeaderSeen == 4u ? sAt.uPayloadLeft : 0u;
  uOwedMark = ODR_SYNC_IN_CUT_MARK_SIZE;
}

static HeldPiece *psHeld(uint32_t uIndex) { return &asHeld[(uHeldRead + uIndex) % ODR_SYNC_IN_HELD_MAX]; }

/* Drops the held pieces from uKeep on. */
static void vKeepHeld(uint32_t uKeep) { uHeldCount = uKeep; }

static uint8_t *puHeldData(uint32_t uIndex) { return &auRing[psHeld(uIndex)->uOffset]; }

/* Where a copy of uLength bytes goes in the ring behind the held pieces,
 * or ODR_SYNC_IN_RING_SIZE when it does not fit. */
static uint32_t uPlaceInRing(uint32_t uLength) {
  if (uHeldCount == 0u) {
    return uLength <= ODR_SYNC_IN_RING_SIZE ? 0u : ODR_SYNC_IN_RING_SIZE;
  }
  uint32_t uHead = psHeld(0)->uOffset;
  uint32_t uTail = psHeld(uHeldCount - 1u)->uOffset + psHeld(uHeldCount - 1u)->uLength;
  if (uTail > uHead) {
    if (ODR_SYNC_IN_RING_SIZE - uTail >= uLength) {
      return uTail;
    }
    return uHead >= uLength ? 0u : ODR_SYNC_IN_RING_SIZE;
  }
  return uHead - uTail >= uLength ? uTail : ODR_SYNC_IN_RING_SIZE;
}

/* The computer stopped reading: what is held behind the frame on USB goes,
 * and that frame keeps at most ODR_SYNC_IN_HELD_STALLED pieces. */
static void vEnterStall(void) {
  bStalled = true;
  uDroppedEpisode = 0;
  TraceLog_vWarn("ODR Sync In: computer not reading, frames dropped.\n");
  /* With the completion of a cut frame on USB, every held piece is behind
   * it and starts or continues a frame not yet begun there. */
  uint32_t uKeep = bCompletionOwed && uPiecesBeforeCompletion == 0u ? 0u : 1u;
  while (uKeep < uHeldCount && uKeep < ODR_SYNC_IN_HELD_STALLED && !bAtFrameStart(psHeld(uKeep)->sStart)) {
    uKeep++;
  }
  if (uKeep >= uHeldCount) {
    return;
  }
  if (!bAtFrameStart(psHeld(uKeep)->sStart)) {
    vCut(psHeld(uKeep)->sStart, uKeep);
  }
  for (uint32_t uAt = uKeep; uAt < uHeldCount; uAt++) {
    if (bAtFrameStart(psHeld(uAt)->sStart)) {
      vCountDropped();
    }
    if (bCompletionOwed) {
      vLearnOwedHeader(puHeldData(uAt), psHeld(uAt)->uLength);
    }
  }
  vKeepHeld(uKeep);
  bDroppingFrame = true;
}

/* The held piece where the frame in progress begins, or uHeldCount when it
 * is not held any more. */
static uint32_t uFirstPieceOfFrameInProgress(void) {
  for (uint32_t uAt = uHeldCount; uAt > 0u; uAt--) {
    if (bAtFrameStart(psHeld(uAt - 1u)->sStart)) {
      return uAt - 1u;
    }
  }
  return uHeldCount;
}

/* The frame in progress cannot go on: dropped whole while none of it has
 * gone to USB, else cut. */
static void vStopFrameInProgress(FramePosition sAt) {
  uint32_t uFirst = uFirstPieceOfFrameInProgress();
  bool bStarted = uFirst == 0u && !(bCompletionOwed && uPiecesBeforeCompletion == 0u);
  if (uFirst < uHeldCount && !bStarted) {
    vKeepHeld(uFirst);
    vCountDropped();
  } else {
    vCut(sAt, uHeldCount);
  }
}

/* Whether a copy of uLength bytes finds a piece and room in the ring. */
static bool bFits(uint32_t uLength) {
  return uHeldCount < ODR_SYNC_IN_HELD_MAX && uPlaceInRing(uLength) != ODR_SYNC_IN_RING_SIZE;
}

/* Takes one of Linux's messages in its turn: keeps a copy of it, or drops
 * it with the frame it belongs to. */
static void vTake(const uint8_t *puData, uint32_t uLength) {
  if (!bComputer) {
    TraceLog_vWarn("ODR Sync In: Received message when USB not ready.\n");
    vFollow(&sNext, puData, uLength);
    bDroppingFrame = true;
    return;
  }
  uint32_t uOffset = uPlaceInRing(uLength);
  bool bFull = uHeldCount == ODR_SYNC_IN_HELD_MAX || uOffset == ODR_SYNC_IN_RING_SIZE;
  FramePosition sStart = sNext;
  if (bAtFrameStart(sStart)) {
    bDroppingFrame = bStalled || bFull;
    if (bDroppingFrame) {
      vCountDropped();
    }
  } else if (!bDroppingFrame && (bFull || (bStalled && uHeldCount >= ODR_SYNC_IN_HELD_STALLED))) {
    bDroppingFrame = true;
    vStopFrameInProgress(sStart);
  }
  vFollow(&sNext, puData, uLength);
  if (bDroppingFrame) {
    if (bCompletionOwed) {
      vLearnOwedHeader(puData, uLength);
    }
    return;
  }
  *psHeld(uHeldCount) = (HeldPiece){sStart, uOffset, uLength};
  (void)UTILS_MEM_vCopyFast(&auRing[uOffset], puData, uLength);
  uHeldCount++;
}

/* Linux is made to wait for a computer that keeps reading: while a
 * transfer began or ended less than ODR_SYNC_IN_HOLD_MS ago. */
static bool bMayKeepInPlace(void) {
  return bComputer && !bStalled && Port_uGetTickMs() - uProgressMs < ODR_SYNC_IN_HOLD_MS;
}

/* Whether a message of uLength bytes, next in turn, has to wait in place. */
static bool bWaits(uint32_t uLength) {
  bool bDropped = bDroppingFrame && !bAtFrameStart(sNext);
  return !bDropped && !bFits(uLength) && bMayKeepInPlace();
}

/* Takes the messages kept in place that fit now, all of them once Linux
 * may wait no longer or with bAll, and gives their buffers back. */
static void vTakeInPlace(bool bAll) {
  while (uInPlaceCount != 0u) {
    VirtStreamPiece *psPiece = &asInPlace[uInPlaceRead];
    if (!bAll && bWaits(psPiece->uLength)) {
      return;
    }
    vTake(psPiece->puData, psPiece->uLength);
    VIRT_STREAM_vGiveBack(ODR_Sync_psGetStream(), psPiece->puData);
    uInPlaceRead = (uInPlaceRead + 1u) % VIRT_STREAM_HELD_MAX;
    uInPlaceCount--;
  }
}

/* Under the stream's mutex. */
static void vCheckStall(void) {
  if (!bStalled && bTransferPending && Port_uGetTickMs() - uTransferStartMs >= ODR_SYNC_IN_STALL_MS) {
    vEnterStall();
  }
  vTakeInPlace(false);
}

/* The owed length word the bytes after a cut will not bring: its missing
 * bytes count as 0. */
static void vSettleOwedHeader(void) {
  if (bCompletionOwed && uOwedHeaderKnown < 4u) {
    uOwedHeaderKnown = 4u;
    uOwedFiller = uOwedLength;
  }
}

/* A restarted renderer's kickoff: where a frame starts, or after Linux fell
 * silent inside one. */
static bool bIsKickoff(const uint8_t *puData, uint32_t uLength, bool bAfterSilence) {
  return uLength == 2u && puData[0] == ODR_SYNC_IN_KICKOFF_FIRST && puData[1] == 0u &&
         (bAtFrameStart(sNext) || bAfterSilence);
}

/* The renderer that sent the frame in progress is gone: that frame is cut
 * or dropped, and its successor's first message starts a frame. */
static void vRestartFrames(void) {
  vTakeInPlace(true);
  if (bComputer && !bAtFrameStart(sNext) && !bDroppingFrame) {
    vStopFrameInProgress(sNext);
  }
  vSettleOwedHeader();
  sNext = (FramePosition){0};
  bDroppingFrame = false;
}

bool ODR_SyncIn_bAdmit(uint8_t *puData, uint32_t uLength) {
  uint32_t uNowMs = Port_uGetTickMs();
  bool bAfterSilence = uNowMs - uArrivalMs >= ODR_SYNC_IN_RESTART_SILENCE_MS;
  uArrivalMs = uNowMs;
  if (bIsKickoff(puData, uLength, bAfterSilence)) {
    vRestartFrames();
    return false;
  }
  vCheckStall();
  if (uInPlaceCount == VIRT_STREAM_HELD_MAX) {
    /* More than Linux has buffers: those kept go first, in their order. */
    vTakeInPlace(true);
  }
  if (uInPlaceCount != 0u || bWaits(uLength)) {
    VIRT_STREAM_vKeepInPlace(ODR_Sync_psGetStream(), puData);
    asInPlace[(uInPlaceRead + uInPlaceCount) % VIRT_STREAM_HELD_MAX] =
        (VirtStreamPiece){.puData = puData, .uLength = uLength};
    uInPlaceCount++;
    return false;
  }
  vTake(puData, uLength);
  return false;
}

void ODR_SyncIn_vOfferHeld(void) {
  uint32_t uPrevious = Sch_uLockMutex(SCH_MUTEX_CEILING_STREAMS);
  if (uHeldCount != 0u) {
    ODR_SyncIn_vRemoteRxCallback(puHeldData(0), psHeld(0)->uLength);
  }
  Sch_vUnlockMutex(uPrevious);
}

void ODR_SyncIn_vPieceConsumed(void) {
  uint32_t uPrevious = Sch_uLockMutex(SCH_MUTEX_CEILING_STREAMS);
  if (uHeldCount != 0u) {
    uHeldRead = (uHeldRead + 1u) % ODR_SYNC_IN_HELD_MAX;
    uHeldCount--;
    if (bCompletionOwed && uPiecesBeforeCompletion != 0u) {
      uPiecesBeforeCompletion--;
    }
  }
  Sch_vUnlockMutex(uPrevious);
}

void ODR_SyncIn_vTransferStarted(void) {
  uint32_t uPrevious = Sch_uLockMutex(SCH_MUTEX_CEILING_STREAMS);
  bTransferPending = true;
  uTransferStartMs = Port_uGetTickMs();
  uProgressMs = uTransferStartMs;
  Sch_vUnlockMutex(uPrevious);
}

void ODR_SyncIn_vTransferEnded(void) {
  uint32_t uPrevious = Sch_uLockMutex(SCH_MUTEX_CEILING_STREAMS);
  bTransferPending = false;
  uProgressMs = Port_uGetTickMs();
  if (bStalled) {
    bStalled = false;
    uDroppedLogged = uDroppedTotal;
    TraceLog_vWarn("ODR Sync In: computer reading again, %lu frames dropped.\n", (unsigned long)uDroppedEpisode);
  }
  Sch_vUnlockMutex(uPrevious);
}

void ODR_SyncIn_vComputerCame(void) {
  uint32_t uPrevious = Sch_uLockMutex(SCH_MUTEX_CEILING_STREAMS);
  bComputer = true;
  uProgressMs = Port_uGetTickMs();
  Sch_vUnlockMutex(uPrevious);
}

void ODR_SyncIn_vComputerGone(void) {
  uint32_t uPrevious = Sch_uLockMutex(SCH_MUTEX_CEILING_STREAMS);
  bComputer = false;
  bTransferPending = false;
  bStalled = false;
  bCompletionOwed = false;
  uPiecesBeforeCompletion = 0;
  vKeepHeld(0);
  vTakeInPlace(true);
  Sch_vUnlockMutex(uPrevious);
}

/* Frames dropped while the computer still reads, too slowly, are written
 * to the log as a total, at most once in ODR_SYNC_IN_STALL_MS. */
static void vLogDropped(void) {
  uint32_t uNowMs = Port_uGetTickMs();
  if (!bStalled && uDroppedTotal != uDroppedLogged && uNowMs - uDroppedLoggedMs >= ODR_SYNC_IN_STALL_MS) {
    TraceLog_vWarn("ODR Sync In: computer reading slowly, %lu frames dropped since start.\n",
                   (unsigned long)uDroppedTotal);
    uDroppedLogged = uDroppedTotal;
    uDroppedLoggedMs = uNowMs;
  }
}

void ODR_SyncIn_vWatchStall(void) {
  uint32_t uPrevious = Sch_uLockMutex(SCH_MUTEX_CEILING_STREAMS);
  vCheckStall();
  vLogDropped();
  Sch_vUnlockMutex(uPrevious);
}

bool ODR_SyncIn_bCompletionDue(void) { return bCompletionOwed && uPiecesBeforeCompletion == 0u; }

void ODR_SyncIn_vOfferCompletion(void) {
  uint32_t uPrevious = Sch_uLockMutex(SCH_MUTEX_CEILING_STREAMS);
  VirtStreamPiece *psPiece = ODR_SyncIn_psGetPiece();
  if (ODR_SyncIn_bCompletionDue() && uOwedHeaderKnown == 4u && psPiece->puData == NULL &&
      eStateODRSyncInFSM == ODR_SYNC_IN_STATE_IDLE) {
    uint32_t uFill = 0;
    for (uint32_t uByte = uOwedHeaderFrom; uByte < 4u; uByte++) {
      auCompletion[uFill++] = (uint8_t)(uOwedLength >> (8u * uByte));
    }
    uint32_t uFiller = ODR_SYNC_IN_FILLER_CHUNK - uFill;
    if (uFiller > uOwedFiller) {
      uFiller = uOwedFiller;
    }
    for (uint32_t uByte = 0; uByte < uFiller; uByte++) {
      auCompletion[uFill++] = ODR_SYNC_IN_FILLER;
    }
    /* The mark goes in the same transfer as the frame's last byte. */
    if (uFiller == uOwedFiller) {
      for (uint32_t uByte = ODR_SYNC_IN_CUT_MARK_SIZE - uOwedMark; uByte < ODR_SYNC_IN_CUT_MARK_SIZE; uByte++) {
        auCompletion[uFill++] = cauCutMark[uByte];
      }
    }
    *psPiece = (VirtStreamPiece){.puData = auCompletion, .uLength = uFill};
    (void)Sch_ePostEvent(ODR_SYNC_IN_PRIORITY, ODR_SYNC_IN_SIGNAL_REMOTE_RX, 0);
  }
  Sch_vUnlockMutex(uPrevious);
}

static uint32_t uTakeUpTo(uint32_t *puOwed, uint32_t *puSent) {
  uint32_t uTaken = *puSent < *puOwed ? *puSent : *puOwed;
  *puOwed -= uTaken;
  *puSent -= uTaken;
  return uTaken;
}

bool ODR_SyncIn_bCompletionSent(const uint8_t *puData, uint32_t uSent) {
  if (puData != auCompletion) {
    return false;
  }
  uint32_t uPrevious = Sch_uLockMutex(SCH_MUTEX_CEILING_STREAMS);
  uint32_t uHeaderOwed = 4u - uOwedHeaderFrom;
  uOwedHeaderFrom += uTakeUpTo(&uHeaderOwed, &uSent);
  (void)uTakeUpTo(&uOwedFiller, &uSent);
  (void)uTakeUpTo(&uOwedMark, &uSent);
  bCompletionOwed = uOwedHeaderFrom < 4u || uOwedFiller != 0u || uOwedMark != 0u;
  Sch_vUnlockMutex(uPrevious);
  return true;
}
