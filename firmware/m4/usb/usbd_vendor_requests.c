#include "usb/usbd_vendor_requests.h"

#include <stdbool.h>
#include <stddef.h>

#include "board/sanity_checkers.h"
#include "intercore/intercore_control_commands_out.h"
#include "intercore/intercore_control_fsm.h"
#include "persistent/persistent_data.h"
#include "port/port.h"
#include "scheduler/scheduler_core.h"
#include "system/byte_order.h"
#include "system/firmware_version.h"
#include "system/trace_log.h"
#include "usb/usbd_composite.h"
#include "usb/usbd_vendor_handlers.h"

#define VENDOR_IMAGE_SIZE 512u
#define VENDOR_IMAGE_HALF 256u
#define VENDOR_IMAGE_ALIGN 4u
#define VENDOR_INFO_BLOCK_0 264u
#define VENDOR_INFO_CHECK_CODE 284u
#define VENDOR_STATS_ENTRY_MAX 16u

static uint8_t auReply[4];

static uint16_t uClamp(uint32_t uAvailable, uint16_t uAsked) {
  return (uint16_t)(uAvailable < uAsked ? uAvailable : uAsked);
}

uint8_t USBD_Vendor_eSendClamped(const uint8_t *puData, uint32_t uAvailable, uint16_t uAsked) {
  if (uAsked == 0u) {
    return USBD_OK;
  }
  return USBD_eCtlSendData(puData, uClamp(uAvailable, uAsked));
}

/* The image bytes a 0x12 or 0x13 request addresses (0x13 adds 256 and may
 * not reach beyond the image); NULL when the offset is refused. */
static uint8_t *puImageAt(const UsbdSetupRequest *psRequest, uint32_t *puAvailable) {
  uint32_t uBase = psRequest->bRequest == 0x13u ? VENDOR_IMAGE_HALF : 0u;
  uint32_t uOffset = psRequest->wIndex;
  if ((uOffset % VENDOR_IMAGE_ALIGN) != 0u || uBase + uOffset >= VENDOR_IMAGE_SIZE) {
    return NULL;
  }
  uint8_t *puImage = NULL;
  *puAvailable = VENDOR_IMAGE_SIZE; /* clipped to the image's end */
  if (PERSISTENT_DATA_iGetPtr(&puImage, uBase + uOffset, puAvailable) != 0) {
    return NULL;
  }
  return puImage;
}

/* ---- device to host ------------------------------------------------------ */

static uint8_t eReadImage(const UsbdSetupRequest *psRequest) {
  uint32_t uAvailable = 0;
  uint8_t *puImage = puImageAt(psRequest, &uAvailable);
  uint16_t uLength = uClamp(uAvailable, psRequest->wLength);
  if (puImage == NULL || uLength == 0u) {
    return USBD_FAIL;
  }
  return USBD_eCtlSendData(puImage, uLength);
}

static uint8_t eMSCompatId(const UsbdSetupRequest *psRequest) {
  uint16_t uLength = 0;
  const uint8_t *puDescriptor = USBD_COMPOSITE_GetMSOSDescriptor(psRequest->wIndex, psRequest->wValue, &uLength);
  if (puDescriptor == NULL) {
    return USBD_FAIL;
  }
  return USBD_eCtlSendData(puDescriptor, uClamp(uLength, psRequest->wLength));
}

static uint8_t eSendWord(uint32_t uWord, uint16_t uAsked) {
  ByteOrder_vPutU32(auReply, uWord);
  return USBD_eCtlSendData(auReply, uClamp(sizeof auReply, uAsked));
}

static uint8_t eImageFrom(uint32_t uOffset, uint16_t uAsked) {
  uint8_t *puImage = NULL;
  uint32_t uAvailable = VENDOR_IMAGE_SIZE; /* clipped to the image's end */
  if (PERSISTENT_DATA_iGetPtr(&puImage, uOffset, &uAvailable) != 0) {
    return USBD_FAIL;
  }
  return USBD_eCtlSendData(puImage, uClamp(uAvailable, uAsked));
}

static uint32_t uHardwareRevision(void) {
  uint32_t uRevision = 0;
  for (uint32_t uPin = 0; uPin < 4u; uPin++) {
    uRevision |= (Port_bReadPin('D', uPin) ? 1u : 0u) << uPin;
  }
  return uRevision;
}

static uint8_t eInformation(const UsbdSetupRequest *psRequest) {
  uint32_t uVersion = 0;
  if (psRequest->wLength == 0u) {
    return USBD_FAIL;
  }
  switch (psRequest->wIndex) {
    case 0:
      return eImageFrom(VENDOR_INFO_BLOCK_0, psRequest->wLength);
    case 1:
      return eImageFrom(VENDOR_INFO_CHECK_CODE, psRequest->wLength);
    case 2:
      return eSendWord(uHardwareRevision(), psRequest->wLength);
    case 28:
      return eSendWord(FIRMWARE_VERSION_WORD, psRequest->wLength);
    default:
      if (!USBD_Vendor_bGetCoprocessorVersion(psRequest->wIndex, &uVersion)) {
        return USBD_FAIL;
      }
      return eSendWord(uVersion, psRequest->wLength);
  }
}

