#include "odr/intercore_odr_sync_in_guard.h"

#include "odr/intercore_odr_streams.h"
#include "port/port.h"
#include "scheduler/scheduler_core.h"
#include "system/trace_log.h"

/* Whether each held piece starts a frame, oldest first, in step with the
 * stream's held ring. */
static bool abStartsFrame[VIRT_STREAM_HELD_MAX];
static uint32_t uFlagsRead;
static uint32_t uFlagsCount;

/* The frame being received: length bytes seen (4: known), its length, and
 * the payload bytes still to come. */
static uint32_t uHeaderSeen;
static uint32_t uFrameLength;
static uint32_t uPayloadLeft;
static bool bDroppingFrame;

static bool bTransferPending;
static uint32_t uTransferStartMs;
static bool bStalled;
static uint32_t uDroppedTotal;
static uint32_t uDroppedEpisode;

void ODR_SyncIn_vResetGuard(void) {
  uFlagsRead = 0;
  uFlagsCount = 0;
  uHeaderSeen = 0;
  uFrameLength = 0;
  uPayloadLeft = 0;
  bDroppingFrame = false;
  bTransferPending = false;
  uTransferStartMs = 0;
  bStalled = false;
  uDroppedTotal = 0;
  uDroppedEpisode = 0;
}

uint32_t ODR_SyncIn_uGetFramesDropped(void) { return uDroppedTotal; }

static void vCountDropped(void) {
  uDroppedTotal++;
  uDroppedEpisode++;
}

static bool bAtFrameStart(void) { return uHeaderSeen == 0u && uPayloadLeft == 0u; }

/* Follows the frames through one message. */
static void vTrackFrames(const uint8_t *puData, uint32_t uLength) {
  uint32_t uAt = 0;
  while (uAt < uLength) {
    if (uHeaderSeen < 4u) {
      uFrameLength |= (uint32_t)puData[uAt++] << (8u * uHeaderSeen);
      if (++uHeaderSeen == 4u) {
        uPayloadLeft = uFrameLength;
      }
    } else {
      uint32_t uSkip = uLength - uAt < uPayloadLeft ? uLength - uAt : uPayloadLeft;
      uAt += uSkip;
      uPayloadLeft -= uSkip;
    }
    if (uHeaderSeen == 4u && uPayloadLeft == 0u) {
      uHeaderSeen = 0;
      uFrameLength = 0;
    }
  }
}

/* Keeps the oldest uKeep held pieces and gives the rest back. */
static void vKeepHeld(uint32_t uKeep) {
  VIRT_STREAM_vReleaseHeldFrom(ODR_Sync_psGetStream(), uKeep);
  if (uFlagsCount > uKeep) {
    uFlagsCount = uKeep;
  }
}

/* The computer stopped reading: what is held behind the frame on USB goes,
 * and that frame keeps at most ODR_SYNC_IN_HELD_STALLED pieces. */
static void vEnterStall(void) {
  bStalled = true;
  uDroppedEpisode = 0;
  TraceLog_vWarn("ODR Sync In: computer not reading, frames dropped.\n");
  uint32_t uKeep = 1;
  while (uKeep < uFlagsCount && uKeep < ODR_SYNC_IN_HELD_STALLED &&
         !abStartsFrame[(uFlagsRead + uKeep) % VIRT_STREAM_HELD_MAX]) {
    uKeep++;
  }
  if (uKeep >= uFlagsCount) {
    return;
  }
  for (uint32_t uAt = uKeep; uAt < uFlagsCount; uAt++) {
    if (abStartsFrame[(uFlagsRead + uAt) % VIRT_STREAM_HELD_MAX]) {
      vCountDropped();
    }
  }
  if (!abStartsFrame[(uFlagsRead + uKeep) % VIRT_STREAM_HELD_MAX]) {
    vCountDropped(); /* the frame on USB is cut short */
  }
  vKeepHeld(uKeep);
  bDroppingFrame = true;
}

/* Under the stream's mutex. */
static void vCheckStall(void) {
  if (!bStalled && bTransferPending && Port_uGetTickMs() - uTransferStartMs >= ODR_SYNC_IN_STALL_MS) {
    vEnterStall();
  }
}

bool ODR_SyncIn_bAdmit(const uint8_t *puData, uint32_t uLength) {
  vCheckStall();
  uint32_t uHeld = VIRT_STREAM_uGetHeldCount(ODR_Sync_psGetStream());
  bool bStartsFrame = bAtFrameStart();
  if (bStartsFrame) {
    bDroppingFrame = bStalled || uHeld == VIRT_STREAM_HELD_MAX;
    if (bDroppingFrame) {
      vCountDropped();
    }
  } else if (!bDroppingFrame && (uHeld == VIRT_STREAM_HELD_MAX || (bStalled && uHeld >= ODR_SYNC_IN_HELD_STALLED))) {
    bDroppingFrame = true;
    vCountDropped(); /* cut short: more than a stalled pipe holds */
  }
  vTrackFrames(puData, uLength);
  if (bDroppingFrame) {
    return false;
  }
  abStartsFrame[(uFlagsRead + uFlagsCount) % VIRT_STREAM_HELD_MAX] = bStartsFrame;
  uFlagsCount++;
  return true;
}

void ODR_SyncIn_vPieceConsumed(void) {
  uint32_t uPrevious = Sch_uLockMutex(SCH_MUTEX_CEILING_STREAMS);
  if (uFlagsCount != 0u) {
    uFlagsRead = (uFlagsRead + 1u) % VIRT_STREAM_HELD_MAX;
    uFlagsCount--;
  }
  Sch_vUnlockMutex(uPrevious);
}

void ODR_SyncIn_vTransferStarted(void) {
  uint32_t uPrevious = Sch_uLockMutex(SCH_MUTEX_CEILING_STREAMS);
  bTransferPending = true;
  uTransferStartMs = Port_uGetTickMs();
  Sch_vUnlockMutex(uPrevious);
}

void ODR_SyncIn_vTransferEnded(void) {
  uint32_t uPrevious = Sch_uLockMutex(SCH_MUTEX_CEILING_STREAMS);
  bTransferPending = false;
  if (bStalled) {
    bStalled = false;
    TraceLog_vWarn("ODR Sync In: computer reading again, %lu frames dropped.\n", (unsigned long)uDroppedEpisode);
  }
  Sch_vUnlockMutex(uPrevious);
}

void ODR_SyncIn_vWatchStall(void) {
  uint32_t uPrevious = Sch_uLockMutex(SCH_MUTEX_CEILING_STREAMS);
  vCheckStall();
  Sch_vUnlockMutex(uPrevious);
}
