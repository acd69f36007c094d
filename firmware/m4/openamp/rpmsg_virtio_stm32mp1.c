/*
 * The chip's side of the rpmsg rings (contract in rpmsg_virtio.h): the two
 * split virtqueues of the resource table's rpmsg device in shared memory,
 * served as the device side. Linux offers buffers on each ring's available
 * list; the coprocessor returns them on its used list and notifies Linux on
 * IPCC channel 1, which also carries Linux's notifications. Buffer addresses
 * in the descriptors are the same for both processors.
 */
#include <stddef.h>

#include "openamp/openamp.h"
#include "openamp/rpmsg_virtio.h"
#include "port/port.h"
#include "port/stm32mp1/resource_table.h"

#define RPMSG_VIRTIO_IPCC_CHANNEL 1u

typedef struct {
  uint64_t uAddress;
  uint32_t uLength;
  uint16_t uFlags;
  uint16_t uNext;
} VringDescriptor;

typedef struct {
  uint16_t uFlags;
  uint16_t uIndex;
  uint16_t auRing[RPMSG_VIRTIO_BUFFERS];
} VringAvailable;

typedef struct {
  uint32_t uId;
  uint32_t uLength;
} VringUsedElement;

typedef struct {
  uint16_t uFlags;
  uint16_t uIndex;
  VringUsedElement asRing[RPMSG_VIRTIO_BUFFERS];
} VringUsed;

typedef struct {
  volatile VringDescriptor *psDescriptors;
  volatile VringAvailable *psAvailable;
  volatile VringUsed *psUsed;
  uint16_t uAvailableSeen; /* entries of the available list taken so far */
} Vring;

static Vring asVrings[2]; /* 0: to Linux, 1: from Linux */

static void vMemoryBarrier(void) { __asm volatile("dmb" ::: "memory"); }

static void vLayOut(Vring *psVring, uint32_t uAddress) {
  uint32_t uAvailable = uAddress + RPMSG_VIRTIO_BUFFERS * (uint32_t)sizeof(VringDescriptor);
  uint32_t uUsed = uAvailable + (uint32_t)sizeof(VringAvailable) + 2u; /* + the used-event word */
  uUsed = (uUsed + RESOURCE_VRING_ALIGN - 1u) & ~(RESOURCE_VRING_ALIGN - 1u);
  psVring->psDescriptors = (volatile VringDescriptor *)uAddress;
  psVring->psAvailable = (volatile VringAvailable *)uAvailable;
  psVring->psUsed = (volatile VringUsed *)uUsed;
  psVring->uAvailableSeen = 0;
}

static void vKickReceived(void) {} /* the rings are polled from the idle loop */

int32_t RpmsgVirtio_iInit(void) {
  if ((sResourceTable.sVdev.uStatus & RESOURCE_VDEV_STATUS_DRIVER_OK) == 0u) {
    return -1;
  }
  vLayOut(&asVrings[0], sResourceTable.sVdev.asVrings[0].uDeviceAddress);
  vLayOut(&asVrings[1], sResourceTable.sVdev.asVrings[1].uDeviceAddress);
  Port_vIpccTakeOver(RPMSG_VIRTIO_IPCC_CHANNEL, vKickReceived);
  return 0;
}

/* The next descriptor Linux made available, or RPMSG_VIRTIO_BUFFERS. */
static uint32_t uTakeAvailable(Vring *psVring) {
  if (psVring->psAvailable->uIndex == psVring->uAvailableSeen) {
    return RPMSG_VIRTIO_BUFFERS;
  }
  vMemoryBarrier();
  uint32_t uId = psVring->psAvailable->auRing[psVring->uAvailableSeen % RPMSG_VIRTIO_BUFFERS];
  psVring->uAvailableSeen++;
  return uId < RPMSG_VIRTIO_BUFFERS ? uId : RPMSG_VIRTIO_BUFFERS;
}

static void vPutUsed(Vring *psVring, const uint8_t *puBuffer, uint32_t uLength) {
  for (uint32_t uId = 0; uId < RPMSG_VIRTIO_BUFFERS; uId++) {
    if ((uintptr_t)psVring->psDescriptors[uId].uAddress == (uintptr_t)puBuffer) {
      volatile VringUsed *psUsed = psVring->psUsed;
      psUsed->asRing[psUsed->uIndex % RPMSG_VIRTIO_BUFFERS].uId = uId;
      psUsed->asRing[psUsed->uIndex % RPMSG_VIRTIO_BUFFERS].uLength = uLength;
      vMemoryBarrier();
      psUsed->uIndex++;
      vMemoryBarrier();
      Port_vIpccNotify(RPMSG_VIRTIO_IPCC_CHANNEL);
      return;
    }
  }
}

uint8_t *RpmsgVirtio_puTakeRx(uint32_t *puLength) {
  uint32_t uId = uTakeAvailable(&asVrings[1]);
  if (uId == RPMSG_VIRTIO_BUFFERS) {
    return NULL;
  }
  volatile VringDescriptor *psDescriptor = &asVrings[1].psDescriptors[uId];
  *puLength = psDescriptor->uLength < RPMSG_BUFFER_SIZE ? psDescriptor->uLength : RPMSG_BUFFER_SIZE;
  return (uint8_t *)(uintptr_t)psDescriptor->uAddress;
}

void RpmsgVirtio_vReturnRx(uint8_t *puBuffer) { vPutUsed(&asVrings[1], puBuffer, RPMSG_BUFFER_SIZE); }

uint8_t *RpmsgVirtio_puTakeTx(void) {
  uint32_t uId = uTakeAvailable(&asVrings[0]);
  return uId == RPMSG_VIRTIO_BUFFERS ? NULL : (uint8_t *)(uintptr_t)asVrings[0].psDescriptors[uId].uAddress;
}

void RpmsgVirtio_vSendTx(uint8_t *puBuffer, uint32_t uLength) { vPutUsed(&asVrings[0], puBuffer, uLength); }
