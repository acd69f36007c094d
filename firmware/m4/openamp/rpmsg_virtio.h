/*
 * The shared-memory side of the rpmsg link: the two rings of the rpmsg
 * virtio device, whose buffers Linux (the virtio driver) lends. Ring 0
 * carries the coprocessor's messages to Linux, ring 1 Linux's messages to
 * the coprocessor. A buffer is RPMSG_BUFFER_SIZE bytes, its rpmsg header
 * included; lengths below count the header too.
 *
 * Two sides implement this contract: rpmsg_virtio_stm32mp1.c (the rings in
 * the chip's shared memory, notifications over the mailbox) and
 * rpmsg_virtio_sim.c (the host simulator, which also plays Linux). Only the
 * rpmsg core (openamp.c) calls it, in thread mode.
 */
#ifndef RPMSG_VIRTIO_H
#define RPMSG_VIRTIO_H

#include <stdint.h>

#define RPMSG_VIRTIO_BUFFERS 16u

/* Waits for nothing: 0 when Linux has set the device up, else below 0. */
int32_t RpmsgVirtio_iInit(void);

/* The oldest message Linux has sent and the coprocessor has not taken yet,
 * with its length; NULL when none. */
uint8_t *RpmsgVirtio_puTakeRx(uint32_t *puLength);
/* Gives a taken message's buffer back to Linux; any order. */
void RpmsgVirtio_vReturnRx(uint8_t *puBuffer);

/* An empty buffer Linux lends for a message to it; NULL when none. */
uint8_t *RpmsgVirtio_puTakeTx(void);
/* Hands a filled buffer to Linux. */
void RpmsgVirtio_vSendTx(uint8_t *puBuffer, uint32_t uLength);

#endif
