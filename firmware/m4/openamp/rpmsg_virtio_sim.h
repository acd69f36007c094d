/*
 * The simulator's side of the rpmsg rings, and Linux on their other end:
 * Linux lends 16 buffers in each direction. It sends by filling one of its
 * buffers (none free while the coprocessor holds or has not yet taken all
 * 16) and reads the coprocessor's messages at once while it is reading, or
 * later, in order, when it resumes. Messages to Linux's name service
 * (address 53) reach the receiver like any other.
 */
#ifndef RPMSG_VIRTIO_SIM_H
#define RPMSG_VIRTIO_SIM_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Every buffer with Linux, Linux reading, no receiver: the state at power-on. */
void SimRpmsg_vReset(void);

typedef void (*SimRpmsgLinuxReceiver)(void *pvContext, uint32_t uSource, uint32_t uDestination,
                                      const uint8_t *puPayload, uint32_t uLength);
/* Where the messages Linux reads go. */
void SimRpmsg_vSetLinuxReceiver(SimRpmsgLinuxReceiver pfReceiver, void *pvContext);
/* The receiver set now, for one that passes the messages on to it. */
void SimRpmsg_vGetLinuxReceiver(SimRpmsgLinuxReceiver *ppfReceiver, void **ppvContext);
/* While Linux does not read, the coprocessor's messages wait in its buffers. */
void SimRpmsg_vSetLinuxReading(bool bReading);

/* Linux sends one message of at most 496 bytes; false when it has no free
 * buffer or the message is too long. */
bool SimRpmsg_bLinuxSend(uint32_t uSource, uint32_t uDestination, const uint8_t *puPayload, uint32_t uLength);
/* Linux writes bytes as rpmsg_write does: one message per 496 bytes or
 * less; the bytes sent (fewer when its buffers ran out). */
uint32_t SimRpmsg_uLinuxWrite(uint32_t uSource, uint32_t uDestination, const uint8_t *puBytes, uint32_t uLength);
/* Linux's buffers that are free for sending. */
uint32_t SimRpmsg_uGetLinuxBuffersFree(void);

#ifdef __cplusplus
}
#endif

#endif
