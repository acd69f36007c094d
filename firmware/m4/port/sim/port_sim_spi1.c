/* The host simulator's button shift registers (sim/sim_buttons.h), behind
 * the port's SPI1 functions. */
#include <stddef.h>
#include <string.h>

#include "port/port.h"
#include "sim/sim_buttons.h"
#include "sim/sim_state.h"

/* Keeps the levels of the button lines as bytes that tests set and the port's SPI1 functions copy
   out. A blocking read copies at once; a DMA read copies at its start and reports through a
   callback from SimButtons_vServiceSpi when its interrupt comes. One read runs at a time, guarded
   by bDmaBusy. Injected stalls, errors and failures are kept beside the lines and change how the
   next reads end. */
#define SIM_BUTTONS_ERROR_OVERRUN 0x40u

static struct {
  uint8_t auLines[SIM_BUTTONS_BYTES];
  PortSpi1Callbacks sCallbacks;
  bool bDmaBusy;
  bool bStalled;
  uint8_t *puDmaBytes;
  uint32_t uDmaLength;
  uint32_t uErrors;
  uint32_t uBlockingFailures;
  uint32_t uDmaReads;
} sButtons;

void SimButtons_vReset(void) {
  memset(&sButtons, 0, sizeof sButtons);
  /* This byte has an input that rests at one, so all zeros would not be the idle state. */
  sButtons.auLines[SIM_BUTTONS_INVERTED_BYTE] = SIM_BUTTONS_INVERTED_BIT;
}

void SimButtons_vSetByte(uint32_t uByte, uint8_t uValue) {
  if (uByte < SIM_BUTTONS_BYTES) {
    sButtons.auLines[uByte] = uValue;
  }
}

void SimButtons_vSetBit(uint32_t uByte, uint8_t uMask, bool bSet) {
  if (uByte < SIM_BUTTONS_BYTES) {
    sButtons.auLines[uByte] = (uint8_t)(bSet ? sButtons.auLines[uByte] | uMask : sButtons.auLines[uByte] & ~uMask);
  }
}

uint8_t SimButtons_uGetByte(uint32_t uByte) { return uByte < SIM_BUTTONS_BYTES ? sButtons.auLines[uByte] : 0u; }

/* Holds until SimButtons_vReset, as nothing else clears it. */
void SimButtons_vInjectDmaStall(void) { sButtons.bStalled = true; }

/* Sets the number of DMA reads that end in the error callback, replacing what was left of an
   earlier one. */
void SimButtons_vInjectErrors(uint32_t uCount) { sButtons.uErrors = uCount; }

void SimButtons_vInjectBlockingFailures(uint32_t uCount) { sButtons.uBlockingFailures = uCount; }

uint32_t SimButtons_uGetDmaReads(void) { return sButtons.uDmaReads; }

void Port_vSpi1RegisterCallbacks(const PortSpi1Callbacks *psCallbacks) { sButtons.sCallbacks = *psCallbacks; }

/* A longer buffer keeps its old content beyond the bytes of the shift registers. */
static void vCopyLines(uint8_t *puBytes, uint32_t uLength) {
  memcpy(puBytes, sButtons.auLines, uLength < SIM_BUTTONS_BYTES ? uLength : SIM_BUTTONS_BYTES);
}

/* Returns 0 when read, 1 when a DMA read is under way or the length is zero, and 3 for an injected
   failure, after the timeout has passed in simulated time. */
int32_t Port_iSpi1Receive(uint8_t *puBytes, uint32_t uLength, uint32_t uTimeoutMs) {
  if (sButtons.bDmaBusy || uLength == 0u) {
    return 1;
  }
  if (sButtons.uBlockingFailures != 0u) {
    sButtons.uBlockingFailures--;
    Port_vDelayMs(uTimeoutMs);
    return 3;
  }
  vCopyLines(puBytes, uLength);
  return 0;
}

int32_t Port_iSpi1ReceiveDma(uint8_t *puBytes, uint32_t uLength) {
  if (sButtons.bDmaBusy || uLength == 0u) {
    return 1;
  }
  sButtons.bDmaBusy = true;
  sButtons.uDmaReads++;
  /* The read counts as started but schedules no interrupt, so the port stays busy and later reads
     get 1. */
  if (sButtons.bStalled) {
    return 0;
  }
  sButtons.puDmaBytes = puBytes;
  sButtons.uDmaLength = uLength;
  /* The lines are sampled at the start; a button changed before the interrupt shows in the next
     read. */
  vCopyLines(puBytes, uLength);
  Sim_vScheduleIrq(sSim.uNowUs + SIM_BUTTONS_US_PER_READ, PORT_IRQ_SPI1);
  return 0;
}

void SimButtons_vServiceSpi(void) {
  if (!sButtons.bDmaBusy || sButtons.bStalled) {
    return;
  }
  /* Cleared before the callbacks, so that they can start the next read. */
  sButtons.bDmaBusy = false;
  /* An injected error replaces the completion; the bytes were already copied when the read
     started. */
  if (sButtons.uErrors != 0u) {
    sButtons.uErrors--;
    if (sButtons.sCallbacks.pfError != NULL) {
      sButtons.sCallbacks.pfError(SIM_BUTTONS_ERROR_OVERRUN);
    }
  } else if (sButtons.sCallbacks.pfRxComplete != NULL) {
    sButtons.sCallbacks.pfRxComplete();
  }
}
