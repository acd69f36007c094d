/*
 * Models the LED driver chips on SPI3 and SPI5, with all state in sLeds. The chip selects that are
 * low when a transfer starts decide which chips receive it. A frame first lands in auFrame and
 * reaches auShown only with a latch command. SimLeds_iStartDma marks the bus busy and schedules an
 * interrupt, whose service function completes the transfer or reports an error through the
 * registered callbacks; SimLeds_iTransfer does its work at once.
 */
#include "sim/sim_leds.h"

#include <string.h>

#include "sim/sim_state.h"

#define SIM_LEDS_RESET_PIN 12u
#define SIM_LEDS_EVENTS_MAX 1024u

/* The index in casWires is the chip number used throughout, and also its bit in the uint8_t chip
   sets, so at most 8 chips fit. */
typedef struct {
  PortSpi eSpi;
  uint8_t uChipSelectPin;
  uint8_t uGroup;
} SimLedsWire;

/* The board's chips: bus, chip select on port E, latch group. */
#if defined(M4_MODEL_K32)
#define SIM_LEDS_PRESENT 4u
static const SimLedsWire casWires[SIM_LEDS_PRESENT] = {
    {PORT_SPI3, 4, 0}, {PORT_SPI3, 1, 0}, {PORT_SPI5, 9, 1}, {PORT_SPI5, 10, 1}};
#else
#define SIM_LEDS_PRESENT 7u
static const SimLedsWire casWires[SIM_LEDS_PRESENT] = {
    {PORT_SPI3, 4, 0}, {PORT_SPI3, 1, 0}, {PORT_SPI5, 7, 1}, {PORT_SPI5, 8, 1},
    {PORT_SPI5, 9, 2}, {PORT_SPI5, 10, 2}, {PORT_SPI5, 11, 2}};
#endif

typedef struct {
  bool bBusy;
  bool bStall;
  uint32_t uErrorCode; /* not 0: the next DMA ends with this error */
  /* Separate from uErrorCode, so an error injected during a failing transfer applies to the next
     one. */
  uint32_t uErrorPending;
  /* The caller's buffer, not a copy: it is read when the DMA completes and must stay valid until
     then. */
  const uint8_t *puBytes;
  uint32_t uLength;
  /* Chips selected at the start; moving the selects during the transfer does not redirect it. */
  uint8_t uChips;
  uint64_t uDueUs;
} SimSpiBus;

typedef struct {
  SimMbia128 asChips[SIM_LED_CHIPS];
  uint32_t auTransferFailures[SIM_LED_CHIPS];
  SimSpiBus asBuses[PORT_SPI_COUNT];
  PortSpiCallbacks sCallbacks;
  uint32_t uResetPulses;
  uint64_t uResetLowSinceUs;
  uint64_t uLastPulseUs;
  SimLedsBusEvent asEvents[SIM_LEDS_EVENTS_MAX];
  uint32_t uEventCount;
} SimLedsState;

static SimLedsState sLeds;

/* The injected open and short faults belong to the LEDs, so they outlast a chip reset; all else,
   the log included, goes to zero. */
static void vChipPowerOn(SimMbia128 *psChip) {
  bool aabOpen[20][4][3];
  bool aabShort[20][4][3];
  memcpy(aabOpen, psChip->aabOpen, sizeof aabOpen);
  memcpy(aabShort, psChip->aabShort, sizeof aabShort);
  memset(psChip, 0, sizeof *psChip);
  memcpy(psChip->aabOpen, aabOpen, sizeof aabOpen);
  memcpy(psChip->aabShort, aabShort, sizeof aabShort);
}

/* Clears the callbacks and injected faults too, so callbacks have to be registered again
   afterwards. */
void SimLeds_vReset(void) { memset(&sLeds, 0, sizeof sLeds); }

static bool bInReset(void) { return !Sim_bReadPin('E', SIM_LEDS_RESET_PIN); }

/* The chips on the bus whose select is low, as a bit set. */
static uint8_t uSelected(PortSpi eSpi) {
  uint8_t uChips = 0;
  for (uint32_t i = 0; i < SIM_LEDS_PRESENT; i++) {
    if (casWires[i].eSpi == eSpi && !Sim_bReadPin('E', casWires[i].uChipSelectPin)) {
      uChips |= (uint8_t)(1u << i);
    }
  }
  return uChips;
}

/* Events past SIM_LEDS_EVENTS_MAX are dropped until SimLeds_vClearBusEvents makes room. */
static void vRecord(bool bLatch, uint8_t uChips) {
  if (sLeds.uEventCount < SIM_LEDS_EVENTS_MAX) {
    sLeds.asEvents[sLeds.uEventCount++] = (SimLedsBusEvent){bLatch, uChips, sSim.uNowUs};
  }
}

