/*
 * The firmware's MIDI converters on arbitrary bytes: MIDI 1.0 as a DIN byte
 * stream, as USB-MIDI event packets and as whole messages becomes UMPs, and
 * every UMP made, as well as arbitrary UMP words, goes back to MIDI 1.0.
 * Each output must be a message of one to three bytes or one event packet;
 * anything else, and every sanitizer report, is a finding.
 */
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "midi/midi1_to_ump.h"
#include "midi/ump_to_midi1.h"

static UmpToMidi1 sToMidi1;

static int32_t eTakeBytes(const uint8_t *puBytes, uint32_t uLength) {
  if (puBytes == NULL || uLength == 0u || uLength > 3u) {
    abort();
  }
  return 0;
}

static int32_t eTakePacket(const uint8_t *puPacket) {
  if (puPacket == NULL) {
    abort();
  }
  return 0;
}

static int32_t eTakeUmp(const Ump *psUmp) {
  (void)UMP_TO_MIDI1_eConvertUMP(&sToMidi1, psUmp);
  return 0;
}

static void vStart(Midi1ToUmp *psToUmp, uint8_t uSelector) {
  UmpToMidi1Callback uBytes = {.pfBytes = eTakeBytes};
  UmpToMidi1Callback uPacket = {.pfPacket = eTakePacket};
  (void)MIDI1_TO_UMP_eInit(psToUmp, uSelector & 0xFu);
  (void)MIDI1_TO_UMP_eRegisterCallback(psToUmp, eTakeUmp);
  (void)UMP_TO_MIDI1_eInit(&sToMidi1, uSelector >> 4);
  (void)UMP_TO_MIDI1_eRegisterCallback(&sToMidi1, UMP_TO_MIDI1_CALLBACK_BYTES, uBytes);
  (void)UMP_TO_MIDI1_eRegisterCallback(&sToMidi1, UMP_TO_MIDI1_CALLBACK_PACKET, uPacket);
}

int LLVMFuzzerTestOneInput(const uint8_t *puData, size_t uSize) {
  Midi1ToUmp sToUmp;
  if (uSize == 0u) {
    return 0;
  }
  const uint8_t uSelector = puData[0];
  ++puData;
  --uSize;

  vStart(&sToUmp, uSelector);
  for (size_t i = 0; i < uSize; ++i) {
    (void)MIDI1_TO_UMP_eConvertStream(&sToUmp, puData[i]);
  }

  vStart(&sToUmp, uSelector);
  for (size_t i = 0; i + 4u <= uSize; i += 4u) {
    (void)MIDI1_TO_UMP_eConvertMessageUSB(&sToUmp, puData + i);
  }

  /* Whole messages, each after its length byte. */
  vStart(&sToUmp, uSelector);
  for (size_t i = 0; i < uSize;) {
    const size_t uLength = puData[i] < uSize - i - 1u ? puData[i] : uSize - i - 1u;
    (void)MIDI1_TO_UMP_eConvertMessageRaw(&sToUmp, puData + i + 1u, (uint32_t)uLength);
    i += 1u + uLength;
  }

  /* UMP words, little-endian, as many as each first word announces. */
  vStart(&sToUmp, uSelector);
  for (size_t i = 0; i + 4u <= uSize;) {
    Ump sUmp;
    memset(&sUmp, 0, sizeof sUmp);
    uint32_t uWords = 0;
    while (uWords < UMP_WORDS_MAX && i + 4u <= uSize) {
      sUmp.auWords[uWords] = (uint32_t)puData[i] | (uint32_t)puData[i + 1u] << 8 |
                             (uint32_t)puData[i + 2u] << 16 | (uint32_t)puData[i + 3u] << 24;
      i += 4u;
      ++uWords;
      if (uWords >= UMP_uGetWordCount(sUmp.auWords[0])) {
        break;
      }
    }
    (void)UMP_TO_MIDI1_eConvertUMP(&sToMidi1, &sUmp);
  }
  return 0;
}
