/*
 * Owns the records and buffers of the two host-data channels and ties each to its pipe's callbacks
 * and to an idle-loop service function. Bytes from Linux reach the pipes through those callbacks,
 * and the pipes get at a channel through its record.
 */
#include "odr/intercore_odr_streams.h"

#include "intercore/intercore_stream.h"
#include "odr/intercore_odr_async_callbacks.h"
#include "odr/intercore_odr_sync_callbacks.h"
#include "odr/intercore_odr_sync_in_guard.h"

#define ODR_SYNC_TX_SIZE 1024u
#define ODR_SYNC_TX_CRITICAL 512u
#define ODR_SDB_TX_SIZE 128u
/* Seven 16-byte messages of the eight that fit, which leaves room for one more above the level. */
#define ODR_SDB_TX_CRITICAL 112u
#define ODR_SDB_RX_SIZE 128u

static uint8_t auODRSyncStreamTx[ODR_SYNC_TX_SIZE];
static uint8_t auODRSdbStreamTx[ODR_SDB_TX_SIZE];
static uint8_t auODRSdbStreamRx[ODR_SDB_RX_SIZE];
static VirtStreamRecord sODRSyncStream;
static VirtStreamRecord sODRSdbStream;

/* Clears the records only; the byte buffers keep their old contents. */
void ODR_vResetStreams(void) {
  sODRSyncStream = (VirtStreamRecord){0};
  sODRSdbStream = (VirtStreamRecord){0};
}

VirtStreamRecord *ODR_Sync_psGetStream(void) { return &sODRSyncStream; }

VirtStreamRecord *ODR_Async_psGetStream(void) { return &sODRSdbStream; }

/* The stall check comes first because it also moves waiting messages into the ring, where they can
   be offered in the same pass. A due completion is offered ahead of the held pieces, which are
   refused until it has gone. */
static void vServiceSyncStream(void) {
  ODR_SyncIn_vWatchStall();
  ODR_SyncIn_vOfferCompletion();
  ODR_SyncIn_vOfferHeld();
  VIRT_STREAM_vServiceRx(&sODRSyncStream);
  VIRT_STREAM_vServiceTx(&sODRSyncStream);
}

static void vServiceSdbStream(void) {
  VIRT_STREAM_vServiceRx(&sODRSdbStream);
  VIRT_STREAM_vServiceTx(&sODRSdbStream);
}

void ODR_Sync_vOpenStream(void) {
  /* Static, so that pointers to it stay valid after this function returns. */
  static const VirtStreamConfig csConfig = {
      .pcName = "rpmsg-vq-odr",
      .puBufferTx = auODRSyncStreamTx,
      .uSizeTx = ODR_SYNC_TX_SIZE,
      .uLevelCritical = ODR_SYNC_TX_CRITICAL,
      .uLevelLow = 0,
      .iPayloadMax = VIRT_STREAM_NO_PAYLOAD_LIMIT,
      .uModeOpen = 1,
  };
  static const IntercoreStreamCallbacks csCallbacks = {
      .pfOpen = ODR_Sync_vStreamOpenCallback,
      .pfData = ODR_SyncIn_vRemoteRxCallback,
      .pfTxCritical = ODR_SyncOut_vStreamCriticalCallback,
      .pfTxLow = ODR_SyncOut_vStreamLowCallback,
  };
  Intercore_vOpenStream(&sODRSyncStream, &csConfig, &csCallbacks, vServiceSyncStream, "ODR Sync");
  /* Sees Linux's messages as they arrive and puts them in the guard's ring, so what goes to USB is
     a copy and not the stream's own buffer. */
  VIRT_STREAM_vSetAdmit(&sODRSyncStream, ODR_SyncIn_bAdmit);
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
  static const IntercoreStreamCallbacks csCallbacks = {
      .pfData = vSDBRxCallback,
      .pfTxCritical = ODR_Async_vStreamCriticalCallback,
      .pfTxLow = ODR_Async_vStreamLowCallback,
  };
  Intercore_vOpenStream(&sODRSdbStream, &csConfig, &csCallbacks, vServiceSdbStream, "ODR Async");
}
