/*
 * Universal MIDI Packets of the MIDI 1.0 protocol to MIDI 1.0, for one
 * stream: bytes for the DIN output (never with running status) and USB-MIDI
 * 1.0 event packets on one cable. SysEx state persists across calls.
 */
#ifndef UMP_TO_MIDI1_H
#define UMP_TO_MIDI1_H

#include <stdint.h>

#include "midi/ump.h"

#define UMP_TO_MIDI1_CALLBACK_BYTES 0u
#define UMP_TO_MIDI1_CALLBACK_PACKET 1u

/* Results of the conversion. */
#define UMP_TO_MIDI1_NOT_CONVERTED 1
#define UMP_TO_MIDI1_END_WITHOUT_START 2
#define UMP_TO_MIDI1_OUTPUT_REFUSED 3

/* One message's bytes (a whole channel or system message, or up to three
 * SysEx bytes) / one 4-byte event packet; non-zero when not taken. */
typedef int32_t (*UmpToMidi1Bytes)(const uint8_t *puBytes, uint32_t uLength);
typedef int32_t (*UmpToMidi1Packet)(const uint8_t *puPacket);

typedef union {
  UmpToMidi1Bytes pfBytes;
  UmpToMidi1Packet pfPacket;
} UmpToMidi1Callback;

typedef struct {
  UmpToMidi1Bytes pfBytes;
  UmpToMidi1Packet pfPacket;
  uint32_t uCable;
  uint8_t auPacket[4];  /* header and up to three MIDI bytes */
  uint8_t uCount;       /* MIDI bytes in the packet being filled */
  uint8_t bInSysEx;
} UmpToMidi1;

int32_t UMP_TO_MIDI1_eInit(UmpToMidi1 *psConv, uint32_t uCable);
/* 0, or 1 for another callback number. */
int32_t UMP_TO_MIDI1_eRegisterCallback(UmpToMidi1 *psConv, uint32_t uWhich, UmpToMidi1Callback uCallback);
/* 0 when converted or dropped by the rules; 1 when it cannot be converted
 * (MIDI 2.0 and other types), 2 for a SysEx end without a start, 3 when an
 * output refused. */
int32_t UMP_TO_MIDI1_eConvertUMP(UmpToMidi1 *psConv, const Ump *psUmp);

#endif
