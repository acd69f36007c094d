/*
 * The Sync pipes' ends: the "rpmsg-vq-odr" stream's callbacks (idle loop),
 * the host-data class's completions (USB interrupt) and the two pieces in
 * flight, Linux's bytes being sent to the computer and the computer's last
 * packet. The callbacks only keep pieces and post events to the pipes.
 */
#ifndef INTERCORE_ODR_SYNC_CALLBACKS_H
#define INTERCORE_ODR_SYNC_CALLBACKS_H

#include <stdbool.h>
#include <stdint.h>

#include "stream/virt_stream.h"

void ODR_Sync_vStreamOpenCallback(void);
void ODR_SyncIn_vRemoteRxCallback(uint8_t *puData, uint32_t uLength);
void ODR_SyncOut_vStreamCriticalCallback(uint32_t uQueued);
void ODR_SyncOut_vStreamLowCallback(uint32_t uQueued);

/* From the host-data class; 0. */
int32_t ODR_SyncOut_iUSBRxCallback(uint8_t *puData, uint32_t uLength);
int32_t ODR_SyncIn_iUSBTxCompleteCallback(const uint8_t *puData, uint32_t uLength);

/* Linux has opened "rpmsg-vq-odr". */
bool ODR_Sync_bLinuxOpen(void);
/* The piece from Linux being sent (puData NULL when none), and the last
 * packet from the computer. */
VirtStreamPiece *ODR_SyncIn_psGetPiece(void);
VirtStreamPiece *ODR_SyncOut_psGetPacket(void);

void ODR_Sync_vResetState(void);

#endif
