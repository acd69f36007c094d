/*
 * Turns MIDI 1.0 input into UMPs and hands each one to the registered callback. USB packets are
 * reduced to their MIDI bytes and take the raw message path; the byte stream first collects whole
 * messages, then joins the same path or the SysEx helpers. SysEx bytes gather in one packet inside
 * the converter, which is sent when it overflows or the message ends. Initialise before
 * registering the callback, because initialising clears it.
 */
#include "midi/midi1_to_ump.h"

#include <stddef.h>

#include "midi/midi1.h"

#define SYSEX_BYTES_PER_UMP 6u
#define SYSEX_STATUS_COMPLETE 0u
#define SYSEX_STATUS_START 1u
#define SYSEX_STATUS_CONTINUE 2u
#define SYSEX_STATUS_END 3u

static void vEmit(Midi1ToUmp *psConv, const Ump *psUmp) {
  if (psConv->pfOutput != NULL) {
    (void)psConv->pfOutput(psUmp);
  }
}

/* The data words must be zero, since later bytes are ORed in. */
static void vSysExEmpty(Midi1ToUmp *psConv) {
  psConv->sSysEx = (Ump){{(UMP_TYPE_SYSEX7 << 28) | (psConv->uGroup << 24), 0, 0, 0}};
  psConv->uSysExCount = 0;
}

/* Status goes to bits 20-23 and the byte count to bits 16-19. A complete message of 3 bytes in
   group 0 starts with 3003 in the upper half of word 0. */
static void vSysExSend(Midi1ToUmp *psConv, uint32_t uStatus) {
  psConv->sSysEx.auWords[0] |= (uStatus << 20) | ((uint32_t)psConv->uSysExCount << 16);
  vEmit(psConv, &psConv->sSysEx);
  psConv->uSysExSent++;
  vSysExEmpty(psConv);
}

/* A new start while a message is open drops the bytes not yet sent. */
static void vSysExStart(Midi1ToUmp *psConv) {
  psConv->bInSysEx = 1;
  psConv->uSysExSent = 0;
  vSysExEmpty(psConv);
}

static void vSysExFinish(Midi1ToUmp *psConv) {
  /* If nothing has been sent yet, the whole message fits one packet. */
  vSysExSend(psConv, psConv->uSysExSent == 0u ? SYSEX_STATUS_COMPLETE : SYSEX_STATUS_END);
  psConv->bInSysEx = 0;
}

/* A full packet is sent only when the next byte arrives, so that the last
 * packet of a message is always the one the end byte finishes. */
static void vSysExAppendByte(Midi1ToUmp *psConv, uint8_t uByte) {
  if (psConv->uSysExCount == SYSEX_BYTES_PER_UMP) {
    vSysExSend(psConv, psConv->uSysExSent == 0u ? SYSEX_STATUS_START : SYSEX_STATUS_CONTINUE);
  }
  /* Data follows the two header bytes, hence the + 2: byte 0 lands in word 0 at shift 8, byte 2 in
     word 1 at shift 24, byte 5 in word 1 at shift 0. */
  uint32_t uIndex = psConv->uSysExCount++;
  uint32_t uWord = (uIndex + 2u) / 4u;
  uint32_t uShift = 24u - 8u * ((uIndex + 2u) % 4u);
  psConv->sSysEx.auWords[uWord] |= (uint32_t)uByte << uShift;
}

/* Appends bytes until an end byte, which finishes the message. */
static void vSysExAppend(Midi1ToUmp *psConv, const uint8_t *puBytes, uint32_t uLength) {
  for (uint32_t i = 0; i < uLength; i++) {
    /* Bytes behind the end byte are ignored; without one, the SysEx stays open for the next call. */
    if (puBytes[i] == MIDI1_SYSEX_END) {
      vSysExFinish(psConv);
      return;
    }
    vSysExAppendByte(psConv, puBytes[i]);
  }
}

/* A status message of up to three bytes as one type-1 or type-2 UMP. */
static void vEmitMessage(Midi1ToUmp *psConv, const uint8_t *puBytes, uint32_t uLength) {
  uint32_t uType = puBytes[0] >= MIDI1_SYSTEM_FIRST ? UMP_TYPE_SYSTEM : UMP_TYPE_MIDI1_CHANNEL_VOICE;
  /* Example: 90 3C 64 in group 1 becomes 21903C64. */
  uint32_t uWord = (uType << 28) | (psConv->uGroup << 24) | ((uint32_t)puBytes[0] << 16);
  for (uint32_t i = 1; i < uLength && i < 3u; i++) {
    uWord |= (uint32_t)puBytes[i] << (16u - 8u * i);
  }
  Ump sUmp = {{uWord, 0, 0, 0}};
  vEmit(psConv, &sUmp);
}

