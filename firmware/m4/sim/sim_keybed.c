/*
 * Plays the sender on the firmware's USART2 receive line. Words, heartbeats and errors wait in one
 * queue sorted by time, and vQueue adds a USART2 interrupt for each. SimKeybed_vServiceUart then
 * takes out all that is due and passes it to the UART model. Words and errors share the line's
 * time through uNextOnLine, while heartbeats keep their own period.
 */
#include "sim/sim_keybed.h"

#include <string.h>

#include "keybed/event_word.h"
#include "sim/sim.h"
#include "sim/sim_state.h"

/* One place is normally taken by the next heartbeat, which leaves 255 for words and errors. */
#define SIM_KEYBED_QUEUE 256u

typedef enum { SIM_KEYBED_WORD, SIM_KEYBED_HEARTBEAT, SIM_KEYBED_ERROR } SimKeybedKind;

typedef struct {
  uint64_t uTimeUs;
  SimKeybedKind eKind;
  uint32_t uValue; /* the word or the error code */
} SimKeybedEntry;

typedef struct {
  SimKeybedEntry asQueue[SIM_KEYBED_QUEUE];
  uint32_t uCount;
  uint64_t uLineFreeUs;
  bool bHeartbeats;
  uint16_t uHeartbeatCount;
  /* Also counts entries dropped because the queue was full. */
  uint32_t uWordsLost;
} SimKeybed;

static SimKeybed sKeybed;

static void vQueue(uint64_t uTimeUs, SimKeybedKind eKind, uint32_t uValue) {
  if (sKeybed.uCount == SIM_KEYBED_QUEUE) {
    sKeybed.uWordsLost++;
    return;
  }
  uint32_t i = sKeybed.uCount++;
  /* Later entries move up to make room; the strict comparison keeps entries of equal time in the
     order they were queued. */
  while (i > 0u && sKeybed.asQueue[i - 1u].uTimeUs > uTimeUs) {
    sKeybed.asQueue[i] = sKeybed.asQueue[i - 1u];
    i--;
  }
  sKeybed.asQueue[i] = (SimKeybedEntry){uTimeUs, eKind, uValue};
  Sim_vAddEvent((SimEvent){.uTimeUs = uTimeUs, .eIrq = PORT_IRQ_USART2});
}

/* Returns when the next word has fully arrived. At time 1000 with an idle line two calls give 1020
   and 1040. */
static uint64_t uNextOnLine(void) {
  uint64_t uStart = sKeybed.uLineFreeUs > sSim.uNowUs ? sKeybed.uLineFreeUs : sSim.uNowUs;
  sKeybed.uLineFreeUs = uStart + SIM_KEYBED_WORD_US;
  return sKeybed.uLineFreeUs;
}

void SimKeybed_vReset(void) {
  memset(&sKeybed, 0, sizeof sKeybed);
  sKeybed.bHeartbeats = true;
  vQueue(SIM_KEYBED_HEARTBEAT_US, SIM_KEYBED_HEARTBEAT, 0);
}

void SimKeybed_vSendWord(uint32_t uWord) { vQueue(uNextOnLine(), SIM_KEYBED_WORD, uWord); }

void SimKeybed_vSetHeartbeats(bool bOn) { sKeybed.bHeartbeats = bOn; }

void SimKeybed_vInjectUartError(uint32_t uErrorCode) { vQueue(uNextOnLine(), SIM_KEYBED_ERROR, uErrorCode); }

uint32_t SimKeybed_uGetWordsLost(void) { return sKeybed.uWordsLost; }

static void vDeliver(uint32_t uWord) {
  /* Checked on arrival, not when queued; a word dropped here does not count as lost. */
  if (!Sim_bReadPin(SIM_KEYBED_RESET_PORT, SIM_KEYBED_RESET_PIN)) {
    return; /* held in reset: silent */
  }
  /* Low byte first: 0x04030201 arrives as 01 02 03 04. */
  uint8_t auBytes[KEYBED_EVENT_WORD_BYTES] = {(uint8_t)uWord, (uint8_t)(uWord >> 8), (uint8_t)(uWord >> 16),
                                              (uint8_t)(uWord >> 24)};
  if (!SimUsart2_bArrive(auBytes, sizeof auBytes)) {
    sKeybed.uWordsLost++;
  }
}

void SimKeybed_vServiceUart(void) {
  while (sKeybed.uCount > 0u && sKeybed.asQueue[0].uTimeUs <= sSim.uNowUs) {
    SimKeybedEntry sEntry = sKeybed.asQueue[0];
    /* The entry leaves the queue before it is handled, because the heartbeat case inserts into the
       same array. */
    sKeybed.uCount--;
    memmove(&sKeybed.asQueue[0], &sKeybed.asQueue[1], sKeybed.uCount * sizeof sEntry);
    switch (sEntry.eKind) {
      case SIM_KEYBED_HEARTBEAT:
        /* Counted from the beat's own due time so that late service causes no drift, and queued
           even with heartbeats off so that they can resume on the same grid. */
        vQueue(sEntry.uTimeUs + SIM_KEYBED_HEARTBEAT_US, SIM_KEYBED_HEARTBEAT, 0);
        if (sKeybed.bHeartbeats) {
          vDeliver(KeybedEvent_uMake(KEYBED_EVENT_HEARTBEAT, 0, sKeybed.uHeartbeatCount++));
        }
        break;
      case SIM_KEYBED_ERROR:
        SimUsart2_vError(sEntry.uValue);
        break;
      default:
        vDeliver(sEntry.uValue);
        break;
    }
  }
}