static void vRunTest(uint32_t uChip, uint8_t uCommand) {
  for (uint32_t i = 0; i < SIM_LEDS_PRESENT; i++) {
    if (casWires[i].uGroup != casWires[uChip].uGroup) {
      continue;
    }
    SimMbia128 *psChip = &sLeds.asChips[i];
    if (psChip->uTestCommand != uCommand) {
      psChip->uTestCommand = uCommand;
      psChip->uTestLine = 0;
    }
    uint32_t uLine = psChip->uTestLine % 20u;
    bool(*paabFault)[4][3] = uCommand == 0x30u ? psChip->aabOpen : psChip->aabShort;
    uint8_t auNibble[3] = {0, 0, 0};
    for (uint32_t uTriple = 0; uTriple < 4u; uTriple++) {
      for (uint32_t uColour = 0; uColour < 3u; uColour++) {
        /* A set bit means no fault. With only triple 2 of colour 0 faulty, the nibbles are 0xB,
           0xF and 0xF, so register 0x08 reads 0xBF and 0x09 reads 0x0F. */
        if (!paabFault[uLine][uTriple][uColour]) {
          auNibble[uColour] |= (uint8_t)(1u << uTriple);
        }
      }
    }
    psChip->auRegisters[0x08] = (uint8_t)(auNibble[0] << 4 | auNibble[1]);
    psChip->auRegisters[0x09] = auNibble[2];
    psChip->uTestLine++;
  }
}

static void vWrite(uint32_t uChip, uint8_t uRegister, uint8_t uValue) {
  SimMbia128 *psChip = &sLeds.asChips[uChip];
  if (psChip->uLogCount < SIM_MBIA128_LOG_MAX) {
    psChip->asLog[psChip->uLogCount++] = (SimMbia128Write){uRegister, uValue};
  } else {
    psChip->uLogDropped++;
  }
  /* The command registers below act only on the value 0xFF; any other value is just stored. */
  if (uValue != 0xFFu) {
    psChip->auRegisters[uRegister] = uValue;
    return;
  }
  switch (uRegister) {
    case 0x29: /* latch */
      /* Copies the whole buffer, so bytes left from an earlier, longer frame are shown as well. */
      memcpy(psChip->auShown, psChip->auFrame, sizeof psChip->auShown);
      psChip->uLatches++;
      break;
    case 0x34: { /* reset */
      /* The log is saved around the reset so that tests still see the writes before it, and the
         reset command itself. */
      SimMbia128Write asLog[SIM_MBIA128_LOG_MAX];
      uint32_t uLogCount = psChip->uLogCount;
      memcpy(asLog, psChip->asLog, sizeof asLog);
      vChipPowerOn(psChip);
      memcpy(psChip->asLog, asLog, sizeof asLog);
      psChip->uLogCount = uLogCount;
      break;
    }
    case 0x2F: /* short test */
    case 0x30: /* open test */
      vRunTest(uChip, uRegister);
      break;
    default:
      psChip->auRegisters[uRegister] = uValue;
      break;
  }
}

/* The first two bytes are the header and are not stored; data beyond SIM_MBIA128_FRAME_MAX is cut
   off. */
static void vTakeFrame(uint8_t uChips, const uint8_t *puBytes, uint32_t uLength) {
  for (uint32_t i = 0; i < SIM_LEDS_PRESENT; i++) {
    if ((uChips & (1u << i)) == 0u) {
      continue;
    }
    SimMbia128 *psChip = &sLeds.asChips[i];
    uint32_t uData = uLength - 2u < SIM_MBIA128_FRAME_MAX ? uLength - 2u : SIM_MBIA128_FRAME_MAX;
    memcpy(psChip->auFrame, &puBytes[2], uData);
    psChip->uFrameLength = uData;
    psChip->uFramesReceived++;
  }
}

/* Returns 0 when done, 1 for an unknown or busy bus and 2 for an injected failure. With the reset
   line low, or no chip selected, it still returns 0 but reaches no chip. */
