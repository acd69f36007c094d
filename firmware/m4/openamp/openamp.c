/*
 * The rpmsg core: endpoints, addresses, name-service announcements and the
 * hand-over of messages between the endpoints and the virtio rings.
 */
#include "openamp/openamp.h"

#include <stdbool.h>
#include <stddef.h>
#include <string.h>

#include "openamp/rpmsg_virtio.h"
#include "system/byte_order.h"

/* The rpmsg header: source, destination, a reserved word, length, flags. */
#define RPMSG_HEADER_SOURCE 0u
#define RPMSG_HEADER_DESTINATION 4u
#define RPMSG_HEADER_LENGTH 12u

/* A name-service announcement: the name, the address, flags (0 = created). */
#define RPMSG_NS_ADDRESS RPMSG_NAME_SIZE
#define RPMSG_NS_FLAGS (RPMSG_NAME_SIZE + 4u)
#define RPMSG_NS_LENGTH (RPMSG_NAME_SIZE + 8u)
#define RPMSG_NS_CREATE 0u

static bool bInitialised;
static RpmsgEndpoint *apsEndpoints[OPENAMP_ENDPOINTS_MAX];
static uint32_t uCountEndpoints;
static uint32_t uAddressNext;
/* A transmit buffer taken and then not sent; handed out first next time. */
static uint8_t *puTxSpare;
/* The message being handed to its receive function, and whether it held it. */
static uint8_t *puRxCurrent;
static bool bRxCurrentHeld;

void OPENAMP_vResetState(void) {
  bInitialised = false;
  for (uint32_t i = 0; i < OPENAMP_ENDPOINTS_MAX; i++) {
    apsEndpoints[i] = NULL;
  }
  uCountEndpoints = 0;
  uAddressNext = RPMSG_ADDR_FIRST;
  puTxSpare = NULL;
  puRxCurrent = NULL;
  bRxCurrentHeld = false;
}

int32_t OPENAMP_iInit(void) {
  if (RpmsgVirtio_iInit() != 0) {
    return OPENAMP_E_NOT_READY;
  }
  bInitialised = true;
  return 0;
}

static uint8_t *puTakeTxBuffer(void) {
  uint8_t *puBuffer = puTxSpare;
  puTxSpare = NULL;
  return puBuffer != NULL ? puBuffer : RpmsgVirtio_puTakeTx();
}

static void vSend(uint8_t *puBuffer, uint32_t uSource, uint32_t uDestination, uint32_t uLength) {
  memset(puBuffer, 0, RPMSG_HEADER_SIZE);
  ByteOrder_vPutU32(&puBuffer[RPMSG_HEADER_SOURCE], uSource);
  ByteOrder_vPutU32(&puBuffer[RPMSG_HEADER_DESTINATION], uDestination);
  ByteOrder_vPutU16(&puBuffer[RPMSG_HEADER_LENGTH], (uint16_t)uLength);
  RpmsgVirtio_vSendTx(puBuffer, RPMSG_HEADER_SIZE + uLength);
}

static int32_t iAnnounce(const RpmsgEndpoint *psEndpoint) {
  uint8_t *puBuffer = puTakeTxBuffer();
  if (puBuffer == NULL) {
    return OPENAMP_E_NO_BUFFER;
  }
  uint8_t *puPayload = &puBuffer[RPMSG_HEADER_SIZE];
  memcpy(puPayload, psEndpoint->acName, RPMSG_NAME_SIZE);
  ByteOrder_vPutU32(&puPayload[RPMSG_NS_ADDRESS], psEndpoint->uAddressLocal);
  ByteOrder_vPutU32(&puPayload[RPMSG_NS_FLAGS], RPMSG_NS_CREATE);
  vSend(puBuffer, psEndpoint->uAddressLocal, RPMSG_ADDR_NAME_SERVICE, RPMSG_NS_LENGTH);
  return 0;
}

