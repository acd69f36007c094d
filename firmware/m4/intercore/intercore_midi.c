/*
 * Carries Universal MIDI Packets between Linux and the routing hub. Incoming bytes are read word
 * by word into sUMPLocal, whose word counters are static, so a packet cut off by the end of a
 * message is completed by the next one. Outgoing packets are turned into bytes and handed to the
 * stream at once. The idle callback services both directions.
 */
#include "intercore/intercore_midi.h"

#include "intercore/intercore_stream.h"
#include "routing/routing_midi.h"
#include "stream/virt_stream.h"
#include "system/byte_order.h"
#include "system/trace_log.h"

#define INTERCORE_MIDI_TX_SIZE 1024u
#define INTERCORE_MIDI_TX_LEVEL 384u
#define INTERCORE_MIDI_RX_SIZE 1024u
#define INTERCORE_MIDI_WORD 4u

static uint8_t auIntercoreMidiStreamTx[INTERCORE_MIDI_TX_SIZE];
static uint8_t auIntercoreMidiStreamRx[INTERCORE_MIDI_RX_SIZE];
static VirtStreamRecord sIntercoreMidiStream;

/* The packet being assembled from Linux's words. */
static Ump sUMPLocal;
static uint32_t uCountWordsWritten;
static uint32_t uCountWordsPending;

void Intercore_MIDI_vResetState(void) {
  sIntercoreMidiStream = (VirtStreamRecord){0};
  sUMPLocal = (Ump){{0}};
  uCountWordsWritten = 0;
  uCountWordsPending = 0;
}

/* Idle loop, for the bytes on offer. */
static void vRemoteRxCallback(uint8_t *puData, uint32_t uLength) {
  uint32_t uProcessed = 0;
  while (uLength - uProcessed >= INTERCORE_MIDI_WORD) {
    /* Checked before each word, even inside a packet. At least one whole word is left at this
       point, so the unaligned test after the loop cannot mistake it for a stray tail. */
    if (ROUTING_MIDI_eGetStatusBuffersRx() != 0) {
      break; /* a destination is full: the rest waits on offer */
    }
    uint32_t uWord = ByteOrder_uGetU32(&puData[uProcessed]);
    uProcessed += INTERCORE_MIDI_WORD;
    /* The first word fixes the packet's size: a two-word packet sets 2, the count falls to 1 and
       then 0, and the second word sends it to the routing hub. */
    if (uCountWordsPending == 0u) {
      sUMPLocal = (Ump){{0}};
      uCountWordsWritten = 0;
      uCountWordsPending = UMP_uGetWordCount(uWord);
    }
    sUMPLocal.auWords[uCountWordsWritten++] = uWord;
    if (--uCountWordsPending == 0u && ROUTING_MIDI_eRemoteRx(&sUMPLocal) != 0) {
      TraceLog_vError("%s: Routing error.\n", "vRemoteRxCallback");
    }
  }
  uint32_t uLeft = uLength - uProcessed;
  /* With 10 bytes, two words are taken and 2 bytes are left: they are dropped along with any
     half-built packet. */
  if (uLeft != 0u && uLeft < INTERCORE_MIDI_WORD) {
    TraceLog_vError("%s: Unaligned UMP received. Not supported.\n", "vRemoteRxCallback");
    uCountWordsPending = 0;
    uProcessed = uLength;
  }
  if (uProcessed != 0u) {
    (void)VIRT_STREAM_eNotifyReadComplete(&sIntercoreMidiStream, uProcessed);
  }
}

static void vServiceStream(void) {
  VIRT_STREAM_vServiceTx(&sIntercoreMidiStream);
  VIRT_STREAM_vServiceRx(&sIntercoreMidiStream);
}

void Intercore_MIDI_vInit(void) {
  static const VirtStreamConfig csConfig = {
      .pcName = "rpmsg-vq-midi",
      .puBufferTx = auIntercoreMidiStreamTx,
      .uSizeTx = INTERCORE_MIDI_TX_SIZE,
      .uLevelCritical = INTERCORE_MIDI_TX_LEVEL,
      .uLevelLow = INTERCORE_MIDI_TX_LEVEL,
      .iPayloadMax = VIRT_STREAM_NO_PAYLOAD_LIMIT,
      .puBufferRx = auIntercoreMidiStreamRx,
      .uSizeRx = INTERCORE_MIDI_RX_SIZE,
      .uModeOpen = 1,
  };
  static const IntercoreStreamCallbacks csCallbacks = {.pfData = vRemoteRxCallback};
  /* Enough to start afresh, since a zero count makes the next word begin a new packet. */
  uCountWordsPending = 0;
  Intercore_vOpenStream(&sIntercoreMidiStream, &csConfig, &csCallbacks, vServiceStream, "MIDI");
}

int32_t Intercore_MIDI_eRemoteTx(const Ump *psPacket) {
  uint8_t auBytes[UMP_WORDS_MAX * INTERCORE_MIDI_WORD];
  uint32_t uLength = UMP_uGetWordCount(psPacket->auWords[0]) * INTERCORE_MIDI_WORD;
  for (uint32_t i = 0; i < uLength / INTERCORE_MIDI_WORD; i++) {
    ByteOrder_vPutU32(&auBytes[i * INTERCORE_MIDI_WORD], psPacket->auWords[i]);
  }
  uint32_t uSent = VIRT_STREAM_uTransmit(&sIntercoreMidiStream, auBytes, uLength);
  if (uSent != uLength) {
    TraceLog_vError("%s: Failed. Sent %ld of %ld bytes.\n", "Intercore_MIDI_eRemoteTx", (long)uSent, (long)uLength);
    return 1;
  }
  return 0;
}

int32_t Intercore_MIDI_eGetStatusBuffer(void) { return VIRT_STREAM_uIsCritical(&sIntercoreMidiStream); }
