#include "intercore/intercore_control_commands_out.h"

#include "persistent/persistent_data.h"
#include "port/port.h"
#include "system/byte_order.h"
#include "system/time_stamp.h"
#include "system/trace_log.h"
#include "system/utils_mem.h"

#define INTERCORE_CONTROL_TX_SIZE 1024u
#define INTERCORE_CONTROL_TX_CRITICAL 512u

static uint8_t auIntercoreCtrlStreamTx[INTERCORE_CONTROL_TX_SIZE];
static VirtStreamRecord sIntercoreControlStream;

/* Frame buffers: tasks never pre-empt one another inside a sender (they post
 * nothing), and the USB interrupt, the only interrupt that sends, does not
 * nest with itself. */
static uint8_t auIntercoreCtrlTxBuffer[INTERCORE_CONTROL_FRAME_MAX];
static uint8_t auIntercoreCtrlTxBufferInterrupt[INTERCORE_CONTROL_FRAME_MAX];

VirtStreamRecord *Intercore_Control_psGetStream(void) { return &sIntercoreControlStream; }

void Intercore_Control_vResetStream(void) { sIntercoreControlStream = (VirtStreamRecord){0}; }

void Intercore_Control_vOpenStream(const IntercoreStreamCallbacks *psCallbacks, SchIdleCallback pfService) {
  static const VirtStreamConfig csConfig = {
      .pcName = "rpmsg-vq-ctrl",
      .puBufferTx = auIntercoreCtrlStreamTx,
      .uSizeTx = INTERCORE_CONTROL_TX_SIZE,
      .uLevelCritical = INTERCORE_CONTROL_TX_CRITICAL,
      .uLevelLow = 0,
      .iPayloadMax = VIRT_STREAM_NO_PAYLOAD_LIMIT,
      .uModeOpen = 1,
  };
  Intercore_vOpenStream(&sIntercoreControlStream, &csConfig, psCallbacks, pfService, "Control");
}

/* The header of a frame in the caller's frame buffer. */
static uint8_t *puBeginFrame(IntercoreControlCommandOutId eCommand, uint32_t uLength) {
  uint8_t *puFrame = Port_bInInterrupt() ? auIntercoreCtrlTxBufferInterrupt : auIntercoreCtrlTxBuffer;
  ByteOrder_vPutU32(&puFrame[0], uLength);
  ByteOrder_vPutU32(&puFrame[4], (uint32_t)eCommand);
  return puFrame;
}

/* A frame goes to Linux whole or not at all: its parser could not find the
 * next frame behind a cut one. */
static int32_t eWrite(const uint8_t *puFrame, uint32_t uLength, const char *pcSender) {
  if (!VIRT_STREAM_bTransmitWhole(&sIntercoreControlStream, puFrame, uLength)) {
    TraceLog_vError("%s: send failed.\n", pcSender);
    return 1;
  }
  return 0;
}

static int32_t eSendCommandOut(const uint8_t *puFrame, uint32_t uLength) {
  return eWrite(puFrame, uLength, "eSendCommandOut");
}

int32_t Intercore_Control_eNotifyHostConnection(uint8_t uConnected) {
  uint8_t *puFrame = puBeginFrame(INTERCORE_CONTROL_OUT_HOST_CONNECTION, INTERCORE_CONTROL_HEADER_SIZE + 1u);
  puFrame[8] = uConnected;
  return eSendCommandOut(puFrame, INTERCORE_CONTROL_HEADER_SIZE + 1u);
}

int32_t Intercore_Control_eSelfTestReply(uint32_t uStage) {
  uint8_t *puFrame = puBeginFrame(INTERCORE_CONTROL_OUT_SELF_TEST_REPLY, INTERCORE_CONTROL_HEADER_SIZE + 12u);
  uint32_t uNanoseconds;
  uint32_t uMilliseconds = HAL_GetTickWithNanoseconds(&uNanoseconds);
  ByteOrder_vPutU32(&puFrame[8], uStage);
  ByteOrder_vPutU32(&puFrame[12], uMilliseconds);
  ByteOrder_vPutU32(&puFrame[16], uNanoseconds);
  return eSendCommandOut(puFrame, INTERCORE_CONTROL_HEADER_SIZE + 12u);
}

int32_t Intercore_Control_eStorePersistentDataRange(uint32_t uOffset, uint32_t uLength) {
  uint8_t *puImage;
  if (PERSISTENT_DATA_iGetPtr(&puImage, uOffset, &uLength) != 0) {
    return 1;
  }
  uint32_t uFrameLength = INTERCORE_CONTROL_HEADER_SIZE + 8u + uLength;
  uint8_t *puFrame = puBeginFrame(INTERCORE_CONTROL_OUT_STORE_PERSISTENT_DATA, uFrameLength);
  ByteOrder_vPutU32(&puFrame[8], uLength);
  ByteOrder_vPutU32(&puFrame[12], uOffset);
  (void)UTILS_MEM_vCopyFast(&puFrame[16], puImage, uLength);
  return eSendCommandOut(puFrame, uFrameLength);
}

int32_t Intercore_Control_eRequestRebootForDFU(void) {
  uint8_t *puFrame = puBeginFrame(INTERCORE_CONTROL_OUT_REBOOT_FOR_DFU, INTERCORE_CONTROL_HEADER_SIZE);
  return eSendCommandOut(puFrame, INTERCORE_CONTROL_HEADER_SIZE);
}

int32_t Intercore_Control_eStorePedalCalibration(uint16_t uInput, uint16_t uMinimum, uint16_t uMaximum) {
  uint8_t *puFrame = puBeginFrame(INTERCORE_CONTROL_OUT_STORE_PEDAL_CALIBRATION, INTERCORE_CONTROL_HEADER_SIZE + 6u);
  ByteOrder_vPutU16(&puFrame[8], uInput);
  ByteOrder_vPutU16(&puFrame[10], uMinimum);
  ByteOrder_vPutU16(&puFrame[12], uMaximum);
  return eSendCommandOut(puFrame, INTERCORE_CONTROL_HEADER_SIZE + 6u);
}

int32_t Intercore_Control_eSendFrame(const uint8_t *puFrame) {
  uint32_t uLength = ByteOrder_uGetU32(puFrame);
  if (uLength > INTERCORE_CONTROL_FRAME_MAX) {
    TraceLog_vError("%s: Frame length too big.\n", "Intercore_Control_eSendFrame");
    return 2;
  }
  return eWrite(puFrame, uLength, "Intercore_Control_eSendFrame");
}