int32_t OPENAMP_create_endpoint(RpmsgEndpoint *psEndpoint, const char *pcName, uint32_t uAddressRemote,
                                RpmsgReceive pfReceive) {
  if (!bInitialised) {
    return OPENAMP_E_NOT_READY;
  }
  if (psEndpoint == NULL || pcName == NULL) {
    return OPENAMP_E_PARAMETER;
  }
  if (uCountEndpoints == OPENAMP_ENDPOINTS_MAX) {
    return OPENAMP_E_NO_ROOM;
  }
  memset(psEndpoint->acName, 0, RPMSG_NAME_SIZE);
  strncpy(psEndpoint->acName, pcName, RPMSG_NAME_SIZE - 1u);
  psEndpoint->uAddressLocal = uAddressNext;
  psEndpoint->uAddressRemote = uAddressRemote;
  psEndpoint->pfReceive = pfReceive;
  int32_t iResult = iAnnounce(psEndpoint);
  if (iResult != 0) {
    return iResult;
  }
  uAddressNext++;
  apsEndpoints[uCountEndpoints++] = psEndpoint;
  return 0;
}

static RpmsgEndpoint *psFindEndpoint(uint32_t uAddress) {
  for (uint32_t i = 0; i < uCountEndpoints; i++) {
    if (apsEndpoints[i]->uAddressLocal == uAddress) {
      return apsEndpoints[i];
    }
  }
  return NULL;
}

static void vDeliver(uint8_t *puBuffer, uint32_t uBufferLength) {
  uint32_t uLength = ByteOrder_uGetU16(&puBuffer[RPMSG_HEADER_LENGTH]);
  RpmsgEndpoint *psEndpoint = psFindEndpoint(ByteOrder_uGetU32(&puBuffer[RPMSG_HEADER_DESTINATION]));
  if (uBufferLength < RPMSG_HEADER_SIZE || uLength > uBufferLength - RPMSG_HEADER_SIZE || psEndpoint == NULL) {
    return; /* malformed, or for no endpoint of ours: dropped */
  }
  uint32_t uSource = ByteOrder_uGetU32(&puBuffer[RPMSG_HEADER_SOURCE]);
  if (psEndpoint->uAddressRemote == RPMSG_ADDR_ANY) {
    psEndpoint->uAddressRemote = uSource;
  }
  if (psEndpoint->pfReceive != NULL) {
    psEndpoint->pfReceive(psEndpoint, &puBuffer[RPMSG_HEADER_SIZE], uLength, uSource);
  }
}

void OPENAMP_check_for_message(void) {
  if (!bInitialised) {
    return;
  }
  uint32_t uLength;
  uint8_t *puBuffer;
  while ((puBuffer = RpmsgVirtio_puTakeRx(&uLength)) != NULL) {
    puRxCurrent = puBuffer;
    bRxCurrentHeld = false;
    vDeliver(puBuffer, uLength);
    if (!bRxCurrentHeld) {
      RpmsgVirtio_vReturnRx(puBuffer);
    }
    puRxCurrent = NULL;
  }
}

uint8_t *rpmsg_get_tx_payload_buffer(RpmsgEndpoint *psEndpoint, uint32_t *puRoom) {
  (void)psEndpoint;
  uint8_t *puBuffer = bInitialised ? puTakeTxBuffer() : NULL;
  *puRoom = puBuffer != NULL ? RPMSG_PAYLOAD_SIZE : 0u;
  return puBuffer != NULL ? &puBuffer[RPMSG_HEADER_SIZE] : NULL;
}

int32_t rpmsg_send_nocopy(RpmsgEndpoint *psEndpoint, uint8_t *puPayload, uint32_t uLength) {
  uint8_t *puBuffer = puPayload - RPMSG_HEADER_SIZE;
  if (psEndpoint->uAddressRemote == RPMSG_ADDR_ANY || uLength > RPMSG_PAYLOAD_SIZE) {
    puTxSpare = puBuffer;
    return OPENAMP_E_PARAMETER;
  }
  vSend(puBuffer, psEndpoint->uAddressLocal, psEndpoint->uAddressRemote, uLength);
  return (int32_t)uLength;
}

void rpmsg_hold_rx_buffer(RpmsgEndpoint *psEndpoint, uint8_t *puPayload) {
  (void)psEndpoint;
  if (puRxCurrent != NULL && puPayload == &puRxCurrent[RPMSG_HEADER_SIZE]) {
    bRxCurrentHeld = true;
  }
}

void rpmsg_release_rx_buffer(RpmsgEndpoint *psEndpoint, uint8_t *puPayload) {
  (void)psEndpoint;
  uint8_t *puBuffer = puPayload - RPMSG_HEADER_SIZE;
  if (puBuffer == puRxCurrent) {
    bRxCurrentHeld = false; /* given back when its receive function returns */
    return;
  }
  RpmsgVirtio_vReturnRx(puBuffer);
}
