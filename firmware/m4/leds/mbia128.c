#include "leds/mbia128.h"

#include "leds/leds_driver_frames.h"

typedef struct {
  uint8_t uRegister;
  uint8_t uValue;
} Mbia128RegisterValue;

/* The registers of the configuration, in the order they are written. */
static uint32_t uRegistersFromConfig(const uint8_t *puF, Mbia128RegisterValue *psOut) {
  const Mbia128RegisterValue asValues[] = {
      {0x01u, (uint8_t)((puF[1] & 1u) << 6)},
      {0x00u, (uint8_t)((puF[0] & 1u) << 7 | (puF[32] & 1u) << 3 | (puF[2] & 1u) << 1)},
      {0x04u, (uint8_t)((puF[4] & 1u) << 4 | (puF[3] & 1u))},
      {MBIA128_REG_SCAN_LINES, (uint8_t)((puF[LEDS_CONFIG_SCAN_LINES] - 1u) & 31u)},
      {0x10u, (uint8_t)(puF[6] & 31u)},
      {0x11u, (uint8_t)(puF[7] & 31u)},
      {0x12u, (uint8_t)(puF[8] & 31u)},
      {0x13u, (uint8_t)(puF[9] & 31u)},
      {0x18u, (uint8_t)((puF[20] & 15u) << 3 | (puF[10] & 1u))},
      {0x19u, (uint8_t)((puF[14] & 1u) << 5 | (puF[15] & 1u) << 4 | (puF[16] & 1u) << 3 | (puF[17] & 1u) << 2 |
                        (puF[18] & 1u) << 1 | (puF[19] & 1u))},
      {0x1Au, puF[11]},
      {0x1Bu, puF[12]},
      {0x1Cu, puF[13]},
      {0x1Du, (uint8_t)((puF[27] & 1u) << 4 | (puF[21] & 15u))},
      {0x1Eu, (uint8_t)(puF[22] & 15u)},
      {0x1Fu, (uint8_t)(puF[23] & 15u)},
      {0x20u, (uint8_t)((puF[24] & 3u) << 4 | (puF[25] & 3u) << 2 | (puF[26] & 3u))},
      {0x24u, (uint8_t)((puF[30] & 15u) << 4 | (puF[31] & 15u))},
      {0x25u, (uint8_t)((puF[28] & 15u) << 4 | (puF[29] & 15u))},
  };
  uint32_t uCount = sizeof asValues / sizeof asValues[0];
  for (uint32_t i = 0; i < uCount; i++) {
    psOut[i] = asValues[i];
  }
  return uCount;
}

int32_t MBIA128_iWriteRegister(const Mbia128Chip *psChip, uint8_t uRegister, uint8_t uValue) {
  const uint8_t auBytes[MBIA128_TRANSFER_BYTES] = {MBIA128_WRITE, uRegister, uValue};
  return psChip->psBus->pfTransmit(psChip->uIndex, auBytes, sizeof auBytes);
}

int32_t MBIA128_iReadRegister(const Mbia128Chip *psChip, uint8_t uRegister, uint8_t *puValue) {
  const uint8_t auTx[MBIA128_TRANSFER_BYTES] = {MBIA128_READ, uRegister, 0xFFu};
  uint8_t auRx[MBIA128_TRANSFER_BYTES] = {0};
  int32_t iResult = psChip->psBus->pfTransmitReceive(psChip->uIndex, auTx, auRx, sizeof auTx);
  if (iResult == 0) {
    *puValue = auRx[2];
  }
  return iResult;
}

int32_t MBIA128_iSendCommand(const Mbia128Chip *psChip, uint8_t uCommand) {
  return MBIA128_iWriteRegister(psChip, uCommand, MBIA128_COMMAND_VALUE);
}

int32_t MBIA128_iSendFrame(const Mbia128Chip *psChip) {
  uint8_t *puFrame = 0;
  uint32_t uLength = 0;
  if (LEDs_DriverArch_iGetPtrFrame(psChip->uIndex, &puFrame, &uLength) != 0) {
    return -1;
  }
  return psChip->psBus->pfTransmitDma(psChip->uIndex, puFrame, uLength);
}

int32_t MBIA128_Init(Mbia128Chip *psChip, const LedsDriverConfig *psConfig) {
  uint32_t uLines = psConfig->auField[LEDS_CONFIG_SCAN_LINES];
  /* Zero scan lines would underflow the scan-line register. */
  if (psChip->bInitialised || uLines == 0u || LEDs_DriverArch_iSetupFrame(psChip->uIndex, uLines) != 0) {
    return -1;
  }
  psChip->bInitialised = true;
  int32_t iResult = MBIA128_iSendCommand(psChip, MBIA128_CMD_UNLOCK_A);
  if (iResult == 0) {
    iResult = MBIA128_iSendCommand(psChip, MBIA128_CMD_UNLOCK_B);
  }
  Mbia128RegisterValue asRegisters[24];
  uint32_t uCount = uRegistersFromConfig(psConfig->auField, asRegisters);
  for (uint32_t i = 0; i < uCount && iResult == 0; i++) {
    iResult = MBIA128_iWriteRegister(psChip, asRegisters[i].uRegister, asRegisters[i].uValue);
  }
  return iResult;
}

void MBIA128_DeInit(Mbia128Chip *psChip) { psChip->bInitialised = false; }
