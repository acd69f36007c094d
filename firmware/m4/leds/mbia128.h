/*
 * MBIA128 LED driver chip: multiplexed, up to 20 scan lines of four RGB
 * output triples, programmable colour gains. SPI transfers of 3 bytes with
 * the chip select low: register write 00 reg value; register read 80 reg FF
 * (the third byte clocked in is the value); a command is a write of FF to a
 * command register. A frame is written from address 0xAA by DMA.
 */
#ifndef MBIA128_H
#define MBIA128_H

#include <stdbool.h>
#include <stdint.h>

#include "leds/leds_model_tables.h"

#define MBIA128_CMD_UNLOCK_A 0x33u
#define MBIA128_CMD_UNLOCK_B 0x37u
#define MBIA128_CMD_RESET 0x34u
#define MBIA128_CMD_LATCH 0x29u
#define MBIA128_CMD_SHORT_TEST 0x2Fu
#define MBIA128_CMD_OPEN_TEST 0x30u
#define MBIA128_CMD_STOP_TEST 0x28u
#define MBIA128_CMD_TOGGLE_BREATHING 0x2Bu

#define MBIA128_REG_SCAN_LINES 0x05u /* number of scan lines - 1 */
#define MBIA128_REG_TEST_RED_GREEN 0x08u /* high nibble red, low nibble green; bit p = triple p */
#define MBIA128_REG_TEST_BLUE 0x09u      /* low nibble */
#define MBIA128_REG_GAIN_RED 0x1Au

#define MBIA128_WRITE 0x00u
#define MBIA128_READ 0x80u
#define MBIA128_COMMAND_VALUE 0xFFu
#define MBIA128_TRANSFER_BYTES 3u

/* The bus of one chip: blocking transfers and the DMA frame transfer, each
 * with the chip's select low; results 0 done. */
typedef struct {
  int32_t (*pfTransmit)(uint32_t uChip, const uint8_t *puBytes, uint32_t uLength);
  int32_t (*pfTransmitReceive)(uint32_t uChip, const uint8_t *puTx, uint8_t *puRx, uint32_t uLength);
  int32_t (*pfTransmitDma)(uint32_t uChip, const uint8_t *puBytes, uint32_t uLength);
} Mbia128Bus;

typedef struct {
  const Mbia128Bus *psBus;
  uint32_t uIndex;
  bool bInitialised;
} Mbia128Chip;

/* Sets up the frame image and sends commands 0x33, 0x37 and the registers of
 * the configuration. -1 (nothing sent) when the chip is initialised already
 * or configured with no or more than 20 scan lines; else the first failed
 * transfer's result, or 0. */
int32_t MBIA128_Init(Mbia128Chip *psChip, const LedsDriverConfig *psConfig);
void MBIA128_DeInit(Mbia128Chip *psChip);

int32_t MBIA128_iWriteRegister(const Mbia128Chip *psChip, uint8_t uRegister, uint8_t uValue);
int32_t MBIA128_iReadRegister(const Mbia128Chip *psChip, uint8_t uRegister, uint8_t *puValue);
int32_t MBIA128_iSendCommand(const Mbia128Chip *psChip, uint8_t uCommand);
/* Starts the frame image by DMA. */
int32_t MBIA128_iSendFrame(const Mbia128Chip *psChip);

#endif
