/*
 * Keeps the coprocessor's readings in a ring and turns the differences between successive ones
 * into MIDI messages and HID reports. A reading fills the slot at the write index; processing it
 * advances that index, compares the slot with the reference at the read index and then makes it
 * the new reference. The pedals module adds its part to the same set of group bits as the
 * encoders.
 */
#include "erp/erp_copro_report.h"

#include <string.h>

#include "erp/erp_copro_config.h"
#include "midi_embedded/midi_embedded_messages.h"
#include "pedals/pedals.h"
#include "routing/routing.h"
#include "routing/routing_midi.h"
#include "system/byte_order.h"
#include "system/trace_log.h"

#define ERP_COPRO_RING 4u
#define ERP_COPRO_FIRST_POSITION 2u
#define ERP_COPRO_ENCODER_BYTES_END 18u /* bytes 1-17: touch bits and positions */
#define ERP_COPRO_GROUP_BIT_ENCODERS (1u << ROUTING_GROUP_ENCODERS)

#define ERP_DEST_MIDI (ROUTING_DEST_MIDI_USB | ROUTING_DEST_MIDI_DIN | ROUTING_DEST_MIDI_LINUX)
#define ERP_DEST_HID (ROUTING_DEST_HID_USB | ROUTING_DEST_HID_LINUX)

static uint8_t asBufferERP[ERP_COPRO_RING][ERP_COPRO_REPORT_LENGTH];
static volatile uint8_t uWriteERP;
static volatile uint8_t uReadERP;

void ERP_Copro_vResetReport(void) {
  memset(asBufferERP, 0, sizeof asBufferERP);
  for (uint32_t i = 0; i < ERP_COPRO_RING; i++) {
    asBufferERP[i][0] = ERP_COPRO_REPORT_ID;
  }
  uWriteERP = 0;
  uReadERP = 0;
}

/* Points into the ring itself. Once the first reading is in, the slot is not written again until
   the three others have each taken a reading. */
uint8_t *ERP_Copro_puGetReport(void) { return asBufferERP[uReadERP]; }

int32_t ERP_Copro_iGetCurrValuePedal(uint32_t uInput) {
  return uInput < ERP_COPRO_PEDAL_INPUTS
             ? ByteOrder_uGetU16(&asBufferERP[uReadERP][ERP_COPRO_REPORT_PEDALS + 2u * uInput])
             : 0;
}

uint8_t *ERP_Copro_puGetWriteSnapshot(void) {
  asBufferERP[uWriteERP][0] = ERP_COPRO_REPORT_ID;
  return asBufferERP[uWriteERP];
}

/* Encoder 7 is at bytes 16 and 17 (2 + 2 * 7), right before the pedal values. */
static uint16_t uPosition(const uint8_t *puSnapshot, uint32_t uEncoder) {
  return ByteOrder_uGetU16(&puSnapshot[ERP_COPRO_FIRST_POSITION + 2u * uEncoder]);
}

/* Returns the groups for which a HID report is due. MIDI goes out on the way, so a zero result
   does not mean that nothing changed. */
static uint32_t uCompare(const uint8_t *puReference, const uint8_t *puSnapshot) {
  uint32_t uGroups = 0;
  uint8_t uEncoders = ROUTING_CONTROLS_uGetDestination(ROUTING_GROUP_ENCODERS);
  for (uint32_t e = 0; e < ERP_COPRO_ENCODERS; e++) {
    uint16_t uNew = uPosition(puSnapshot, e);
    if (uNew == uPosition(puReference, e)) {
      continue;
    }
    if ((uEncoders & ERP_DEST_MIDI) != 0u) {
      Ump sUmp;
      if (ERP_iCreateMIDIMessageAngle(e, uNew, &sUmp) == 0) {
        (void)ROUTING_MIDI_eControlTx(&sUmp, ROUTING_GROUP_ENCODERS);
      }
    } else {
      ERP_vUpdateValueRaw(e, uNew);
    }
  }
  /* Bytes 1 to 17 are compared as a block, so a changed touch bit alone is enough for a report,
     though it causes no MIDI message above. */
  if ((uEncoders & ERP_DEST_HID) != 0u && memcmp(&puReference[1], &puSnapshot[1], ERP_COPRO_ENCODER_BYTES_END - 1u) != 0) {
    uGroups |= ERP_COPRO_GROUP_BIT_ENCODERS;
  }
  uint8_t uPedals = ROUTING_CONTROLS_uGetDestination(ROUTING_GROUP_PEDALS);
  if ((uPedals & ERP_DEST_MIDI) != 0u) {
    Pedals_vProcessMIDI(puReference, puSnapshot);
  }
  if ((uPedals & ERP_DEST_HID) != 0u) {
    Pedals_vProcessHID(puReference, puSnapshot, &uGroups);
  }
  /* Runs whatever the pedals' destinations are, and can still add groups when both branches above
     were skipped. */
  Pedals_vProcessDetection(puReference, puSnapshot, &uGroups);
  return uGroups;
}

void ERP_Copro_vProcessBufferNew(void) {
  uint8_t *puSnapshot = asBufferERP[uWriteERP];
  uWriteERP = (uint8_t)((uWriteERP + 1u) % ERP_COPRO_RING);
  /* Counted after the advance: write 0 and read 2 give (0 + 4 - 2) % 4 = 2. The first reading
     gives 1 and stays as the reference; later ones give 2. */
  uint32_t uCount = (uWriteERP + ERP_COPRO_RING - uReadERP) % ERP_COPRO_RING;
  if (uCount == 1u) {
    for (uint32_t e = 0; e < ERP_COPRO_ENCODERS; e++) {
      ERP_vUpdateValueRaw(e, uPosition(puSnapshot, e));
    }
  } else if (uCount == 2u) {
    uint32_t uGroups = uCompare(asBufferERP[uReadERP], puSnapshot);
    if (uGroups != 0u) {
      (void)ROUTING_CONTROLS_iHIDReportTx(puSnapshot, ERP_COPRO_REPORT_LENGTH, uGroups);
    }
    /* Moved only after the comparison and the report have used the old reference. This brings the
       count back to 1; otherwise the next reading would give 3. */
    uReadERP = (uint8_t)((uReadERP + 1u) % ERP_COPRO_RING);
  } else if (uCount == 3u) {
    TraceLog_vError("%s: This should not happen! Check implementation.\n", "ERP_Copro_vProcessBufferNew");
  }
}
