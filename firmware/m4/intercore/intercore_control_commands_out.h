/*
 * The frames the coprocessor sends on the control channel, and the channel's
 * stream. Each sender builds its frame in a frame buffer and writes it to
 * the stream at once: 0, or 1 after "<name>: send failed." when the stream
 * took fewer bytes than the frame (those bytes stay queued). Senders run in
 * tasks and in the USB interrupt; the interrupt builds in a buffer of its
 * own, so that it never writes into a frame a task is building.
 */
#ifndef INTERCORE_CONTROL_COMMANDS_OUT_H
#define INTERCORE_CONTROL_COMMANDS_OUT_H

#include <stdint.h>

#include "intercore/intercore_stream.h"
#include "stream/virt_stream.h"

#define INTERCORE_CONTROL_HEADER_SIZE 8u
#define INTERCORE_CONTROL_FRAME_MAX 1024u

typedef enum {
  INTERCORE_CONTROL_OUT_HOST_CONNECTION = 0,
  INTERCORE_CONTROL_OUT_SELF_TEST_REPLY = 2,
  INTERCORE_CONTROL_OUT_STORE_PERSISTENT_DATA = 3,
  INTERCORE_CONTROL_OUT_REBOOT_FOR_DFU = 4,
  INTERCORE_CONTROL_OUT_STORE_PEDAL_CALIBRATION = 100,
} IntercoreControlCommandOutId;

VirtStreamRecord *Intercore_Control_psGetStream(void);
/* Opens the stream "rpmsg-vq-ctrl" (the control task's init). */
void Intercore_Control_vOpenStream(const IntercoreStreamCallbacks *psCallbacks, SchIdleCallback pfService);
/* No stream: its state at reset (nothing can be sent). */
void Intercore_Control_vResetStream(void);

/* Command 0: 1 the USB host configured the device, 0 it went away. */
int32_t Intercore_Control_eNotifyHostConnection(uint8_t uConnected);
/* Command 2: the stage of a self-test request, with the time now. */
int32_t Intercore_Control_eSelfTestReply(uint32_t uStage);
/* Command 3: bytes of the persistent image for Linux to store (clipped to
 * the image; 1 without sending for an offset outside it). */
int32_t Intercore_Control_eStorePersistentDataRange(uint32_t uOffset, uint32_t uLength);
/* Command 4: reboot into DFU mode. */
int32_t Intercore_Control_eRequestRebootForDFU(void);
/* Command 100: a pedal input's calibration, for Linux to store. */
int32_t Intercore_Control_eStorePedalCalibration(uint16_t uInput, uint16_t uMinimum, uint16_t uMaximum);
/* A whole frame from elsewhere (the computer), unchanged: its length from
 * its first word; 2 after "Frame length too big." above 1024. */
int32_t Intercore_Control_eSendFrame(const uint8_t *puFrame);

#endif
