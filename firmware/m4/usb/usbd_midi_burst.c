#include "usb/usbd_midi_burst.h"

#include <stdbool.h>
#include <string.h>

#include "port/port.h"
#include "usb/usbd_midi.h"

/* Appends reserve their room with interrupts off, copy with interrupts on
 * and commit: write, the end chunks are taken up to, moves to reserve when
 * the last open reservation commits, so an append interrupted by another
 * never lets a chunk out before its words are in. While a reservation is
 * open no chunk is taken (the appender starts the next chunk after its
 * commit) and a discard waits for the last commit.
 *
 * Unwrapped (reserve >= read): queued [read, reserve). Wrapped (reserve <
 * read): queued [read, top) then [0, reserve). The chunk being sent ends at
 * read and starts at uSending; appends never reach it. */
static struct {
  uint32_t auWords[USBD_MIDI_BURST_SIZE / 4u];
  uint32_t uReserve;
  uint32_t uWrite;
  uint32_t uRead;
  uint32_t uTop;
  uint32_t uSending;
  uint32_t uOpen;
  bool bDiscardAtCommit;
} asBufferUSBDMidiInBurst;

void USBD_MIDI_Burst_vFlush(void) {
  uint32_t uMask = Port_uIrqSaveDisable();
  asBufferUSBDMidiInBurst.uReserve = 0;
  asBufferUSBDMidiInBurst.uWrite = 0;
  asBufferUSBDMidiInBurst.uRead = 0;
  asBufferUSBDMidiInBurst.uTop = 0;
  asBufferUSBDMidiInBurst.uSending = 0;
  Port_vIrqRestore(uMask);
}

static void vDiscardQueued(void) {
  asBufferUSBDMidiInBurst.uReserve = asBufferUSBDMidiInBurst.uRead;
  asBufferUSBDMidiInBurst.uWrite = asBufferUSBDMidiInBurst.uRead;
  asBufferUSBDMidiInBurst.uTop = asBufferUSBDMidiInBurst.uRead;
  asBufferUSBDMidiInBurst.bDiscardAtCommit = false;
}

void USBD_MIDI_Burst_vDiscardQueued(void) {
  uint32_t uMask = Port_uIrqSaveDisable();
  if (asBufferUSBDMidiInBurst.uOpen == 0u) {
    vDiscardQueued();
  } else {
    asBufferUSBDMidiInBurst.bDiscardAtCommit = true;
  }
  Port_vIrqRestore(uMask);
}

/* Where the append may start, or USBD_MIDI_BURST_SIZE when there is no
 * room: reserve may reach the end of the ring, but never the first byte
 * still queued or in flight (reserve = read means empty). */
static uint32_t uFindRoom(uint32_t uLength) {
  uint32_t uReserve = asBufferUSBDMidiInBurst.uReserve;
  uint32_t uLimit = asBufferUSBDMidiInBurst.uSending;
  if (uReserve >= asBufferUSBDMidiInBurst.uRead) {
    if (uLength <= USBD_MIDI_BURST_SIZE - uReserve) {
      return uReserve;
    }
    return uLength < uLimit ? 0u : USBD_MIDI_BURST_SIZE;
  }
  return uLength < uLimit - uReserve ? uReserve : USBD_MIDI_BURST_SIZE;
}

/* Word by word: each four-byte copy is one load and one store. */
static void vCopyWords(uint32_t *puTo, const uint8_t *puFrom, uint32_t uLength) {
  for (uint32_t i = 0; i < uLength / 4u; i++) {
    memcpy(&puTo[i], puFrom + 4u * i, 4u);
  }
}

int32_t USBD_MIDI_Burst_eAppend(const void *pvData, uint32_t uLength) {
  if (uLength == 0u || uLength % 4u != 0u || uLength > USBD_MIDI_BURST_SIZE) {
    return USBD_MIDI_RESULT_REFUSED;
  }
  uint32_t uMask = Port_uIrqSaveDisable();
  uint32_t uAt = uFindRoom(uLength);
  if (uAt == USBD_MIDI_BURST_SIZE) {
    Port_vIrqRestore(uMask);
    return USBD_MIDI_RESULT_REFUSED;
  }
  if (uAt != asBufferUSBDMidiInBurst.uReserve) {
    asBufferUSBDMidiInBurst.uTop = asBufferUSBDMidiInBurst.uReserve;
  }
  asBufferUSBDMidiInBurst.uReserve = uAt + uLength;
  if (asBufferUSBDMidiInBurst.uReserve >= asBufferUSBDMidiInBurst.uRead) {
    asBufferUSBDMidiInBurst.uTop = asBufferUSBDMidiInBurst.uReserve;
  }
  asBufferUSBDMidiInBurst.uOpen++;
  Port_vIrqRestore(uMask);

  vCopyWords(&asBufferUSBDMidiInBurst.auWords[uAt / 4u], pvData, uLength);

  uMask = Port_uIrqSaveDisable();
  if (--asBufferUSBDMidiInBurst.uOpen == 0u) {
    if (asBufferUSBDMidiInBurst.bDiscardAtCommit) {
      vDiscardQueued();
    } else {
      asBufferUSBDMidiInBurst.uWrite = asBufferUSBDMidiInBurst.uReserve;
    }
  }
  Port_vIrqRestore(uMask);
  return 0;
}

uint32_t USBD_MIDI_Burst_uTakeChunk(const uint8_t **ppuChunk) {
  uint32_t uMask = Port_uIrqSaveDisable();
  if (asBufferUSBDMidiInBurst.uOpen != 0u) {
    Port_vIrqRestore(uMask);
    return 0;
  }
  uint32_t uEnd = asBufferUSBDMidiInBurst.uWrite;
  if (asBufferUSBDMidiInBurst.uWrite < asBufferUSBDMidiInBurst.uRead) {
    if (asBufferUSBDMidiInBurst.uRead != asBufferUSBDMidiInBurst.uTop) {
      uEnd = asBufferUSBDMidiInBurst.uTop;
    } else {
      asBufferUSBDMidiInBurst.uRead = 0;
    }
  }
  uint32_t uStart = asBufferUSBDMidiInBurst.uRead;
  asBufferUSBDMidiInBurst.uSending = uStart;
  asBufferUSBDMidiInBurst.uRead = uEnd;
  Port_vIrqRestore(uMask);
  *ppuChunk = (const uint8_t *)asBufferUSBDMidiInBurst.auWords + uStart;
  return uEnd - uStart;
}
