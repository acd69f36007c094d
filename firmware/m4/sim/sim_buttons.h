/*
 * The simulated button shift registers on SPI1: five bytes (the 4-D
 * encoder's rotation lines are bits 1 and 3 of the fourth) that a read
 * returns as they stand when it starts. A read by DMA ends
 * SIM_BUTTONS_US_PER_READ later in the SPI1 interrupt.
 *
 * At power-on every button is released: the one line that reads inverted
 * (bit 6 of the fourth byte; on the K32, whose task reads four bytes with
 * the 4-D encoder in the third, of the third) is high.
 *
 * Faults can be injected: reads by DMA that never end (the bus stays busy),
 * that end in an SPI error, and failing blocking reads.
 */
#ifndef SIM_BUTTONS_H
#define SIM_BUTTONS_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SIM_BUTTONS_BYTES 5u
#define SIM_BUTTONS_US_PER_READ 20u
#if defined(M4_MODEL_K32)
#define SIM_BUTTONS_INVERTED_BYTE 2u
#else
#define SIM_BUTTONS_INVERTED_BYTE 3u
#endif
#define SIM_BUTTONS_INVERTED_BIT 0x40u

/* Byte 0..4 of the shift registers. */
void SimButtons_vSetByte(uint32_t uByte, uint8_t uValue);
void SimButtons_vSetBit(uint32_t uByte, uint8_t uMask, bool bSet);
uint8_t SimButtons_uGetByte(uint32_t uByte);

void SimButtons_vInjectDmaStall(void);
void SimButtons_vInjectErrors(uint32_t uCount);
void SimButtons_vInjectBlockingFailures(uint32_t uCount);
/* Reads by DMA started since power-on. */
uint32_t SimButtons_uGetDmaReads(void);

#ifdef __cplusplus
}
#endif

#endif
