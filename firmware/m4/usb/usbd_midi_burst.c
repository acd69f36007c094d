#include "usb/usbd_midi_burst.h"

#include <stdbool.h>
#include <string.h>

#include "port/port.h"
#include "usb/usbd_midi.h"

/* Unwrapped (write >= read): queued [read, write). Wrapped (write < read):
 * queued [read, top) then [0, write). The chunk being sent ends at read and
 * starts at uSending; appends never reach it. */
static struct {
  uint32_t auWords[USBD_MIDI_BURST_SIZE / 4u];
  uint32_t uWrite;
  uint32_t uRead;
  uint32_t uTop;
  uint32_t uSending;
} asBufferUSBDMidiInBurst;

void USBD_MIDI_Burst_vFlush(void) {
  uint32_t uMask = Port_uIrqSaveDisable();
  asBufferUSBDMidiInBurst.uWrite = 0;
  asBufferUSBDMidiInBurst.uRead = 0;
  asBufferUSBDMidiInBurst.uTop = 0;
  asBufferUSBDMidiInBurst.uSending = 0;
  Port_vIrqRestore(uMask);
}

void USBD_MIDI_Burst_vDiscardQueued(void) {
  uint32_t uMask = Port_uIrqSaveDisable();
  asBufferUSBDMidiInBurst.uWrite = asBufferUSBDMidiInBurst.uRead;
  asBufferUSBDMidiInBurst.uTop = asBufferUSBDMidiInBurst.uRead;
  Port_vIrqRestore(uMask);
}

/* Where the append may start, or USBD_MIDI_BURST_SIZE when there is no
 * room: write may reach the end of the ring, but never the first byte still
 * queued or in flight (write = read means empty). */
static uint32_t uFindRoom(uint32_t uLength) {
  uint32_t uWrite = asBufferUSBDMidiInBurst.uWrite;
  uint32_t uLimit = asBufferUSBDMidiInBurst.uSending;
  if (uWrite >= asBufferUSBDMidiInBurst.uRead) {
    if (uLength <= USBD_MIDI_BURST_SIZE - uWrite) {
      return uWrite;
    }
    return uLength < uLimit ? 0u : USBD_MIDI_BURST_SIZE;
  }
  return uLength < uLimit - uWrite ? uWrite : USBD_MIDI_BURST_SIZE;
}

/* Word by word: each four-byte copy is one load and one store, where a
 * copy of any length would be a library call looping over bytes with
 * interrupts off. */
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
  if (uAt != asBufferUSBDMidiInBurst.uWrite) {
    asBufferUSBDMidiInBurst.uTop = asBufferUSBDMidiInBurst.uWrite;
  }
  vCopyWords(&asBufferUSBDMidiInBurst.auWords[uAt / 4u], pvData, uLength);
  asBufferUSBDMidiInBurst.uWrite = uAt + uLength;
  if (asBufferUSBDMidiInBurst.uWrite >= asBufferUSBDMidiInBurst.uRead) {
    asBufferUSBDMidiInBurst.uTop = asBufferUSBDMidiInBurst.uWrite;
  }
  Port_vIrqRestore(uMask);
  return 0;
}

uint32_t USBD_MIDI_Burst_uTakeChunk(const uint8_t **ppuChunk) {
  uint32_t uMask = Port_uIrqSaveDisable();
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
