/*
 * Keeps the wanted pedal and encoder settings in RAM and brings them to the coprocessor one
 * register write at a time. Setters store a value and mark it pending; the update takes the
 * pending bits, writes one setting and puts back whatever is still unwritten. Values and bits are
 * shared between contexts, so setters and update touch them with interrupts off, while the bus
 * transfer itself runs with interrupts restored. The chip's identity and version are kept here
 * too, readable once both have been read.
 */
#include "erp/erp_copro_config.h"

#include "port/port.h"
#include "system/byte_order.h"

#define ERP_COPRO_REG_PEDAL_SETTINGS 112u
#define ERP_COPRO_REG_PEDAL_SETTINGS_OPTION 113u
#define ERP_COPRO_REG_PEDAL_THRESHOLD 114u
#define ERP_COPRO_REG_ENCODER_THRESHOLD 115u

#define ERP_COPRO_PEDAL_THRESHOLD_DEFAULT 8u
#define ERP_COPRO_ENCODER_THRESHOLD_DEFAULT 256u

static struct {
  uint8_t auPedalSettings[ERP_COPRO_PEDAL_INPUTS];
  uint16_t uPedalThreshold;
  uint16_t uEncoderThreshold;
} sConfig;
/* One bit for each kind of setting the chip has yet to receive. */
static uint8_t eMaskConfigUpdated;
static CoproDeviceInfo sDeviceInfo;
static uint8_t eMode; /* 1: raw data */

void ERP_Copro_Config_vResetState(void) {
  for (uint32_t i = 0; i < ERP_COPRO_PEDAL_INPUTS; i++) {
    sConfig.auPedalSettings[i] = 0;
  }
  sConfig.uPedalThreshold = ERP_COPRO_PEDAL_THRESHOLD_DEFAULT;
  sConfig.uEncoderThreshold = ERP_COPRO_ENCODER_THRESHOLD_DEFAULT;
  /* The defaults count as unwritten too, so the chip is sent them without a setter being called. */
  eMaskConfigUpdated = ERP_COPRO_PENDING_ALL;
  sDeviceInfo = (CoproDeviceInfo){0, 0, COPRO_INFO_NOT_READ};
  eMode = 0;
}

/* Value and pending bit change together under the interrupt lock, so an update cannot take the bit
   with the old value. An unknown item returns 2 and changes nothing. */
uint8_t ERP_Copro_Config_eSetItem(uint32_t uItem, uint16_t uValue) {
  uint32_t uMask = Port_uIrqSaveDisable();
  uint8_t eResult = 0;
  if (uItem == ERP_COPRO_ITEM_ENCODER_THRESHOLD) {
    sConfig.uEncoderThreshold = uValue;
    eMaskConfigUpdated |= ERP_COPRO_PENDING_ENCODER_THRESHOLD;
  } else if (uItem == ERP_COPRO_ITEM_PEDAL_THRESHOLD) {
    sConfig.uPedalThreshold = uValue;
    eMaskConfigUpdated |= ERP_COPRO_PENDING_PEDAL_THRESHOLD;
  } else {
    eResult = 2;
  }
  Port_vIrqRestore(uMask);
  return eResult;
}

int32_t ERP_Copro_Config_iSetConfigPedalSingle(uint32_t uInput, uint8_t uValue) {
  if (uInput >= ERP_COPRO_PEDAL_INPUTS) {
    return -1;
  }
  uint32_t uMask = Port_uIrqSaveDisable();
  sConfig.auPedalSettings[uInput] = uValue;
  /* One bit covers all the pedal inputs, since the update writes their settings as one block. */
  eMaskConfigUpdated |= ERP_COPRO_PENDING_PEDAL_SETTINGS;
  Port_vIrqRestore(uMask);
  return 0;
}

void ERP_Copro_Config_vRequestRawData(uint32_t uOn) { eMode = uOn != 0u ? 1u : 0u; }

void ERP_Copro_Config_vRequestRefresh(void) {
  uint32_t uMask = Port_uIrqSaveDisable();
  eMaskConfigUpdated = ERP_COPRO_PENDING_ALL;
  Port_vIrqRestore(uMask);
}