int32_t SimLeds_iTransfer(PortSpi eSpi, const uint8_t *puTx, uint8_t *puRx, uint32_t uLength) {
  if (eSpi >= PORT_SPI_COUNT || sLeds.asBuses[eSpi].bBusy) {
    return 1;
  }
  uint8_t uChips = bInReset() ? 0u : uSelected(eSpi);
  for (uint32_t i = 0; i < SIM_LEDS_PRESENT; i++) {
    /* The first selected chip with failures left uses up one, and no chip sees the bytes. */
    if ((uChips & (1u << i)) != 0u && sLeds.auTransferFailures[i] > 0u) {
      sLeds.auTransferFailures[i]--;
      return 2;
    }
  }
  if (puRx != NULL) {
    memset(puRx, 0, uLength);
  }
  if (uLength >= 2u && puTx[0] == 0x00u && puTx[1] == 0xAAu) {
    vTakeFrame(uChips, puTx, uLength);
    return 0;
  }
  /* Anything that is neither a frame nor a three-byte register access is accepted without effect. */
  if (uLength != 3u) {
    return 0;
  }
  /* Recorded once for the whole set of selected chips, before each of them carries it out. */
  bool bLatch = puTx[0] == 0x00u && puTx[1] == 0x29u && puTx[2] == 0xFFu;
  if (bLatch && uChips != 0u) {
    vRecord(true, uChips);
  }
  for (uint32_t i = 0; i < SIM_LEDS_PRESENT; i++) {
    if ((uChips & (1u << i)) == 0u) {
      continue;
    }
    if (puTx[0] == 0x00u) {
      vWrite(i, puTx[1], puTx[2]);
    } else if (puTx[0] == 0x80u && puRx != NULL) {
      /* The answer takes the place of the third byte. If several chips are selected, the one with
         the highest number is read. */
      puRx[2] = sLeds.asChips[i].auRegisters[puTx[1]];
    }
  }
  return 0;
}

/* Any bus other than SPI3 is treated as SPI5, here and in eSpiIrq. */
static PortIrq eDmaIrq(PortSpi eSpi) { return eSpi == PORT_SPI3 ? PORT_IRQ_DMA2_STREAM1 : PORT_IRQ_DMA2_STREAM0; }

static PortIrq eSpiIrq(PortSpi eSpi) { return eSpi == PORT_SPI3 ? PORT_IRQ_SPI3 : PORT_IRQ_SPI5; }

int32_t SimLeds_iStartDma(PortSpi eSpi, const uint8_t *puBytes, uint32_t uLength) {
  if (eSpi >= PORT_SPI_COUNT || sLeds.asBuses[eSpi].bBusy || uLength == 0u) {
    return 1;
  }
  SimSpiBus *psBus = &sLeds.asBuses[eSpi];
  psBus->bBusy = true;
  psBus->puBytes = puBytes;
  psBus->uLength = uLength;
  psBus->uChips = bInReset() ? 0u : uSelected(eSpi);
  psBus->uDueUs = sSim.uNowUs + (uint64_t)uLength * SIM_SPI_US_PER_BYTE;
  /* An error goes before a stall: with both injected, this transfer fails and the next one stalls. */
  if (psBus->uErrorCode != 0u) {
    psBus->uErrorPending = psBus->uErrorCode;
    psBus->uErrorCode = 0;
    Sim_vAddEvent((SimEvent){.uTimeUs = psBus->uDueUs, .eIrq = eSpiIrq(eSpi)});
  } else if (psBus->bStall) {
    /* No interrupt is scheduled, so the bus stays busy until SimLeds_iAbort. */
    psBus->bStall = false; /* this one never completes */
  } else {
    Sim_vAddEvent((SimEvent){.uTimeUs = psBus->uDueUs, .eIrq = eDmaIrq(eSpi)});
  }
  return 0;
}

/* The interrupt already scheduled is not withdrawn; the service functions ignore it when they find
   the bus idle. */
int32_t SimLeds_iAbort(PortSpi eSpi) {
  if (eSpi >= PORT_SPI_COUNT) {
    return 1;
  }
  sLeds.asBuses[eSpi].bBusy = false;
  sLeds.asBuses[eSpi].uErrorPending = 0;
  return 0;
}

void SimLeds_vRegisterCallbacks(const PortSpiCallbacks *psCallbacks) { sLeds.sCallbacks = *psCallbacks; }

/* The bus's DMA interrupt: the transfer due now, if any, completes. */
void SimLeds_vServiceDma(PortSpi eSpi) {
  SimSpiBus *psBus = &sLeds.asBuses[eSpi];
  /* The time check keeps an interrupt left from an aborted transfer from completing a newer one
     early. */
  if (!psBus->bBusy || psBus->uErrorPending != 0u || sSim.uNowUs < psBus->uDueUs) {
    return;
  }
  /* Freed before the callback, so that the callback can start the next transfer on this bus. */
  psBus->bBusy = false;
  vTakeFrame(psBus->uChips, psBus->puBytes, psBus->uLength);
  vRecord(false, psBus->uChips);
  if (sLeds.sCallbacks.pfTxComplete != NULL) {
    sLeds.sCallbacks.pfTxComplete(eSpi);
  }
}

