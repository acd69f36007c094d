/*
 * The simulated LED driver chips: one MBIA128 model per chip select on port
 * E (PE4, PE1 on SPI3; PE7-PE11 on SPI5), all reset by PE12 low. Each model
 * decodes the 3-byte register writes, reads and commands sent while its
 * chip select is low, takes frames written from address 0xAA (by DMA, which
 * completes SIM_SPI_US_PER_BYTE a byte later in the bus's DMA interrupt),
 * and shows the last frame at each latch command. The chips of a latch group
 * share their scan lines: an open or short test started on one tests the
 * next scan line of all of them.
 *
 * Faults can be injected: a DMA transfer that never completes, an SPI error
 * instead of a completion, a failing blocking transfer, open or short
 * outputs.
 */
#ifndef SIM_LEDS_H
#define SIM_LEDS_H

#include <stdbool.h>
#include <stdint.h>

#include "port/port.h"

#ifdef __cplusplus
extern "C" {
#endif

#define SIM_LED_CHIPS 7u
#define SIM_SPI_US_PER_BYTE 1u
#define SIM_MBIA128_FRAME_MAX 480u /* 20 scan lines of 24 bytes */
#define SIM_MBIA128_LOG_MAX 64u

/* A register write or command as the chip received it. */
typedef struct {
  uint8_t uRegister;
  uint8_t uValue;
} SimMbia128Write;

typedef struct {
  uint8_t auRegisters[256];
  uint8_t auFrame[SIM_MBIA128_FRAME_MAX]; /* as received */
  uint8_t auShown[SIM_MBIA128_FRAME_MAX]; /* as latched */
  uint32_t uFramesReceived;
  uint32_t uFrameLength;                  /* of the last frame, without its 2 command bytes */
  uint32_t uLatches;
  SimMbia128Write asLog[SIM_MBIA128_LOG_MAX]; /* since the last reset pulse */
  uint32_t uLogCount;
  uint32_t uLogDropped;
  bool aabOpen[20][4][3]; /* [scan line][triple][colour] */
  bool aabShort[20][4][3];
  uint8_t uTestCommand;
  uint32_t uTestLine;
} SimMbia128;

const SimMbia128 *SimLeds_psGetChip(uint32_t uChip);
/* The channel value (colour 0 red, 1 green, 2 blue) the chip shows, and the
 * gain register of that colour. */
uint16_t SimLeds_uShownChannel(uint32_t uChip, uint32_t uLine, uint32_t uTriple, uint32_t uColour);
uint8_t SimLeds_uGain(uint32_t uChip, uint32_t uColour);
/* Reset pulses seen on PE12 and the length of the last one. */
uint32_t SimLeds_uGetResetPulses(void);
uint64_t SimLeds_uGetLastResetPulseUs(void);
/* Frames sent by DMA, in order, as chip numbers; latches as group masks
 * (bit = chip selected). */
typedef struct {
  bool bLatch;
  uint8_t uChips; /* bit per chip */
  uint64_t uTimeUs;
} SimLedsBusEvent;
const SimLedsBusEvent *SimLeds_psGetBusEvents(uint32_t *puCount);
void SimLeds_vClearBusEvents(void);

void SimLeds_vInjectDmaStall(PortSpi eSpi);
void SimLeds_vInjectSpiError(PortSpi eSpi, uint32_t uErrorCode);
/* The next uCount blocking transfers to a chip fail. */
void SimLeds_vInjectTransferFailures(uint32_t uChip, uint32_t uCount);
void SimLeds_vSetOpen(uint32_t uChip, uint32_t uLine, uint32_t uTriple, uint32_t uColour);
void SimLeds_vSetShort(uint32_t uChip, uint32_t uLine, uint32_t uTriple, uint32_t uColour);

#ifdef __cplusplus
}
#endif

#endif
