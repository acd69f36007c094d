/*
 * The simulated control coprocessor chips on I2C1, each a file of registers
 * behind its 7-bit address: a write sets the register pointer (its first
 * byte) and fills a writable register; a read returns the register at the
 * pointer, which stays for the next read. A register the chip does not have,
 * or a write to a read-only one, is not acknowledged; while its reset line is
 * low the chip acknowledges nothing. Attached at power-on in the K49, K61
 * and K88 builds: the SAMD20 encoder and pedal coprocessor at 0x12 (reset
 * line PA13) and the CY8C4245AXI touch-strip coprocessor at 0x22 (PF3), the
 * keybed controller's register file at 0x32 (PI6; its UART side is
 * sim_keybed.h). The keybed controller's register 5 is its test state. In
 * the K32 build: the GD32 main coprocessor at 0x19 (PA13; register 16 the
 * control block, registers 3 and 4 the supplies, good at power-on with the
 * power-good line PI8 high; its UART side is sim_keybed.h), the BS83B16A capacitive keys at 0x50 (PF3; register 8 the
 * key state) and the two MT6611 touch sliders, the touch strip at 0x16
 * (PD13) and pitch and modulation at 0x15 (PD11), whose register 3 holds
 * both positions big-endian from the first and register 5 the second alone
 * (tests set the register the firmware reads).
 */
#ifndef SIM_COPRO_H
#define SIM_COPRO_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SIM_COPRO_SAMD20 0x12u
#define SIM_COPRO_CY8C4245AXI 0x22u
#define SIM_COPRO_STM32G0 0x32u
#define SIM_COPRO_GD32 0x19u
#define SIM_COPRO_BS83B16A 0x50u
#define SIM_COPRO_MT6611_STRIP 0x16u
#define SIM_COPRO_MT6611_PITCH_MOD 0x15u

#define SIM_COPRO_LOG_MAX 256u

/* A register's bytes, for tests to set or read; NULL when the chip has none. */
uint8_t *SimCopro_puRegister(uint8_t uAddress, uint8_t uRegister);
/* Every acknowledged write to a chip since power-on, as register numbers. */
uint32_t SimCopro_uGetWrites(uint8_t uAddress, uint8_t *puRegisters, uint32_t uMax);
/* Reads of the chip's register 5 since power-on. */
uint32_t SimCopro_uGetControlReads(uint8_t uAddress);

#ifdef __cplusplus
}
#endif

#endif