/* The bus's SPI interrupt: an injected error ends the transfer. */
void SimLeds_vServiceSpi(PortSpi eSpi) {
  SimSpiBus *psBus = &sLeds.asBuses[eSpi];
  if (!psBus->bBusy || psBus->uErrorPending == 0u) {
    return;
  }
  uint32_t uErrorCode = psBus->uErrorPending;
  psBus->uErrorPending = 0;
  /* The bus stays busy, as a DMA whose peripheral failed. */
  if (sLeds.sCallbacks.pfError != NULL) {
    sLeds.sCallbacks.pfError(eSpi, uErrorCode);
  }
}

/* Has to run before the new level is stored, since Sim_bReadPin must still give the old one. Low
   at 1000 and high at 1050 record a pulse of 50 us; writing low again in between does not restart
   the count. */
void SimLeds_vPinWritten(char cPort, uint32_t uPin, bool bLevel) {
  if (cPort != 'E' || uPin != SIM_LEDS_RESET_PIN) {
    return;
  }
  bool bWasLow = !Sim_bReadPin('E', SIM_LEDS_RESET_PIN);
  if (!bLevel && !bWasLow) {
    sLeds.uResetLowSinceUs = sSim.uNowUs;
  }
  if (bLevel && bWasLow) {
    sLeds.uResetPulses++;
    sLeds.uLastPulseUs = sSim.uNowUs - sLeds.uResetLowSinceUs;
    /* Chips lose their state on the rising edge; while the line is low, transfers just do not
       reach them. */
    for (uint32_t i = 0; i < SIM_LED_CHIPS; i++) {
      vChipPowerOn(&sLeds.asChips[i]);
    }
  }
}

const SimMbia128 *SimLeds_psGetChip(uint32_t uChip) { return &sLeds.asChips[uChip % SIM_LED_CHIPS]; }

uint16_t SimLeds_uShownChannel(uint32_t uChip, uint32_t uLine, uint32_t uTriple, uint32_t uColour) {
  uint32_t uOffset = uLine * 24u + uTriple * 6u + uColour * 2u;
  if (uChip >= SIM_LED_CHIPS || uOffset + 1u >= SIM_MBIA128_FRAME_MAX) {
    return 0;
  }
  const uint8_t *puShown = sLeds.asChips[uChip].auShown;
  return (uint16_t)(puShown[uOffset] | puShown[uOffset + 1u] << 8);
}

uint8_t SimLeds_uGain(uint32_t uChip, uint32_t uColour) {
  /* The three colours have their gains in registers 0x1A to 0x1C. */
  return uChip < SIM_LED_CHIPS && uColour < 3u ? sLeds.asChips[uChip].auRegisters[0x1A + uColour] : 0u;
}

uint32_t SimLeds_uGetResetPulses(void) { return sLeds.uResetPulses; }

uint64_t SimLeds_uGetLastResetPulseUs(void) { return sLeds.uLastPulseUs; }

const SimLedsBusEvent *SimLeds_psGetBusEvents(uint32_t *puCount) {
  *puCount = sLeds.uEventCount;
  return sLeds.asEvents;
}

/* Only the count is cleared; an array pointer obtained earlier sees its entries overwritten by new
   events. */
void SimLeds_vClearBusEvents(void) { sLeds.uEventCount = 0; }

void SimLeds_vInjectDmaStall(PortSpi eSpi) { sLeds.asBuses[eSpi % PORT_SPI_COUNT].bStall = true; }

void SimLeds_vInjectSpiError(PortSpi eSpi, uint32_t uErrorCode) {
  /* Applies to one DMA transfer; setting 0 before it starts cancels the injection. */
  sLeds.asBuses[eSpi % PORT_SPI_COUNT].uErrorCode = uErrorCode;
}

void SimLeds_vInjectTransferFailures(uint32_t uChip, uint32_t uCount) {
  /* Replaces the remaining count instead of adding to it. */
  sLeds.auTransferFailures[uChip % SIM_LED_CHIPS] = uCount;
}

void SimLeds_vSetOpen(uint32_t uChip, uint32_t uLine, uint32_t uTriple, uint32_t uColour) {
  sLeds.asChips[uChip % SIM_LED_CHIPS].aabOpen[uLine % 20u][uTriple % 4u][uColour % 3u] = true;
}

void SimLeds_vSetShort(uint32_t uChip, uint32_t uLine, uint32_t uTriple, uint32_t uColour) {
  sLeds.asChips[uChip % SIM_LED_CHIPS].aabShort[uLine % 20u][uTriple % 4u][uColour % 3u] = true;
}