static uint8_t eStatistics(const UsbdSetupRequest *psRequest) {
  SchStatsRecord *psRecord = NULL;
  uint32_t uSize = 0;
  if (psRequest->wLength > VENDOR_STATS_ENTRY_MAX || Sch_eGetPtrStats(psRequest->wIndex, &psRecord, &uSize) != SCH_OK) {
    return USBD_FAIL;
  }
  if (psRequest->wLength == 0u) {
    return USBD_OK;
  }
  return USBD_eCtlSendData((const uint8_t *)psRecord, psRequest->wLength);
}

static uint8_t eLog(const UsbdSetupRequest *psRequest) {
  return USBD_Vendor_eSendClamped((const uint8_t *)TraceLog_pcGetBuffer(), TRACE_LOG_SIZE, psRequest->wLength);
}

static uint8_t eSanity(const UsbdSetupRequest *psRequest) {
  if (psRequest->wLength == 0u) {
    return USBD_OK;
  }
  auReply[0] = (uint8_t)Sanity_Checker_eGetStatusApplication();
  return USBD_eCtlSendData(auReply, 1u);
}

static const VendorRequest casRequestsIn[] = {
    {0x12, eReadImage}, {0x13, eReadImage}, {USBD_COMPOSITE_VENDOR_CODE, eMSCompatId}, {0xB3, eInformation},
    {0xD1, eStatistics}, {0xD3, eLog},      {0xE0, eSanity},
};

/* ---- host to device ------------------------------------------------------ */

/* The persistent items are applied again once the request has ended
 * (USBD_COMPOSITE_Device_Vendor_RequestEnded): what they set up, the LEDs'
 * brightness say, then follows the status stage the host waits for. */
static uint8_t eStoreImage(const UsbdSetupRequest *psRequest) {
  if (psRequest->wIndex <= 1u) {
    (void)Intercore_Control_eStorePersistentDataRange(psRequest->wIndex * VENDOR_IMAGE_HALF, VENDOR_IMAGE_HALF);
  }
  return USBD_OK;
}

/* The data stage lands in the RAM copy; nothing is stored before 0x10.
 * Refused while Linux's image is arriving, which would overwrite it. No
 * bytes at an offset that may be written: nothing to write, the status
 * stage follows. */
static uint8_t eWriteImage(const UsbdSetupRequest *psRequest) {
  uint32_t uAvailable = 0;
  uint8_t *puImage = puImageAt(psRequest, &uAvailable);
  if (puImage == NULL || Intercore_Control_bPersistentDataTransferOpen() ||
      (psRequest->wLength % VENDOR_IMAGE_ALIGN) != 0u || psRequest->wLength > uAvailable) {
    return USBD_FAIL;
  }
  return psRequest->wLength == 0u ? USBD_OK : USBD_eCtlPrepareRx(puImage, psRequest->wLength);
}

static uint8_t eClearStatistics(const UsbdSetupRequest *psRequest) {
  (void)psRequest;
  Sch_vResetStatsAll();
  return USBD_OK;
}

static const VendorRequest casRequestsOut[] = {
    {0x10, eStoreImage},
    {0x12, eWriteImage},
    {0x13, eWriteImage},
    {0xD2, eClearStatistics},
};

typedef struct {
  const VendorRequest *psRequests;
  uint32_t uCount;
} VendorTable;

/* The image and information requests, the LED requests, the settings. */
static VendorHandler pfFind(bool bIn, uint8_t uRequest) {
  const VendorTable asTables[] = {
      bIn ? (VendorTable){casRequestsIn, sizeof casRequestsIn / sizeof casRequestsIn[0]}
          : (VendorTable){casRequestsOut, sizeof casRequestsOut / sizeof casRequestsOut[0]},
      bIn ? (VendorTable){USBD_Vendor_asLedRequestsIn, USBD_Vendor_uLedRequestsInCount}
          : (VendorTable){USBD_Vendor_asLedRequestsOut, USBD_Vendor_uLedRequestsOutCount},
      bIn ? (VendorTable){USBD_Vendor_asControlRequestsIn, USBD_Vendor_uControlRequestsInCount}
          : (VendorTable){USBD_Vendor_asControlRequestsOut, USBD_Vendor_uControlRequestsOutCount},
  };
  for (uint32_t t = 0; t < sizeof asTables / sizeof asTables[0]; t++) {
    for (uint32_t i = 0; i < asTables[t].uCount; i++) {
      if (asTables[t].psRequests[i].uRequest == uRequest) {
        return asTables[t].psRequests[i].pfHandler;
      }
    }
  }
  return NULL;
}

void USBD_COMPOSITE_Device_Vendor_RequestEnded(const UsbdSetupRequest *psRequest) {
  if ((psRequest->bmRequestType & PORT_USB_EP_IN) == 0u && psRequest->bRequest == 0x10u) {
    PERSISTENT_DATA_vRefresh();
  }
}

uint8_t USBD_COMPOSITE_Device_Vendor_Request(const UsbdSetupRequest *psRequest) {
  bool bIn = (psRequest->bmRequestType & PORT_USB_EP_IN) != 0u;
  VendorHandler pfHandler = pfFind(bIn, psRequest->bRequest);
  if (pfHandler == NULL || pfHandler(psRequest) != USBD_OK) {
    USBD_vCtlError();
    return USBD_FAIL;
  }
  return USBD_OK;
}
