/*
 * The USB MIDI function: MIDI 1.0 event packets on cables 0-2 (alternate
 * setting 0) or Universal MIDI Packets (alternate setting 1, offered in the
 * MIDI 2.0 mode only) between the host and the routing hub. UMPs for the
 * host queue in a burst buffer; what the host sends is converted by the USB
 * MIDI task, which holds the host off (no re-arm) while a MIDI sink is full.
 */
#ifndef USBD_MIDI_H
#define USBD_MIDI_H

#include <stdint.h>

#include "config/m4_model.h"
#include "midi/ump.h"
#include "scheduler/scheduler_core.h"

#define USBD_MIDI_OP_MODE_MIDI1 0u /* MIDI 1.0 only */
#define USBD_MIDI_OP_MODE_MIDI2 1u /* MIDI 1.0 and MIDI 2.0 */

#define USBD_MIDI_RESULT_REFUSED 3

#if defined(M4_MODEL_K32)
#define USBD_MIDI_PRIORITY 17u
#else
#define USBD_MIDI_PRIORITY 16u
#endif
#define USBD_MIDI_QUEUE_LENGTH 4u
#define USBD_MIDI_SIGNAL_RECEIVED 3u /* value: the bytes received */

#define USBD_MIDI_TX_CLOSED 0u
#define USBD_MIDI_TX_IDLE 1u
#define USBD_MIDI_TX_BUSY 2u

#define USBD_MIDI_IN_ENDPOINT 0x81u
#define USBD_MIDI_OUT_ENDPOINT 0x01u
#define USBD_MIDI_BULK_SIZE 512u

/* Values above 1 are ignored. */
void USBD_MIDI_vSetOpMode(uint8_t uMode);
uint8_t USBD_MIDI_uGetOpMode(void);
uint8_t USBD_MIDI_GetAltSetting(void);
uint8_t USBD_MIDI_GetTxState(void);

/* Queues one UMP for the host and starts sending when idle: 0 queued; 3
 * when the function is closed, the group has no cable or there is no room;
 * the converter's result when the message has no MIDI 1.0 form. */
int32_t USBD_MIDI_In_Event_Callback(const Ump *psUmp);

/* The USB MIDI task (the attached stage creates it). */
void USBD_MIDI_vTask(SchEvent *psEvent);
void USBD_MIDI_vCreateTask(void);

/* For the class driver (USB interrupt). */
void MIDI_Init_HS(void);
void MIDI_DeInit_HS(void);
/* The host's transfer of uLength bytes arrived: 0, or 3 when the task could
 * not be told. */
uint8_t MIDI_Receive_HS(uint32_t uLength);
/* The last IN transfer ended: sends the next chunk or goes idle. */
void MIDI_TransmitCplt_HS(void);
/* The alternate setting changed: queued data is discarded. */
void MIDI_Flush_HS(void);
void USBD_MIDI_vSetAltSetting(uint8_t uAltSetting);

/* Mode 0, function closed: the state at power-up. */
void USBD_MIDI_vResetState(void);

#endif