int32_t MIDI1_TO_UMP_eInit(Midi1ToUmp *psConv, uint32_t uGroup) {
  *psConv = (Midi1ToUmp){0};
  psConv->uGroup = uGroup & 0xFu;
  vSysExEmpty(psConv);
  return 0;
}

int32_t MIDI1_TO_UMP_eRegisterCallback(Midi1ToUmp *psConv, Midi1ToUmpOutput pfOutput) {
  psConv->pfOutput = pfOutput;
  return 0;
}

int32_t MIDI1_TO_UMP_eConvertMessageRaw(Midi1ToUmp *psConv, const uint8_t *puBytes, uint32_t uLength) {
  if (uLength == 0u) {
    return 1;
  }
  uint8_t uFirst = puBytes[0];
  /* Tested first so that a real-time byte can fall inside a SysEx without ending it. */
  if (uFirst >= MIDI1_REAL_TIME_FIRST) {
    vEmitMessage(psConv, puBytes, uLength); /* SysEx state untouched */
    return 0;
  }
  if (uFirst < MIDI1_STATUS_FIRST) {
    if (psConv->bInSysEx == 0u) {
      return 1;
    }
    vSysExAppend(psConv, puBytes, uLength);
    return 0;
  }
  if (uFirst == MIDI1_SYSEX_START) {
    vSysExStart(psConv);
    vSysExAppend(psConv, &puBytes[1], uLength - 1u);
    return 0;
  }
  if (uFirst == MIDI1_SYSEX_END) {
    if (psConv->bInSysEx == 0u) {
      return 1;
    }
    vSysExFinish(psConv);
    return 0;
  }
  /* Any other status abandons an open SysEx, and no end packet is sent for it. */
  psConv->bInSysEx = 0;
  vEmitMessage(psConv, puBytes, uLength);
  return 0;
}

int32_t MIDI1_TO_UMP_eConvertMessageUSB(Midi1ToUmp *psConv, const uint8_t *puPacket) {
  /* The cable number is masked off. A reserved code index yields length 0, which the raw
     conversion refuses with 1. */
  return MIDI1_TO_UMP_eConvertMessageRaw(psConv, &puPacket[1], MIDI1_uGetBytesOfCIN(puPacket[0] & 0x0Fu));
}

int32_t MIDI1_TO_UMP_eConvertStream(Midi1ToUmp *psConv, uint8_t uByte) {
  if (uByte >= MIDI1_REAL_TIME_FIRST) {
    vEmitMessage(psConv, &uByte, 1);
    return 0;
  }
  if (uByte < MIDI1_STATUS_FIRST) {
    if (psConv->bInSysEx != 0u) {
      vSysExAppendByte(psConv, uByte);
      return 0;
    }
    /* No status is waiting for data: none has come yet, or the last one takes no data bytes. */
    if (psConv->uRunningLength < 2u) {
      return 1;
    }
    psConv->auData[psConv->uDataPosition++] = uByte;
    if (psConv->uDataPosition == psConv->uRunningLength - 1u) {
      /* For a two-byte message the third entry may be stale, but the length keeps it out of the
         UMP. */
      uint8_t auMessage[3] = {psConv->uRunningStatus, psConv->auData[0], psConv->auData[1]};
      /* Only the position is reset; the status stays, so 90 3C 64 3E 64 gives two note messages. */
      psConv->uDataPosition = 0;
      return MIDI1_TO_UMP_eConvertMessageRaw(psConv, auMessage, psConv->uRunningLength);
    }
    return 0;
  }
  psConv->uRunningStatus = uByte;
  psConv->uRunningLength = MIDI1_uGetMessageLength(uByte);
  psConv->uDataPosition = 0;
  if (uByte == MIDI1_SYSEX_START) {
    vSysExStart(psConv);
    return 0;
  }
  if (uByte == MIDI1_SYSEX_END) {
    return MIDI1_TO_UMP_eConvertMessageRaw(psConv, &uByte, 1);
  }
  psConv->bInSysEx = 0; /* an interrupted SysEx is abandoned */
  /* Only F6 has length 1 and is complete at once; longer messages wait for their data bytes. */
  if (psConv->uRunningLength == 1u) {
    vEmitMessage(psConv, &uByte, 1);
  }
  return 0;
}
