/*
 * MIDI 1.0 to Universal MIDI Packets, for one stream (one USB cable or one
 * DIN port) and one group: system messages become type-1 UMPs, channel
 * messages type 2, system exclusive 7-bit SysEx packets of type 3. SysEx and
 * running status persist across calls; real-time bytes may come between.
 */
#ifndef MIDI1_TO_UMP_H
#define MIDI1_TO_UMP_H

#include <stdint.h>

#include "midi/ump.h"

/* Receives each UMP made; its result is not looked at. */
typedef int32_t (*Midi1ToUmpOutput)(const Ump *psUmp);

typedef struct {
  Midi1ToUmpOutput pfOutput;
  uint32_t uGroup;
  Ump sSysEx;           /* the SysEx packet being filled */
  uint8_t uSysExCount;  /* its data bytes, 0-6 */
  uint32_t uSysExSent;  /* packets of the current message sent so far */
  uint8_t bInSysEx;
  /* Byte stream: the running status, its length (status included), the data
   * bytes received for it. */
  uint8_t uRunningStatus;
  uint8_t uRunningLength;
  uint8_t auData[2];
  uint8_t uDataPosition;
} Midi1ToUmp;

int32_t MIDI1_TO_UMP_eInit(Midi1ToUmp *psConv, uint32_t uGroup);
int32_t MIDI1_TO_UMP_eRegisterCallback(Midi1ToUmp *psConv, Midi1ToUmpOutput pfOutput);

/* One 4-byte USB-MIDI 1.0 event packet: 0, or 1 when it was not used
 * (reserved code index, data outside a SysEx, SysEx end without start). */
int32_t MIDI1_TO_UMP_eConvertMessageUSB(Midi1ToUmp *psConv, const uint8_t *puPacket);
/* One byte of a MIDI 1.0 byte stream: 0, or 1 when it was dropped. */
int32_t MIDI1_TO_UMP_eConvertStream(Midi1ToUmp *psConv, uint8_t uByte);
/* One complete message (status and data bytes, or SysEx bytes): 0, or 1
 * for length 0 and the refusals above. */
int32_t MIDI1_TO_UMP_eConvertMessageRaw(Midi1ToUmp *psConv, const uint8_t *puBytes, uint32_t uLength);

#endif
