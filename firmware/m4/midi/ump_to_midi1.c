/*
 * Converts each UMP to MIDI 1.0 and offers the result to up to two outputs, a byte stream and USB
 * event packets. Channel and system messages are sent at once. SysEx data is regrouped from up to
 * six bytes per UMP into packets of three, so one or two bytes may wait in the converter for the
 * next UMP. Nothing is kept for a retry when an output refuses.
 */
#include "midi/ump_to_midi1.h"

#include <stddef.h>

#include "midi/midi1.h"

#define SYSEX_STATUS_COMPLETE 0u
#define SYSEX_STATUS_START 1u
#define SYSEX_STATUS_CONTINUE 2u
#define SYSEX_STATUS_END 3u
#define SYSEX_BYTES_MAX 6u
#define PACKET_BYTES_MAX 3u

/* Clears both callbacks, so it must run before they are registered. */
int32_t UMP_TO_MIDI1_eInit(UmpToMidi1 *psConv, uint32_t uCable) {
  *psConv = (UmpToMidi1){0};
  psConv->uCable = uCable & 0xFu;
  return 0;
}

/* The caller must fill the union member that uWhich names. Both outputs can be registered side by
   side. */
int32_t UMP_TO_MIDI1_eRegisterCallback(UmpToMidi1 *psConv, uint32_t uWhich, UmpToMidi1Callback uCallback) {
  switch (uWhich) {
    case UMP_TO_MIDI1_CALLBACK_BYTES:
      psConv->pfBytes = uCallback.pfBytes;
      return 0;
    case UMP_TO_MIDI1_CALLBACK_PACKET:
      psConv->pfPacket = uCallback.pfPacket;
      return 0;
    default:
      return 1;
  }
}

/* The MIDI bytes to the byte stream, then the packet; 3 when either refused. */
static int32_t eSend(UmpToMidi1 *psConv, uint32_t uCIN, const uint8_t *puBytes, uint32_t uLength) {
  /* Cable 1 with a note-on (code index 9) gives header 19. Unused bytes stay zero; uLength must
     not exceed 3. */
  uint8_t auPacket[4] = {(uint8_t)((psConv->uCable << 4) | uCIN), 0, 0, 0};
  for (uint32_t i = 0; i < uLength; i++) {
    auPacket[1u + i] = puBytes[i];
  }
  int32_t eResult = 0;
  if (psConv->pfBytes != NULL && psConv->pfBytes(puBytes, uLength) != 0) {
    eResult = UMP_TO_MIDI1_OUTPUT_REFUSED;
  }
  /* The packet is offered even when the byte output has refused, so one blocked output does not
     starve the other. */
  if (psConv->pfPacket != NULL && psConv->pfPacket(auPacket) != 0) {
    eResult = UMP_TO_MIDI1_OUTPUT_REFUSED;
  }
  return eResult;
}

static int32_t eConvertStatusMessage(UmpToMidi1 *psConv, uint32_t uWord0) {
  uint8_t auBytes[3] = {(uint8_t)(uWord0 >> 16), (uint8_t)(uWord0 >> 8), (uint8_t)uWord0};
  uint32_t uCIN = MIDI1_uGetCINOfStatus(auBytes[0]);
  /* A status message ends an open SysEx, so its remaining packets are then refused. */
  psConv->bInSysEx = 0;
  /* The code index sets the length: a C0 message sends two bytes and leaves the third out. */
  return eSend(psConv, uCIN, auBytes, MIDI1_uGetBytesOfCIN(uCIN));
}

static int32_t eConvertChannelVoice(UmpToMidi1 *psConv, uint32_t uWord0) {
  uint8_t uStatus = (uint8_t)(uWord0 >> 16);
  if (uStatus < MIDI1_STATUS_FIRST || MIDI1_uGetBytesOfCIN(MIDI1_uGetCINOfStatus(uStatus)) == 0u) {
    return UMP_TO_MIDI1_NOT_CONVERTED;
  }
  return eConvertStatusMessage(psConv, uWord0);
}

static int32_t eConvertSystem(UmpToMidi1 *psConv, uint32_t uWord0) {
  uint8_t uStatus = (uint8_t)(uWord0 >> 16);
  /* SysEx travels only in type-3 packets, so its framing bytes are not accepted here. */
  if (uStatus == MIDI1_SYSEX_START || uStatus == MIDI1_SYSEX_END) {
    return UMP_TO_MIDI1_NOT_CONVERTED;
  }
  if (uStatus >= MIDI1_REAL_TIME_FIRST) {
    return eSend(psConv, MIDI1_uGetCINOfStatus(uStatus), &uStatus, 1); /* SysEx state untouched */
  }
  if (uStatus < MIDI1_STATUS_FIRST || MIDI1_uGetCINOfStatus(uStatus) == 0u) {
    return 0; /* ignored */
  }
  return eConvertStatusMessage(psConv, uWord0);
}

/* ---- SysEx: packets of three bytes, the last one carrying the end byte ---- */

