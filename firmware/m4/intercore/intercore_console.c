#include "intercore/intercore_console.h"

#include "intercore/intercore_stream.h"
#include "port/port.h"
#include "stream/virt_stream.h"
#include "system/trace_log.h"
#include "usb/usbd_cdc_if.h"

#define INTERCORE_CONSOLE_TX_SIZE 512u
#define INTERCORE_CONSOLE_PIECE_MAX 65535u

static uint8_t auIntercoreConsoleStreamTx[INTERCORE_CONSOLE_TX_SIZE];
static VirtStreamRecord sIntercoreConsoleStream;
/* The piece handed to the serial interface (0: none) and when; the
 * interface forgets it when it stops (USB interrupt). */
static volatile uint32_t uLengthPop;
static uint32_t uTickPrev;

void Intercore_Console_vResetState(void) {
  sIntercoreConsoleStream = (VirtStreamRecord){0};
  uLengthPop = 0;
  uTickPrev = 0;
}

static void vConsume(uint32_t uLength) { (void)VIRT_STREAM_eNotifyReadComplete(&sIntercoreConsoleStream, uLength); }

/* Idle loop, for the piece on offer, by the serial interface's transmit state. */
static void vRemoteRxCallback(uint8_t *puData, uint32_t uLength) {
  switch (CDC_uGetTxStateHS()) {
    case USBD_CDC_TX_IDLE:
      if (uLengthPop != 0u) {
        vConsume(uLengthPop); /* the piece handed over has been sent */
        uLengthPop = 0;
        return;
      }
      if (uLength > INTERCORE_CONSOLE_PIECE_MAX) {
        uLength = INTERCORE_CONSOLE_PIECE_MAX;
      }
      if (CDC_Transmit_HS(puData, uLength) == 0u) {
        uLengthPop = uLength;
        uTickPrev = Port_uGetTickMs();
      } else {
        TraceLog_vError("Console transmit failed!\n");
        vConsume(uLength);
      }
      return;
    case USBD_CDC_TX_BUSY:
      if (Port_uGetTickMs() - uTickPrev >= INTERCORE_CONSOLE_STUCK_MS) {
        /* The piece in transfer stays held until the transfer ends, so that
         * the buffer it is sent from is not given back to Linux under it. */
        VIRT_STREAM_vFlushRxBehindCurrent(&sIntercoreConsoleStream);
        uTickPrev = Port_uGetTickMs();
      }
      return;
    default:
      /* Nobody on the serial port: what is on offer goes, the piece handed
       * over before with it, so that none is taken for sent later. */
      vConsume(uLength);
      uLengthPop = 0;
      return;
  }
}

static void vServiceStream(void) {
  VIRT_STREAM_vServiceRx(&sIntercoreConsoleStream);
  VIRT_STREAM_vServiceTx(&sIntercoreConsoleStream);
}

void Intercore_Console_vInit(void) {
  static const VirtStreamConfig csConfig = {
      .pcName = "rpmsg-tty-channel",
      .puBufferTx = auIntercoreConsoleStreamTx,
      .uSizeTx = INTERCORE_CONSOLE_TX_SIZE,
      .uLevelCritical = INTERCORE_CONSOLE_TX_SIZE,
      .uLevelLow = 0,
      .iPayloadMax = VIRT_STREAM_NO_PAYLOAD_LIMIT,
      .uModeOpen = 0,
  };
  static const IntercoreStreamCallbacks csCallbacks = {.pfData = vRemoteRxCallback};
  uLengthPop = 0;
  Intercore_vOpenStream(&sIntercoreConsoleStream, &csConfig, &csCallbacks, vServiceStream, "Console");
}

void Intercore_Console_vSerialStopped(void) { uLengthPop = 0; }

void Intercore_Console_vUSBRxCallback(const uint8_t *puBytes, uint32_t uLength) {
  uint32_t uTaken = VIRT_STREAM_uTransmit(&sIntercoreConsoleStream, puBytes, uLength);
  if (uTaken < uLength) {
    TraceLog_vError("%s: Dropped %ld bytes.\r\n", "Intercore_Console_vUSBRxCallback", (long)(uLength - uTaken));
  }
}