/* The pointer leads to the stored version itself, so a later successful read changes what the
   caller sees. When 2 is returned, *ppuVersion is left untouched. */
uint8_t ERP_Copro_Config_eGetPtrFwVersion(const uint32_t **ppuVersion) {
  if (sDeviceInfo.eState != COPRO_INFO_READ) {
    return 2;
  }
  *ppuVersion = &sDeviceInfo.uVersion;
  return 0;
}

/* A failed read also withdraws a version read earlier, because the state then becomes failed. */
int32_t ERP_Copro_Config_eReadInfo(CoproDriverObject *psDriver) {
  return Copro_iReadDeviceInfo(psDriver, &sDeviceInfo);
}

/* The pending bits are taken and merged back with interrupts off; a bit a
 * setter sets in between stays pending, and its value is written later. */
int32_t ERP_Copro_Config_eUpdate(CoproDriverObject *psDriver) {
  /* Values are copied together with the bits, so the write below uses a consistent set even if a
     setter runs during the transfer. */
  uint32_t uMask = Port_uIrqSaveDisable();
  uint8_t uTaken = eMaskConfigUpdated;
  eMaskConfigUpdated = 0;
  uint8_t auPedals[ERP_COPRO_PEDAL_INPUTS];
  for (uint32_t i = 0; i < ERP_COPRO_PEDAL_INPUTS; i++) {
    auPedals[i] = sConfig.auPedalSettings[i];
  }
  uint8_t auEncoder[2];
  uint8_t auPedal[2];
  ByteOrder_vPutU16(auEncoder, sConfig.uEncoderThreshold);
  ByteOrder_vPutU16(auPedal, sConfig.uPedalThreshold);
  Port_vIrqRestore(uMask);

  int32_t iResult = 0;
  uint8_t uDone = 0;
  /* At most one setting is written per call, in this order: with all three pending, three
     successful calls are needed. With none pending, the result is 0 and the bus is not used. */
  if ((uTaken & ERP_COPRO_PENDING_PEDAL_SETTINGS) != 0u) {
    uint8_t uRegister = psDriver->uOption != 0u ? ERP_COPRO_REG_PEDAL_SETTINGS_OPTION : ERP_COPRO_REG_PEDAL_SETTINGS;
    iResult = Copro_iWriteReg(psDriver, uRegister, auPedals, sizeof auPedals);
    uDone = ERP_COPRO_PENDING_PEDAL_SETTINGS;
  } else if ((uTaken & ERP_COPRO_PENDING_ENCODER_THRESHOLD) != 0u) {
    iResult = Copro_iWriteReg(psDriver, ERP_COPRO_REG_ENCODER_THRESHOLD, auEncoder, sizeof auEncoder);
    uDone = ERP_COPRO_PENDING_ENCODER_THRESHOLD;
  } else if ((uTaken & ERP_COPRO_PENDING_PEDAL_THRESHOLD) != 0u) {
    iResult = Copro_iWriteReg(psDriver, ERP_COPRO_REG_PEDAL_THRESHOLD, auPedal, sizeof auPedal);
    uDone = ERP_COPRO_PENDING_PEDAL_THRESHOLD;
  }
  /* Only a successful write drops its bit; after an error the setting stays pending and a later
     call tries it again. */
  if (iResult == 0) {
    uTaken &= (uint8_t)~uDone;
  }
  uMask = Port_uIrqSaveDisable();
  eMaskConfigUpdated |= uTaken;
  Port_vIrqRestore(uMask);
  return iResult;
}

uint8_t ERP_Copro_Config_uGetInfoState(void) { return sDeviceInfo.eState; }

/* During an update the taken bits read as clear until they are merged back, so 0 does not prove
   that everything has been written. */
uint32_t ERP_Copro_Config_uGetPending(void) { return eMaskConfigUpdated; }

/* An input out of range reads as 0, the same as a setting at its default. */
uint8_t ERP_Copro_Config_uGetPedalSetting(uint32_t uInput) {
  return uInput < ERP_COPRO_PEDAL_INPUTS ? sConfig.auPedalSettings[uInput] : 0u;
}

uint8_t ERP_Copro_Config_uGetMode(void) { return eMode; }
