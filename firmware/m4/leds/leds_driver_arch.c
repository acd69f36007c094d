#include "leds/leds_driver_arch.h"

#include <stddef.h>

#include "leds/leds_brightness_control.h"
#include "leds/leds_fsm.h"
#include "leds/leds_globals.h"
#include "port/port.h"
#include "system/trace_log.h"

#define LEDS_NO_CHIP 0xFFu

/* One chip's bus and chip select; casDriverGroups holds its latch group. */
typedef struct {
  PortSpi eSpi;
  uint8_t uChipSelectPin;
} LedsBinding;

#if defined(M4_MODEL_K32)
static const LedsBinding casBindings[LEDS_DRIVER_COUNT] = {
    {PORT_SPI3, 4}, {PORT_SPI3, 1}, {PORT_SPI5, 9}, {PORT_SPI5, 10}};
const LedsDriverGroup casDriverGroups[LEDS_LATCH_GROUPS] = {{{0, 1, 0}, 2}, {{2, 3, 0}, 2}};
#else
static const LedsBinding casBindings[LEDS_DRIVER_COUNT] = {
    {PORT_SPI3, 4}, {PORT_SPI3, 1}, {PORT_SPI5, 7}, {PORT_SPI5, 8}, {PORT_SPI5, 9}, {PORT_SPI5, 10}, {PORT_SPI5, 11}};
const LedsDriverGroup casDriverGroups[LEDS_LATCH_GROUPS] = {{{0, 1, 0}, 2}, {{2, 3, 0}, 2}, {{4, 5, 6}, 3}};
#endif

static Mbia128Chip asDrivers[LEDS_DRIVER_COUNT];
/* The chip whose frame is on its way, per bus. */
static volatile uint8_t auChipInFlight[PORT_SPI_COUNT];

static void vSelect(uint32_t uChip, bool bSelected) {
  Port_vWritePin(LEDS_CHIP_SELECT_PORT, casBindings[uChip].uChipSelectPin, !bSelected);
}

/* The LED task's blocking transfer under way, per bus: the USB interrupt's
 * register access must not cut into it. */
static volatile bool abBlockingBusy[PORT_SPI_COUNT];

static int32_t iTransmitWithin(uint32_t uChip, const uint8_t *puBytes, uint32_t uLength, uint32_t uTimeoutMs) {
  PortSpi eSpi = casBindings[uChip].eSpi;
  abBlockingBusy[eSpi] = true;
  vSelect(uChip, true);
  int32_t iResult = Port_iSpiTransmit(eSpi, puBytes, uLength, uTimeoutMs);
  vSelect(uChip, false);
  abBlockingBusy[eSpi] = false;
  return iResult;
}

static int32_t iTransmitReceiveWithin(uint32_t uChip, const uint8_t *puTx, uint8_t *puRx, uint32_t uLength,
                                      uint32_t uTimeoutMs) {
  PortSpi eSpi = casBindings[uChip].eSpi;
  abBlockingBusy[eSpi] = true;
  vSelect(uChip, true);
  int32_t iResult = Port_iSpiTransmitReceive(eSpi, puTx, puRx, uLength, uTimeoutMs);
  vSelect(uChip, false);
  abBlockingBusy[eSpi] = false;
  return iResult;
}

static int32_t iTransmit(uint32_t uChip, const uint8_t *puBytes, uint32_t uLength) {
  return iTransmitWithin(uChip, puBytes, uLength, LEDS_SPI_TIMEOUT_MS);
}

static int32_t iTransmitReceive(uint32_t uChip, const uint8_t *puTx, uint8_t *puRx, uint32_t uLength) {
  return iTransmitReceiveWithin(uChip, puTx, puRx, uLength, LEDS_SPI_TIMEOUT_MS);
}

static int32_t iTransmitRegister(uint32_t uChip, const uint8_t *puBytes, uint32_t uLength) {
  return iTransmitWithin(uChip, puBytes, uLength, LEDS_SPI_REGISTER_TIMEOUT_MS);
}

static int32_t iTransmitReceiveRegister(uint32_t uChip, const uint8_t *puTx, uint8_t *puRx, uint32_t uLength) {
  return iTransmitReceiveWithin(uChip, puTx, puRx, uLength, LEDS_SPI_REGISTER_TIMEOUT_MS);
}

static int32_t iTransmitDma(uint32_t uChip, const uint8_t *puBytes, uint32_t uLength) {
  PortSpi eSpi = casBindings[uChip].eSpi;
  auChipInFlight[eSpi] = (uint8_t)uChip;
  vSelect(uChip, true);
  int32_t iResult = Port_iSpiTransmitDma(eSpi, puBytes, uLength);
  if (iResult != 0) {
    auChipInFlight[eSpi] = LEDS_NO_CHIP;
    vSelect(uChip, false);
  }
  return iResult;
}

