/*
 * The I2C slave that serves the register file at the 7-bit address 0x32.
 *
 * A write transaction's first byte sets the register pointer, whatever its
 * value; data bytes for the registers REG_FIRST_WRITABLE..REG_LAST_WRITABLE
 * are stored into that register (the last one stays), all others are dropped.
 * A read transaction gets one byte, the register at the pointer; the pointer
 * does not advance. With the pointer past the file the byte of the previous
 * read is sent again (0 before any read).
 *
 * All callbacks run in the I2C interrupt (priority 3).
 */
#ifndef KEYBED_I2C_SLAVE_H
#define KEYBED_I2C_SLAVE_H

#include <stdint.h>

#include "kb_hal.h"
#include "stm32g0.h"

#ifdef __cplusplus
extern "C" {
#endif

#define I2C_SLAVE_ADDRESS 0x32u
#define I2C_SLAVE_TIMING 0x10707DBCu

extern STM32G0_Object_t sDriverObj;
extern Hal_I2c *psPeripheral;
extern uint8_t auBufferI2CRx[1];
extern uint8_t auBufferI2CTx[1];

/* Diagnostic counters: incremented, never read by the program. */
extern uint16_t uAddrCbkCount, uRxCbkCount, uTxCbkCount, uCpltCbkCount, uErrorCbkCount;
extern uint16_t uBERRCount, uARLOCount, uAFCount, uOVRCount, uDMACount, uSIZECount, uDMAPARAMCount;

/* Binds the driver object to the register file and starts listening. */
void I2C_Slave_Init(Hal_I2c *psI2c);

/* The bound register functions: -1 for a register past the file or a length
 * other than 1, else 0. */
int32_t I2C_Slave_ReadReg(uint16_t uAddress, uint16_t uReg, uint8_t *puData, uint16_t uLength);
int32_t I2C_Slave_WriteReg(uint16_t uAddress, uint16_t uReg, uint8_t *puData, uint16_t uLength);

void I2C_Slave_AddrCallback(Hal_I2c *psI2c, Hal_eI2cDirection eDirection);
void I2C_Slave_RxCpltCallback(Hal_I2c *psI2c);
void I2C_Slave_TxCpltCallback(Hal_I2c *psI2c);
void I2C_Slave_ListenCpltCallback(Hal_I2c *psI2c);
void I2C_Slave_ErrorCallback(Hal_I2c *psI2c);

#ifdef __cplusplus
}
#endif

#endif
