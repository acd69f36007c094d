/* The simulator's side of the rpmsg rings (contract in rpmsg_virtio.h). */
#include "openamp/rpmsg_virtio_sim.h"

#include <stddef.h>
#include <string.h>

#include "openamp/openamp.h"
#include "openamp/rpmsg_virtio.h"
#include "system/byte_order.h"

/* The first value must stay zero, because SimRpmsg_vReset clears the rings with memset and so
   hands every buffer to Linux. In ring 1 a buffer goes from Linux to queued to taken and back; in
   ring 0 it is taken first and queued afterwards. */
typedef enum {
  SIM_BUFFER_WITH_LINUX, /* free for Linux to send in (ring 1) or lent to the coprocessor (ring 0) */
  SIM_BUFFER_QUEUED,     /* filled, waiting for the other side to take it */
  SIM_BUFFER_TAKEN,      /* with the coprocessor */
} SimBufferState;

typedef struct {
  uint8_t auBytes[RPMSG_BUFFER_SIZE];
  /* Counts from the start of auBytes, header included. */
  uint32_t uLength;
  SimBufferState eState;
} SimBuffer;

/* One direction: its buffers and the order in which filled ones wait. */
typedef struct {
  SimBuffer asBuffers[RPMSG_VIRTIO_BUFFERS];
  /* Circular list of buffer indices. A buffer is queued only from another state, so it is in here
     at most once and the list cannot overflow. */
  uint32_t auQueue[RPMSG_VIRTIO_BUFFERS];
  uint32_t uQueueRead;
  uint32_t uQueueCount;
} SimRing;

static SimRing sRingToLinux;   /* ring 0 */
static SimRing sRingFromLinux; /* ring 1 */
static bool bLinuxReading;
static SimRpmsgLinuxReceiver pfLinuxReceiver;
static void *pvLinuxReceiverContext;

void SimRpmsg_vReset(void) {
  memset(&sRingToLinux, 0, sizeof sRingToLinux);
  memset(&sRingFromLinux, 0, sizeof sRingFromLinux);
  bLinuxReading = true;
  pfLinuxReceiver = NULL;
  pvLinuxReceiverContext = NULL;
}

/* The tail slot follows from head and count: with 16 buffers, read position 14 and count 3, the
   index goes to slot 17 % 16 = 1. */
static void vQueue(SimRing *psRing, uint32_t uIndex) {
  psRing->asBuffers[uIndex].eState = SIM_BUFFER_QUEUED;
  psRing->auQueue[(psRing->uQueueRead + psRing->uQueueCount) % RPMSG_VIRTIO_BUFFERS] = uIndex;
  psRing->uQueueCount++;
}

/* Leaves the buffer marked as queued; the caller must set its next state. */
static SimBuffer *psDequeue(SimRing *psRing) {
  if (psRing->uQueueCount == 0u) {
    return NULL;
  }
  SimBuffer *psBuffer = &psRing->asBuffers[psRing->auQueue[psRing->uQueueRead]];
  psRing->uQueueRead = (psRing->uQueueRead + 1u) % RPMSG_VIRTIO_BUFFERS;
  psRing->uQueueCount--;
  return psBuffer;
}

static SimBuffer *psFindBuffer(SimRing *psRing, const uint8_t *puBytes) {
  for (uint32_t i = 0; i < RPMSG_VIRTIO_BUFFERS; i++) {
    if (psRing->asBuffers[i].auBytes == puBytes) {
      return &psRing->asBuffers[i];
    }
  }
  return NULL;
}

/* bLinuxReading is tested again before each message, so a receiver that stops the reading keeps
   the rest queued. Without a receiver, messages are still taken off the queue and dropped. */
static void vLinuxRead(void) {
  SimBuffer *psBuffer;
  while (bLinuxReading && (psBuffer = psDequeue(&sRingToLinux)) != NULL) {
    psBuffer->eState = SIM_BUFFER_WITH_LINUX;
    const uint8_t *puHeader = psBuffer->auBytes;
    uint32_t uLength = ByteOrder_uGetU16(&puHeader[12]);
    if (pfLinuxReceiver != NULL && uLength <= psBuffer->uLength - RPMSG_HEADER_SIZE) {
      pfLinuxReceiver(pvLinuxReceiverContext, ByteOrder_uGetU32(&puHeader[0]), ByteOrder_uGetU32(&puHeader[4]),
                      &puHeader[RPMSG_HEADER_SIZE], uLength);
    }
  }
}

void SimRpmsg_vSetLinuxReceiver(SimRpmsgLinuxReceiver pfReceiver, void *pvContext) {
  pfLinuxReceiver = pfReceiver;
  pvLinuxReceiverContext = pvContext;
}

void SimRpmsg_vGetLinuxReceiver(SimRpmsgLinuxReceiver *ppfReceiver, void **ppvContext) {
  *ppfReceiver = pfLinuxReceiver;
  *ppvContext = pvLinuxReceiverContext;
}

/* With false the loop in vLinuxRead ends at once; with true the backlog is delivered before this
   returns. */