static const Mbia128Bus csBus = {iTransmit, iTransmitReceive, iTransmitDma};
/* The vendor requests' register access, from the USB interrupt: no frames,
 * and a short wait. */
static const Mbia128Bus csRegisterBus = {iTransmitRegister, iTransmitReceiveRegister, NULL};

/* SPI or DMA interrupt: the frame is out. */
static void vTxComplete(PortSpi eSpi) {
  uint8_t uChip = auChipInFlight[eSpi];
  if (uChip == LEDS_NO_CHIP) {
    return;
  }
  auChipInFlight[eSpi] = LEDS_NO_CHIP;
  vSelect(uChip, false);
  LEDs_FSM_vFrameTxCpltCallback();
}

static void vErrorCallback(PortSpi eSpi, uint32_t uErrorCode) {
  (void)eSpi;
  TraceLog_vError("%s: ErrorCode: 0x%08lx\n", "vErrorCallback", (unsigned long)uErrorCode);
}

static const PortSpiCallbacks csSpiCallbacks = {vTxComplete, vErrorCallback};

static void vInitChips(void) {
  for (uint32_t i = 0; i < LEDS_DRIVER_COUNT; i++) {
    (void)MBIA128_Init(&asDrivers[i], &casDriverConfig[i]);
  }
  LEDs_DriverArch_vForceUpdateGains();
}

void LEDs_DriverArch_vInit(void) {
  for (uint32_t i = 0; i < LEDS_DRIVER_COUNT; i++) {
    Port_vWritePin(LEDS_CHIP_SELECT_PORT, casBindings[i].uChipSelectPin, true);
    Port_vConfigureOutput(LEDS_CHIP_SELECT_PORT, casBindings[i].uChipSelectPin);
  }
  for (uint32_t i = 0; i < PORT_SPI_COUNT; i++) {
    auChipInFlight[i] = LEDS_NO_CHIP;
  }
  Port_vSpiRegisterCallbacks(&csSpiCallbacks);
  Port_vConfigureOutput(LEDS_CHIP_SELECT_PORT, LEDS_RESET_PIN);
  Port_vWritePin(LEDS_CHIP_SELECT_PORT, LEDS_RESET_PIN, false);
  Port_vDelayMs(LEDS_RESET_PULSE_MS);
  Port_vWritePin(LEDS_CHIP_SELECT_PORT, LEDS_RESET_PIN, true);
  Port_vDelayMs(LEDS_RESET_PULSE_MS);
  for (uint32_t i = 0; i < LEDS_DRIVER_COUNT; i++) {
    asDrivers[i] = (Mbia128Chip){&csBus, i, false};
  }
  vInitChips();
}

void LEDs_DriverArch_vReInit(void) {
  for (uint32_t i = 0; i < LEDS_DRIVER_COUNT; i++) {
    MBIA128_DeInit(&asDrivers[i]);
  }
  LEDs_DriverArch_vResetDriverHWAll();
  vInitChips();
}

bool LEDs_DriverArch_bIsInitialised(uint32_t uChip) {
  return uChip < LEDS_DRIVER_COUNT && asDrivers[uChip].bInitialised;
}

const Mbia128Chip *LEDs_DriverArch_psGetChip(uint32_t uChip) {
  return uChip < LEDS_DRIVER_COUNT ? &asDrivers[uChip] : NULL;
}

static void vWriteGains(uint32_t uChip) {
  uint8_t uPending = LEDs_BrightnessControl_uTakePending(uChip);
  float fFactor = LEDs_Globals_fGetBrightnessFactor();
  uint32_t (*const apfGain[3])(uint32_t, float) = {LEDs_BrightnessControl_uGetGainRed,
                                                  LEDs_BrightnessControl_uGetGainGreen,
                                                  LEDs_BrightnessControl_uGetGainBlue};
  for (uint32_t uColour = 0; uColour < 3u; uColour++) {
    uint8_t uBit = (uint8_t)(1u << uColour);
    if ((uPending & uBit) == 0u) {
      continue;
    }
    int32_t iResult = MBIA128_iWriteRegister(&asDrivers[uChip], (uint8_t)(MBIA128_REG_GAIN_RED + uColour),
                                             (uint8_t)apfGain[uColour](uChip, fFactor));
    if (iResult != 0) {
      TraceLog_vError("LED driver update failed with error code %ld.\n", (long)iResult);
      LEDs_BrightnessControl_vKeepPending(uChip, uBit);
    }
  }
}