static void vSysExBegin(UmpToMidi1 *psConv) {
  /* Entry 0 is the header's place; eSend builds its own header. Bytes left from an unfinished
     message are overwritten. */
  psConv->auPacket[1] = MIDI1_SYSEX_START;
  psConv->uCount = 1;
  psConv->bInSysEx = 1;
}

/* Between calls uCount is 0 to 2, so there is always room for one more byte, including the end
   byte. */
static int32_t eSysExAddByte(UmpToMidi1 *psConv, uint8_t uByte) {
  psConv->auPacket[1u + psConv->uCount++] = uByte;
  if (psConv->uCount < PACKET_BYTES_MAX) {
    return 0;
  }
  /* Reset before sending, so a refused packet is dropped and the next byte starts a new one. */
  psConv->uCount = 0;
  return eSend(psConv, MIDI1_CIN_SYSEX_CONTINUES, &psConv->auPacket[1], PACKET_BYTES_MAX);
}

static uint8_t uSysExByte(const Ump *psUmp, uint32_t uIndex) {
  /* Data starts after two header bytes: byte 1 is the lowest byte of word 0, byte 2 the highest of
     word 1. */
  uint32_t uWord = (uIndex + 2u) / 4u;
  uint32_t uShift = 24u - 8u * ((uIndex + 2u) % 4u);
  return (uint8_t)(psUmp->auWords[uWord] >> uShift);
}

static int32_t eSysExAppend(UmpToMidi1 *psConv, const Ump *psUmp) {
  uint32_t uCount = (psUmp->auWords[0] >> 16) & 0xFu;
  if (uCount == 0u || uCount > SYSEX_BYTES_MAX) {
    return UMP_TO_MIDI1_NOT_CONVERTED;
  }
  int32_t eResult = 0;
  for (uint32_t i = 0; i < uCount; i++) {
    /* Goes on after a refusal, so the remaining bytes are still offered. */
    if (eSysExAddByte(psConv, uSysExByte(psUmp, i)) != 0) {
      eResult = UMP_TO_MIDI1_OUTPUT_REFUSED;
    }
  }
  return eResult;
}

static int32_t eSysExFinish(UmpToMidi1 *psConv) {
  psConv->auPacket[1u + psConv->uCount++] = MIDI1_SYSEX_END;
  uint32_t uLength = psConv->uCount;
  psConv->uCount = 0;
  psConv->bInSysEx = 0;
  /* One, two or three bytes give code index 5, 6 or 7. For F0 7E 7F F7 the first three bytes have
     already gone out, so F7 travels alone with index 5. */
  return eSend(psConv, MIDI1_CIN_SYSEX_ENDS_1 + uLength - 1u, &psConv->auPacket[1], uLength);
}

/* A refusal of the output wins over the append's own result. */
static int32_t eWorst(int32_t eFirst, int32_t eSecond) { return eFirst > eSecond ? eFirst : eSecond; }

static int32_t eConvertSysEx(UmpToMidi1 *psConv, const Ump *psUmp) {
  switch ((psUmp->auWords[0] >> 20) & 0xFu) {
    case SYSEX_STATUS_START:
      vSysExBegin(psConv);
      return eSysExAppend(psConv, psUmp);
    case SYSEX_STATUS_COMPLETE: {
      vSysExBegin(psConv);
      /* Kept as its own statement: C does not fix the order in which arguments are evaluated, and
         the data must go out before the end byte. */
      int32_t eResult = eSysExAppend(psConv, psUmp);
      return eWorst(eResult, eSysExFinish(psConv));
    }
    case SYSEX_STATUS_CONTINUE:
      return psConv->bInSysEx != 0u ? eSysExAppend(psConv, psUmp) : UMP_TO_MIDI1_NOT_CONVERTED;
    case SYSEX_STATUS_END: {
      if (psConv->bInSysEx == 0u) {
        return UMP_TO_MIDI1_END_WITHOUT_START;
      }
      int32_t eResult = eSysExAppend(psConv, psUmp);
      /* The end byte is sent even if the append failed, which closes the message at the receiver. */
      return eWorst(eResult, eSysExFinish(psConv));
    }
    default:
      return UMP_TO_MIDI1_NOT_CONVERTED;
  }
}

/* Channel and system messages lie wholly in word 0; only SysEx needs the whole packet. */
int32_t UMP_TO_MIDI1_eConvertUMP(UmpToMidi1 *psConv, const Ump *psUmp) {
  uint32_t uWord0 = psUmp->auWords[0];
  switch (UMP_uGetMessageType(uWord0)) {
    case UMP_TYPE_MIDI1_CHANNEL_VOICE:
      return eConvertChannelVoice(psConv, uWord0);
    case UMP_TYPE_SYSTEM:
      return eConvertSystem(psConv, uWord0);
    case UMP_TYPE_SYSEX7:
      return eConvertSysEx(psConv, psUmp);
    default:
      return UMP_TO_MIDI1_NOT_CONVERTED;
  }
}
