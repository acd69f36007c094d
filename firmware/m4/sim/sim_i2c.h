/*
 * The simulated I2C1: chips attach at their 7-bit addresses and see every
 * transfer to them as the bytes written (a register read writes the register
 * number, then reads with a repeated start) and the bytes read. A plain read
 * by DMA ends SIM_I2C_US_PER_BYTE a byte (address included) later in the
 * DMA2 stream 6 interrupt. An address no chip answers is not acknowledged.
 *
 * Faults can be injected per address: not acknowledged, bus busy, a blocking
 * transfer that times out (after its whole timeout), a DMA read that never
 * ends.
 */
#ifndef SIM_I2C_H
#define SIM_I2C_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 9 bits at 100 kHz. */
#define SIM_I2C_US_PER_BYTE 90u
#define SIM_I2C_CHIPS_MAX 8u

typedef struct {
  /* Each returns false when the chip does not acknowledge. */
  bool (*pfWrite)(void *pvChip, const uint8_t *puBytes, uint32_t uLength);
  bool (*pfRead)(void *pvChip, uint8_t *puBytes, uint32_t uLength);
  void *pvChip;
} SimI2cChip;

/* Attaches a chip (replacing one at the same address). */
void SimI2c_vAttach(uint8_t uAddress, const SimI2cChip *psChip);

typedef enum {
  SIM_I2C_FAULT_NACK,
  SIM_I2C_FAULT_BUSY,
  SIM_I2C_FAULT_TIMEOUT,
  SIM_I2C_FAULT_DMA_NEVER_ENDS,
} SimI2cFault;

/* The next uCount transfers to the address end in the fault. */
void SimI2c_vInjectFault(uint8_t uAddress, SimI2cFault eFault, uint32_t uCount);

/* Sets the error code the bus keeps (as an earlier transfer would). */
void SimI2c_vSetError(uint32_t uErrorCode);
uint32_t SimI2c_uGetInits(void);
/* Raises the completion of a DMA read now, whether one runs or not (a late
 * interrupt). */
void SimI2c_vRaiseRxComplete(void);

#ifdef __cplusplus
}
#endif

#endif