int32_t LEDs_DriverArch_iSendFrame(uint32_t uChip) {
  vWriteGains(uChip);
  int32_t iResult = MBIA128_iSendFrame(&asDrivers[uChip]);
  if (iResult != 0) {
    TraceLog_vError("LED driver update failed with error code %ld.\n", (long)iResult);
  }
  return iResult;
}

int32_t LEDs_DriverArch_iLatchGroup(uint32_t uGroup) {
  const LedsDriverGroup *psGroup = &casDriverGroups[uGroup];
  const uint8_t auLatch[MBIA128_TRANSFER_BYTES] = {MBIA128_WRITE, MBIA128_CMD_LATCH, MBIA128_COMMAND_VALUE};
  for (uint32_t i = 0; i < psGroup->uCount; i++) {
    vSelect(psGroup->auChips[i], true);
  }
  int32_t iResult = Port_iSpiTransmit(casBindings[psGroup->auChips[0]].eSpi, auLatch, sizeof auLatch,
                                      LEDS_SPI_TIMEOUT_MS);
  for (uint32_t i = 0; i < psGroup->uCount; i++) {
    vSelect(psGroup->auChips[i], false);
  }
  return iResult;
}

int32_t LEDs_DriverArch_iAbortTransfer(void) {
  int32_t iResult = 0;
  for (uint32_t eSpi = 0; eSpi < PORT_SPI_COUNT; eSpi++) {
    uint8_t uChip = auChipInFlight[eSpi];
    if (uChip == LEDS_NO_CHIP) {
      continue;
    }
    int32_t iAbort = Port_iSpiAbort((PortSpi)eSpi);
    auChipInFlight[eSpi] = LEDS_NO_CHIP;
    vSelect(uChip, false);
    if (iAbort != 0) {
      iResult = iAbort;
    }
  }
  return iResult;
}

/* The chip on the register bus; false when there is none or its bus is
 * sending a frame or in the LED task's own transfer. */
static bool bRegisterAccess(uint32_t uChip, Mbia128Chip *psAccess) {
  if (uChip >= LEDS_DRIVER_COUNT || asDrivers[uChip].psBus == NULL) {
    return false;
  }
  PortSpi eSpi = casBindings[uChip].eSpi;
  if (auChipInFlight[eSpi] != LEDS_NO_CHIP || abBlockingBusy[eSpi]) {
    return false;
  }
  *psAccess = asDrivers[uChip];
  psAccess->psBus = &csRegisterBus;
  return true;
}

int32_t LEDs_DriverArch_iReadRegister(uint32_t uChip, uint8_t uRegister, uint8_t *puValue) {
  Mbia128Chip sAccess;
  if (!bRegisterAccess(uChip, &sAccess)) {
    return -1;
  }
  return MBIA128_iReadRegister(&sAccess, uRegister, puValue);
}

int32_t LEDs_DriverArch_iWriteRegister(uint32_t uChip, uint8_t uRegister, uint8_t uValue) {
  Mbia128Chip sAccess;
  if (!bRegisterAccess(uChip, &sAccess)) {
    return -1;
  }
  return MBIA128_iWriteRegister(&sAccess, uRegister, uValue);
}

void LEDs_DriverArch_vToggleBreathingModeAll(void) {
  for (uint32_t i = 0; i < LEDS_DRIVER_COUNT; i++) {
    if (asDrivers[i].bInitialised) {
      (void)MBIA128_iSendCommand(&asDrivers[i], MBIA128_CMD_TOGGLE_BREATHING);
    }
  }
}

void LEDs_DriverArch_vResetDriverHWAll(void) {
  for (uint32_t i = 0; i < LEDS_DRIVER_COUNT; i++) {
    if (asDrivers[i].psBus != NULL) {
      (void)MBIA128_iSendCommand(&asDrivers[i], MBIA128_CMD_RESET);
    }
  }
}

void LEDs_DriverArch_vForceUpdateGains(void) { LEDs_BrightnessControl_vMarkAll(); }

void LEDs_DriverArch_vResetState(void) {
  for (uint32_t i = 0; i < LEDS_DRIVER_COUNT; i++) {
    asDrivers[i] = (Mbia128Chip){NULL, i, false};
  }
  for (uint32_t i = 0; i < PORT_SPI_COUNT; i++) {
    auChipInFlight[i] = LEDS_NO_CHIP;
    abBlockingBusy[i] = false;
  }
}
