/* The keybed's and coprocessors' settings, the keybed test and test events,
 * and the chips' firmware versions. A setting the chip's module refuses
 * stalls the request. The K32 has its main coprocessor, capacitive keys and
 * touch sliders in their place, and no keybed test. */
#include <stddef.h>

#include "keybed/keybed.h"
#include "usb/usbd_vendor_handlers.h"
#if defined(M4_MODEL_K32)
#include "k32/k32_capsense_copro.h"
#include "k32/k32_main_copro_config.h"
#include "k32/k32_pitch_mod_copro.h"
#include "k32/k32_touchstrip_copro.h"
#else
#include "erp/erp_copro_config.h"
#include "keybed/keybed_copro_config.h"
#include "touchstrip/touchstrip_copro_config.h"
#endif

/* Handlers unpack their operands from wIndex and wValue, pass them to a chip's module and turn its
   answer into USBD_OK or USBD_FAIL. They are reached through an In and an Out table, each
   published with its count. The model macro selects one of two sets, so a request number can reach
   different chips: 0xD5 ends in K32_Pitch_Mod_Copro_Config_eSetItem on the K32 and in
   ERP_Copro_Config_eSetItem elsewhere. Versions bypass these tables and are fetched by selector. */
#define VENDOR_KEYBED_TEST_INFO 3u

/* The high byte of wIndex is ignored: 0x0203 selects item 3. */
static uint32_t uItemOf(const UsbdSetupRequest *psRequest) { return psRequest->wIndex & 0xFFu; }

/* Zero is the setters' only success value; anything else, negative or positive, stalls. */
static uint8_t eResult(int32_t iResult) { return iResult == 0 ? USBD_OK : USBD_FAIL; }

/* Type in the low byte of wIndex, key in the high byte. */
static uint8_t eTestEvent(const UsbdSetupRequest *psRequest) {
  /* With wIndex 0x3C01 this passes type 1 and key 60; wValue goes through with all 16 bits. */
  Keybed_vCreateTestEvent((uint8_t)psRequest->wIndex, (uint8_t)(psRequest->wIndex >> 8), psRequest->wValue);
  return USBD_OK;
}

#if defined(M4_MODEL_K32)

static uint8_t eMainCoproItem(const UsbdSetupRequest *psRequest) {
  /* Only the low byte of wValue counts: 0x0105 sets 5, and the upper byte is dropped without an
     error. */
  return eResult(K32_Main_Copro_Config_eSetItem(uItemOf(psRequest), (uint8_t)psRequest->wValue));
}

static uint8_t ePitchModSensitivity(const UsbdSetupRequest *psRequest) {
  return eResult(K32_Pitch_Mod_Copro_Config_eSetItem(uItemOf(psRequest), (uint8_t)psRequest->wValue));
}

static uint8_t eTouchstripSensitivity(const UsbdSetupRequest *psRequest) {
  return eResult(K32_Touchstrip_Copro_Config_eSetItem(uItemOf(psRequest), (uint8_t)psRequest->wValue));
}

/* Key in the high byte of wValue, its sensitivity in the low byte. */
static uint8_t eCapsenseSensitivity(const UsbdSetupRequest *psRequest) {
  /* wValue 0x0C40 gives key 12 the value 0x40, while the item still comes from wIndex. */
  return eResult(K32_Capsense_Copro_Config_eSetItem(uItemOf(psRequest), (uint32_t)(psRequest->wValue >> 8),
                                                    (uint8_t)psRequest->wValue));
}

/* The single row is only a placeholder, as standard C has no empty arrays. The count must stay a
   literal 0: the sizeof formula would give 1 and offer a NULL handler. */
const VendorRequest USBD_Vendor_asControlRequestsIn[] = {{0, NULL}};
const uint32_t USBD_Vendor_uControlRequestsInCount = 0;
const VendorRequest USBD_Vendor_asControlRequestsOut[] = {
    {0xD4, eMainCoproItem},
    {0xD5, ePitchModSensitivity},
    {0xD6, eTouchstripSensitivity},
    {0xD7, eCapsenseSensitivity},
    {0xDE, eTestEvent},
};
const uint32_t USBD_Vendor_uControlRequestsOutCount = sizeof USBD_Vendor_asControlRequestsOut / sizeof(VendorRequest);

