/*
 * The host-data channels of the channel set: "rpmsg-vq-odr" carries the Sync
 * pipes' bytes, "rpmsg-sdb-channel" the Async OUT pipe's 16-byte buffer
 * messages. Each is serviced from the idle loop, reception first.
 */
#ifndef INTERCORE_ODR_STREAMS_H
#define INTERCORE_ODR_STREAMS_H

#include "stream/virt_stream.h"

#define ODR_SDB_MESSAGE_SIZE 16u

/* Open the channels (the handshake stage, in this order) with the pipes'
 * callbacks. */
void ODR_Sync_vOpenStream(void);
void ODR_Async_vOpenStream(void);

VirtStreamRecord *ODR_Sync_psGetStream(void);
VirtStreamRecord *ODR_Async_psGetStream(void);

void ODR_vResetStreams(void);

#endif
