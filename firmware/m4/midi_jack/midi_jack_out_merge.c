/*
 * Decides for each pushed UMP whether it goes straight to the output, waits in the hold buffer or
 * is refused. A SysEx start switches from idle to running; its end or the timeout calls vRelease,
 * which returns to idle and replays the held UMPs. Push and tick share the state, the buffer and
 * the timer, so both take the same mutex. Until vInit has set an output, nothing can leave.
 */
#include "midi_jack/midi_jack_out_merge.h"

#include <stdbool.h>
#include <stddef.h>

#include "midi/midi1.h"
#include "scheduler/scheduler_core.h"

#define SYSEX_STATUS_COMPLETE 0u
#define SYSEX_STATUS_START 1u
#define SYSEX_STATUS_CONTINUE 2u
#define SYSEX_STATUS_END 3u

typedef enum {
  MERGE_IDLE = 0,
  MERGE_SYSEX_RUNNING = 1,
} MergeState;

static MergeState eState;
/* Whole UMPs back to back, 2048 / 4 = 512 words. No lengths are stored: vRelease finds each UMP's
   end from its first word. */
static uint32_t auHold[MIDI_JACK_OUT_MERGE_HOLD_SIZE / 4u];
static uint32_t uHoldHead; /* words held */
static uint32_t uTicks;
static MidiJackOutMergeOutput pfMergeOutput;

void MIDI_Jack_Out_Merge_vInit(MidiJackOutMergeOutput pfOutput) {
  eState = MERGE_IDLE;
  uHoldHead = 0;
  uTicks = 0;
  pfMergeOutput = pfOutput;
}

static int32_t eOutput(const Ump *psUmp) {
  if (pfMergeOutput == NULL) {
    return MIDI_JACK_OUT_MERGE_NO_OUTPUT;
  }
  return pfMergeOutput(psUmp) == 0 ? 0 : MIDI_JACK_OUT_MERGE_OUTPUT_REFUSED;
}

static int32_t eHold(const Ump *psUmp) {
  uint32_t uWords = UMP_uGetWordCount(psUmp->auWords[0]);
  /* A UMP is held whole or refused: with 511 words held, a two-word UMP does not fit, as 513
     exceeds 512. */
  if (uHoldHead + uWords > MIDI_JACK_OUT_MERGE_HOLD_SIZE / 4u) {
    return MIDI_JACK_OUT_MERGE_HOLD_FULL;
  }
  for (uint32_t i = 0; i < uWords; i++) {
    auHold[uHoldHead++] = psUmp->auWords[i];
  }
  return 0;
}

/* Back to idle; the held UMPs leave in their order. */
static void vRelease(void) {
  eState = MERGE_IDLE;
  for (uint32_t uWord = 0; uWord < uHoldHead;) {
    Ump sUmp = {{0}};
    uint32_t uWords = UMP_uGetWordCount(auHold[uWord]);
    for (uint32_t i = 0; i < uWords; i++) {
      sUmp.auWords[i] = auHold[uWord + i];
    }
    (void)eOutput(&sUmp);
    uWord += uWords;
  }
  uHoldHead = 0;
}

static int32_t ePushSysEx(const Ump *psUmp) {
  /* Bits 20 to 23 of the first word: 0x30160000 gives 1, a start. */
  uint32_t uStatus = (psUmp->auWords[0] >> 20) & 0xFu;
  if (uStatus > SYSEX_STATUS_END) {
    return MIDI_JACK_OUT_MERGE_BAD_SYSEX_STATUS;
  }
  if (eState == MERGE_IDLE) {
    switch (uStatus) {
      case SYSEX_STATUS_START:
        eState = MERGE_SYSEX_RUNNING;
        uTicks = 0;
        return eOutput(psUmp);
      case SYSEX_STATUS_COMPLETE:
        return eOutput(psUmp);
      default:
        return MIDI_JACK_OUT_MERGE_OUT_OF_ORDER;
    }
  }
  /* Restarts the timeout, even for a start or complete that is refused below. */
  uTicks = 0;
  switch (uStatus) {
    case SYSEX_STATUS_CONTINUE:
      return eOutput(psUmp);
    case SYSEX_STATUS_END: {
      int32_t eResult = eOutput(psUmp);
      /* The end leaves before the held UMPs, and the caller gets the end's own result. */
      vRelease();
      return eResult;
    }
    default:
      return MIDI_JACK_OUT_MERGE_OUT_OF_ORDER;
  }
}

static bool bIsRealTime(const Ump *psUmp) {
  return UMP_uGetMessageType(psUmp->auWords[0]) == UMP_TYPE_SYSTEM &&
         ((psUmp->auWords[0] >> 16) & 0xFFu) >= MIDI1_REAL_TIME_FIRST;
}

static int32_t ePushLocked(const Ump *psUmp) {
  if (UMP_uGetMessageType(psUmp->auWords[0]) == UMP_TYPE_SYSEX7) {
    return ePushSysEx(psUmp);
  }
  if (eState == MERGE_IDLE || bIsRealTime(psUmp)) {
    return eOutput(psUmp);
  }
  return eHold(psUmp);
}

int32_t MIDI_Jack_Out_Merge_ePushUMP(const Ump *psUmp) {
  uint32_t uPrevious = Sch_uLockMutex(SCH_MUTEX_CEILING_STREAMS);
  int32_t eResult = ePushLocked(psUmp);
  Sch_vUnlockMutex(uPrevious);
  return eResult;
}

void MIDI_Jack_Out_Merge_vTick(void) {
  uint32_t uPrevious = Sch_uLockMutex(SCH_MUTEX_CEILING_STREAMS);
  if (eState == MERGE_SYSEX_RUNNING) {
    /* Fifty ticks count from 0 up to 50; the next one releases. */
    if (uTicks >= MIDI_JACK_OUT_MERGE_TIMEOUT_TICKS) {
      vRelease();
    } else {
      uTicks++;
    }
  }
  Sch_vUnlockMutex(uPrevious);
}