/* Selector 29: the main coprocessor's version once identified. */
bool USBD_Vendor_bGetCoprocessorVersion(uint16_t uSelector, uint32_t *puVersion) {
  const uint32_t *puWord = NULL;
  /* The selector is tested first, so the module is asked only for 29. On false, *puVersion is left
     unwritten. */
  if (uSelector != 29u || K32_Main_Copro_Config_eGetPtrFwVersion(&puWord) != 0u) {
    return false;
  }
  *puVersion = *puWord;
  return true;
}

#else

static uint8_t eKeybedTestInfo(const UsbdSetupRequest *psRequest) {
  const uint8_t *puTest = NULL;
  /* A request without a data stage fails before the module is asked. */
  if (psRequest->wLength == 0u || Keybed_Copro_Config_eGetPtrTestKeybed(&puTest) != 0) {
    return USBD_FAIL;
  }
  return USBD_Vendor_eSendClamped(puTest, VENDOR_KEYBED_TEST_INFO, psRequest->wLength);
}

const VendorRequest USBD_Vendor_asControlRequestsIn[] = {{0xE1, eKeybedTestInfo}};
const uint32_t USBD_Vendor_uControlRequestsInCount = sizeof USBD_Vendor_asControlRequestsIn / sizeof(VendorRequest);

static uint8_t eEncoderPedalItem(const UsbdSetupRequest *psRequest) {
  /* wValue is not cut to a byte here, unlike in the two setters below: 0x0123 is passed whole, not
     as 0x23. */
  return eResult(ERP_Copro_Config_eSetItem(uItemOf(psRequest), psRequest->wValue));
}

static uint8_t eTouchstripItem(const UsbdSetupRequest *psRequest) {
  return eResult(Touchstrip_Copro_Config_eSetItem(uItemOf(psRequest), (uint8_t)psRequest->wValue));
}

static uint8_t eKeybedItem(const UsbdSetupRequest *psRequest) {
  return eResult(Keybed_Copro_Config_eSetItem(uItemOf(psRequest), (uint8_t)psRequest->wValue));
}

static uint8_t eKeybedTest(const UsbdSetupRequest *psRequest) {
  /* Any nonzero wValue passes true, zero passes false. The reply carries no test result; that is
     read with 0xE1 in the other direction. */
  Keybed_Copro_Config_vRequestTestKeybed(psRequest->wValue != 0u);
  return USBD_OK;
}

const VendorRequest USBD_Vendor_asControlRequestsOut[] = {
    {0xD5, eEncoderPedalItem}, {0xD6, eTouchstripItem}, {0xD7, eKeybedItem},
    {0xDE, eTestEvent},        {0xE1, eKeybedTest},
};
const uint32_t USBD_Vendor_uControlRequestsOutCount = sizeof USBD_Vendor_asControlRequestsOut / sizeof(VendorRequest);

bool USBD_Vendor_bGetCoprocessorVersion(uint16_t uSelector, uint32_t *puVersion) {
  const uint32_t *puWord = NULL;
  const uint8_t *puKeybed = NULL;
  switch (uSelector) {
    case 29:
      if (ERP_Copro_Config_eGetPtrFwVersion(&puWord) != 0u) {
        return false;
      }
      *puVersion = *puWord;
      return true;
    case 30:
      if (Touchstrip_Copro_Config_eGetPtrFwVersion(&puWord) != 0u) {
        return false;
      }
      *puVersion = *puWord;
      return true;
    case 31:
      /* This module hands out bytes, not a word, hence the separate pointer: bytes 2, 7 give
         version 7. */
      if (Keybed_Copro_Config_eGetPtrFwVersion(&puKeybed) != 0) {
        return false;
      }
      *puVersion = puKeybed[1]; /* identity, then version */
      return true;
    default:
      return false;
  }
}

#endif