void SimRpmsg_vSetLinuxReading(bool bReading) {
  bLinuxReading = bReading;
  vLinuxRead();
}

bool SimRpmsg_bLinuxSend(uint32_t uSource, uint32_t uDestination, const uint8_t *puPayload, uint32_t uLength) {
  if (uLength > RPMSG_PAYLOAD_SIZE) {
    return false;
  }
  /* The lowest free index is used, so indices say nothing about age; the queue alone keeps the
     sending order. */
  for (uint32_t i = 0; i < RPMSG_VIRTIO_BUFFERS; i++) {
    SimBuffer *psBuffer = &sRingFromLinux.asBuffers[i];
    if (psBuffer->eState == SIM_BUFFER_WITH_LINUX) {
      /* Header bytes not written below would otherwise keep values from the buffer's previous
         message. */
      memset(psBuffer->auBytes, 0, RPMSG_HEADER_SIZE);
      ByteOrder_vPutU32(&psBuffer->auBytes[0], uSource);
      ByteOrder_vPutU32(&psBuffer->auBytes[4], uDestination);
      ByteOrder_vPutU16(&psBuffer->auBytes[12], (uint16_t)uLength);
      /* An empty message may come with a null payload, which memcpy must not be given even for
         zero bytes. */
      if (uLength != 0u) {
        memcpy(&psBuffer->auBytes[RPMSG_HEADER_SIZE], puPayload, uLength);
      }
      psBuffer->uLength = RPMSG_HEADER_SIZE + uLength;
      vQueue(&sRingFromLinux, i);
      return true;
    }
  }
  return false;
}

/* With 496-byte payloads, 1000 bytes go out as 496, 496 and 8. If only two buffers are free the
   result is 992, and the pieces already queued stay queued. */
uint32_t SimRpmsg_uLinuxWrite(uint32_t uSource, uint32_t uDestination, const uint8_t *puBytes, uint32_t uLength) {
  uint32_t uSent = 0;
  while (uSent < uLength) {
    uint32_t uPiece = uLength - uSent < RPMSG_PAYLOAD_SIZE ? uLength - uSent : RPMSG_PAYLOAD_SIZE;
    if (!SimRpmsg_bLinuxSend(uSource, uDestination, &puBytes[uSent], uPiece)) {
      break;
    }
    uSent += uPiece;
  }
  return uSent;
}

uint32_t SimRpmsg_uGetLinuxBuffersFree(void) {
  uint32_t uFree = 0;
  for (uint32_t i = 0; i < RPMSG_VIRTIO_BUFFERS; i++) {
    uFree += sRingFromLinux.asBuffers[i].eState == SIM_BUFFER_WITH_LINUX ? 1u : 0u;
  }
  return uFree;
}

int32_t RpmsgVirtio_iInit(void) { return 0; }

/* The buffer stays with the coprocessor until RpmsgVirtio_vReturnRx. When NULL is returned,
   *puLength is not written. */
uint8_t *RpmsgVirtio_puTakeRx(uint32_t *puLength) {
  SimBuffer *psBuffer = psDequeue(&sRingFromLinux);
  if (psBuffer == NULL) {
    return NULL;
  }
  psBuffer->eState = SIM_BUFFER_TAKEN;
  *puLength = psBuffer->uLength;
  return psBuffer->auBytes;
}

void RpmsgVirtio_vReturnRx(uint8_t *puBuffer) {
  SimBuffer *psBuffer = psFindBuffer(&sRingFromLinux, puBuffer);
  /* An unknown pointer or a second return of the same buffer changes nothing. */
  if (psBuffer != NULL && psBuffer->eState == SIM_BUFFER_TAKEN) {
    psBuffer->eState = SIM_BUFFER_WITH_LINUX;
  }
}

/* Returns NULL once all buffers are taken or queued, as happens when Linux stops reading for long
   enough. */
uint8_t *RpmsgVirtio_puTakeTx(void) {
  for (uint32_t i = 0; i < RPMSG_VIRTIO_BUFFERS; i++) {
    SimBuffer *psBuffer = &sRingToLinux.asBuffers[i];
    if (psBuffer->eState == SIM_BUFFER_WITH_LINUX) {
      psBuffer->eState = SIM_BUFFER_TAKEN;
      return psBuffer->auBytes;
    }
  }
  return NULL;
}

void RpmsgVirtio_vSendTx(uint8_t *puBuffer, uint32_t uLength) {
  SimBuffer *psBuffer = psFindBuffer(&sRingToLinux, puBuffer);
  /* Only a buffer obtained from RpmsgVirtio_puTakeTx and not yet sent passes, which keeps an index
     from being queued twice. */
  if (psBuffer == NULL || psBuffer->eState != SIM_BUFFER_TAKEN) {
    return;
  }
  psBuffer->uLength = uLength;
  vQueue(&sRingToLinux, (uint32_t)(psBuffer - sRingToLinux.asBuffers));
  /* While Linux is reading, the receiver runs inside this call, before the sender gets control
     back. */
  vLinuxRead();
}
