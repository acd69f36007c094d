/*
 * The host-data channels of the channel set: "rpmsg-vq-odr" (the Sync pipes)
 * and "rpmsg-sdb-channel" (the Async OUT pipe's buffer messages). Their
 * pipes, which register the callbacks and service the streams, come with the
 * host-data module; until then Linux's messages on them go back unread.
 */
#ifndef INTERCORE_ODR_STREAMS_H
#define INTERCORE_ODR_STREAMS_H


/* Open the channels (the handshake stage, in this order). */
void ODR_Sync_vOpenStream(void);
void ODR_Async_vOpenStream(void);

void ODR_vResetStreams(void);

#endif
