/*
 * Compares the pedal bytes of a reference snapshot with those of a new one and turns the
 * differences into MIDI messages or report-group bits. It keeps no state, so the result depends
 * only on the two snapshots passed in. The byte layout is fixed at build time by the model.
 */
#include "pedals/pedals.h"

#include <string.h>

#include "midi_embedded/midi_embedded_messages.h"
#include "routing/routing.h"
#include "routing/routing_midi.h"
#include "system/byte_order.h"

#if defined(M4_MODEL_K32)
#define PEDALS_INPUTS 2u
#define PEDALS_FIRST_VALUE 17u
#define PEDALS_DETECTION_BYTE 21u
#define PEDALS_FOOTSWITCH_BYTE 22u
#define PEDALS_BYTES 6u /* 17-22 */
#else
#define PEDALS_INPUTS 4u
#define PEDALS_FIRST_VALUE 18u
#define PEDALS_DETECTION_BYTE 26u
#define PEDALS_FOOTSWITCH_BYTE 27u
#define PEDALS_BYTES 10u /* 18-27 */
#endif

static void vSend(const Ump *psUmp) { (void)ROUTING_MIDI_eControlTx(psUmp, ROUTING_GROUP_PEDALS); }

void Pedals_vProcessMIDI(const uint8_t *puReference, const uint8_t *puSnapshot) {
  for (uint32_t i = 0; i < PEDALS_INPUTS; i++) {
    uint16_t uNew = ByteOrder_uGetU16(&puSnapshot[PEDALS_FIRST_VALUE + 2u * i]);
    Ump sUmp;
    /* A nonzero result from the template module means there is no message to send for this input. */
    if (uNew != ByteOrder_uGetU16(&puReference[PEDALS_FIRST_VALUE + 2u * i]) &&
        Pedals_iCreateMIDIMessageAnalog(i, uNew, &sUmp) == 0) {
      vSend(&sUmp);
    }
  }
  uint8_t uNew = puSnapshot[PEDALS_FOOTSWITCH_BYTE];
  /* XOR leaves only the changed bits: 0x05 after 0x04 gives 0x01, so only bit 0 is reported, as
     set. */
  uint8_t uChanged = uNew ^ puReference[PEDALS_FOOTSWITCH_BYTE];
  for (uint32_t uBit = 0; uBit < 8u; uBit++) {
    uint8_t uMask = (uint8_t)(1u << uBit);
    Ump sUmp;
    if ((uChanged & uMask) != 0u && Pedals_iCreateMIDIMessageFootswitch(uBit, uNew & uMask, &sUmp) == 0) {
      vSend(&sUmp);
    }
  }
}

void Pedals_vProcessDetection(const uint8_t *puReference, const uint8_t *puSnapshot, uint32_t *puGroups) {
  if (puReference[PEDALS_DETECTION_BYTE] != puSnapshot[PEDALS_DETECTION_BYTE]) {
    *puGroups |= 1u << ROUTING_GROUP_OTHER_BUTTONS;
  }
}

void Pedals_vProcessHID(const uint8_t *puReference, const uint8_t *puSnapshot, uint32_t *puGroups) {
  /* The range includes the detection byte, so plugging a pedal marks this group too. */
  if (memcmp(&puReference[PEDALS_FIRST_VALUE], &puSnapshot[PEDALS_FIRST_VALUE], PEDALS_BYTES) != 0) {
    *puGroups |= 1u << ROUTING_GROUP_PEDALS;
  }
}
