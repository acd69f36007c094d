/*
 * The remoteproc resource table that Linux reads from the image: the trace
 * ring "cm4_log" and the rpmsg virtio device (id 7, with the name service)
 * with its two rings of 16 buffers. Linux writes the device's status and
 * negotiated features into the table while it sets the device up.
 */
#ifndef RESOURCE_TABLE_H
#define RESOURCE_TABLE_H

#include <stdint.h>

#define RESOURCE_VRING_BUFFERS 16u
#define RESOURCE_VRING_ALIGN 16u
/* The rings' places in SRAM3, the intercore shared memory (the same address
 * for Linux and the coprocessor). */
#define RESOURCE_VRING0_ADDRESS 0x10040000u
#define RESOURCE_VRING1_ADDRESS 0x10041000u
#define RESOURCE_VDEV_STATUS_DRIVER_OK 4u

typedef struct {
  uint32_t uType;
  uint32_t uDeviceAddress;
  uint32_t uLength;
  uint32_t uReserved;
  char acName[32];
} ResourceTrace;

typedef struct {
  uint32_t uDeviceAddress;
  uint32_t uAlign;
  uint32_t uCount;
  uint32_t uNotifyId;
  uint32_t uReserved;
} ResourceVring;

typedef struct {
  uint32_t uType;
  uint32_t uId;
  uint32_t uNotifyId;
  uint32_t uFeaturesDevice;
  uint32_t uFeaturesNegotiated;
  uint32_t uConfigLength;
  uint8_t uStatus;
  uint8_t uVrings;
  uint8_t auReserved[2];
  ResourceVring asVrings[2];
} ResourceVdev;

typedef struct {
  uint32_t uVersion;
  uint32_t uCount;
  uint32_t auReserved[2];
  uint32_t auOffsets[2];
  ResourceTrace sTrace;
  ResourceVdev sVdev;
} ResourceTable;

/* Linux writes into it: read it through volatile accesses. */
extern volatile ResourceTable sResourceTable;

#endif
