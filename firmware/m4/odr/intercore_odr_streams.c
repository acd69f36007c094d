#include "odr/intercore_odr_streams.h"

#include "stream/virt_stream.h"
#include "system/trace_log.h"

#define ODR_SYNC_TX_SIZE 1024u
#define ODR_SYNC_TX_CRITICAL 512u
#define ODR_SDB_TX_SIZE 128u
#define ODR_SDB_TX_CRITICAL 112u
#define ODR_SDB_MESSAGE_SIZE 16
#define ODR_SDB_RX_SIZE 128u

static uint8_t auODRSyncStreamTx[ODR_SYNC_TX_SIZE];
static uint8_t auODRSdbStreamTx[ODR_SDB_TX_SIZE];
static uint8_t auODRSdbStreamRx[ODR_SDB_RX_SIZE];
static VirtStreamRecord sODRSyncStream;
static VirtStreamRecord sODRSdbStream;

void ODR_vResetStreams(void) {
  sODRSyncStream = (VirtStreamRecord){0};
  sODRSdbStream = (VirtStreamRecord){0};
}

void ODR_Sync_vOpenStream(void) {
  static const VirtStreamConfig csConfig = {
      .pcName = "rpmsg-vq-odr",
      .puBufferTx = auODRSyncStreamTx,
      .uSizeTx = ODR_SYNC_TX_SIZE,
      .uLevelCritical = ODR_SYNC_TX_CRITICAL,
      .uLevelLow = 0,
      .iPayloadMax = VIRT_STREAM_NO_PAYLOAD_LIMIT,
      .uModeOpen = 1,
  };
  if (VIRT_STREAM_eInit(&sODRSyncStream, &csConfig) != 0) {
    TraceLog_vError("ODR Sync Stream initialisation failed.\r\n");
  }
}

void ODR_Async_vOpenStream(void) {
  static const VirtStreamConfig csConfig = {
      .pcName = "rpmsg-sdb-channel",
      .puBufferTx = auODRSdbStreamTx,
      .uSizeTx = ODR_SDB_TX_SIZE,
      .uLevelCritical = ODR_SDB_TX_CRITICAL,
      .uLevelLow = 0,
      .iPayloadMax = ODR_SDB_MESSAGE_SIZE,
      .puBufferRx = auODRSdbStreamRx,
      .uSizeRx = ODR_SDB_RX_SIZE,
      .uModeOpen = 0,
  };
  if (VIRT_STREAM_eInit(&sODRSdbStream, &csConfig) != 0) {
    TraceLog_vError("ODR Async Stream initialisation failed.\r\n");
  }
}
