/*
 * Keeps the one MIDI template: fills it with defaults, changes it from reports, switches pages and
 * reads its current values back. The buttons, encoders and LED colours of the current page exist
 * twice, in pageData and in working arrays that the controls use. Selecting a page writes the
 * working copy back before the next page is loaded, and feedback goes to both copies so that
 * neither falls behind. MIDI_Template_vInit must run first, since the page count is 0 until then
 * and no page can be selected.
 */
#include "midi_embedded/midi_embedded_template.h"

#include <string.h>

#include "config/m4_model.h"
#include "midi_embedded/midi_embedded_mappers.h"
#include "system/byte_order.h"

/* The pedal jacks of report 0xA3: a pedal and two footswitches each. */
#if defined(M4_MODEL_K32)
#define MIDI_TEMPLATE_REPORT_JACKS 2u
#else
#define MIDI_TEMPLATE_REPORT_JACKS 4u
#endif
#define MIDI_TEMPLATE_JACK_BYTES (3u * MIDI_RECORD_BYTES)

/* Offsets after the id byte. */
#define MIDI_PAGE_ENCODERS (MIDI_TEMPLATE_PAGE_BUTTONS * MIDI_RECORD_BYTES)
/* With 8 buttons and 8 encoders the encoder records start at 96 and the colours at 192, the masks
   are at 200 and 201 and the page number is at 202, so the report is 204 bytes with its id. */
#define MIDI_PAGE_COLOURS (MIDI_PAGE_ENCODERS + MIDI_TEMPLATE_ENCODERS * MIDI_RECORD_BYTES)
#define MIDI_PAGE_BUTTON_MASK (MIDI_PAGE_COLOURS + MIDI_TEMPLATE_PAGE_BUTTONS)
#define MIDI_PAGE_ENCODER_MASK (MIDI_PAGE_BUTTON_MASK + 1u)
#define MIDI_PAGE_NUMBER (MIDI_PAGE_ENCODER_MASK + 1u)
#define MIDI_STRIP_RECORD (MIDI_TEMPLATE_WHEELS * MIDI_RECORD_BYTES)
#define MIDI_STRIP_COLOUR_TIP (MIDI_STRIP_RECORD + MIDI_RECORD_BYTES)
#define MIDI_STRIP_COLOUR_TAIL (MIDI_STRIP_COLOUR_TIP + 1u)
#define MIDI_KEYZONE_BYTES 8u

#define MIDI_DEFAULT_PAGES 2u
#define MIDI_DEFAULT_DEAD_ZONE 80u
#define MIDI_DEFAULT_COLOUR_TIP 0x2Cu
#define MIDI_DEFAULT_COLOUR_TAIL 0x2Du
#define MIDI_DEFAULT_ZONE_COLOUR_A 0x2Cu
#define MIDI_DEFAULT_ZONE_COLOUR_B 0x2Eu
#define MIDI_DEFAULT_ZONE_SETTINGS 0x33u /* Linear curve, LED mode 3 */
#define MIDI_DEFAULT_BUTTON_MODE (MIDI_MODE_ON_PRESS | (3u << 4)) /* toggle on press, LED mode 3 */
#define MIDI_DEFAULT_BUTTON_COLOUR 31u                              /* white */
#define MIDI_VALUE_7BIT_MAX 127u
#define MIDI_VALUE_14BIT_MAX 16383u
#define MIDI_PITCH_CENTRE 8192u
#define MIDI_NOTE_MAX 127u

static MidiTemplate sTemplate;

MidiTemplate *MIDI_Template_psGet(void) { return &sTemplate; }

/* Channel, value A, current value and step start at 0. Callers pass value B as 127, or 16383 for
   pitch bend. */
static MidiControlRecord sRecord(uint8_t uType, uint8_t uNumber, uint8_t uMode, uint16_t uB) {
  return (MidiControlRecord){uType, uNumber, 0, uMode, 0, uB, 0, 0};
}

/* Gives each note the first zone whose end reaches it. uNext carries on from zone to zone, so ends
   of 47, 71 and top give notes 0-47 to zone 0, 48-71 to zone 1 and 72-127 to zone 2; a zone ending
   below uNext gets no notes. */
static void vRebuildNoteTable(void) {
  uint32_t uNext = 0;
  for (uint32_t z = 0; z < MIDI_TEMPLATE_KEYZONES && uNext <= MIDI_NOTE_MAX; z++) {
    uint32_t uEnd = sTemplate.arrKeyzones[z].uEnd;
    uEnd = (uEnd & MIDI_ZONE_RUNS_TO_TOP) != 0u ? MIDI_NOTE_MAX : uEnd;
    for (; uNext <= uEnd; uNext++) {
      sTemplate.arrNoteInfo[uNext].uZone = (uint8_t)z;
    }
  }
  /* Notes above every zone's end go to the last zone, so no entry keeps a zone from an earlier
     layout. */
  for (; uNext <= MIDI_NOTE_MAX; uNext++) {
    sTemplate.arrNoteInfo[uNext].uZone = MIDI_TEMPLATE_KEYZONES - 1u;
  }
  for (uint32_t n = 0; n < MIDI_TEMPLATE_NOTES; n++) {
    sTemplate.arrNoteInfo[n].uLatch = 0;
  }
}

/* Overwrites the working copy without saving it and without checking uPage; both are up to the
   caller. The footswitch records are not part of a page and stay. */
static void vLoadPage(uint32_t uPage) {
  const MidiTemplatePage *psPage = &sTemplate.pageData[uPage];
  memcpy(sTemplate.arrButtonFS, psPage->asButtons, sizeof psPage->asButtons);
  memcpy(sTemplate.arrERPs, psPage->asERPs, sizeof psPage->asERPs);
  memcpy(sTemplate.arrButtonLEDs, psPage->auLEDColours, sizeof psPage->auLEDColours);
  sTemplate.uPageCurrent = (uint8_t)uPage;
}

static void vSaveCurrentPage(void) {
  /* While MIDI_TEMPLATE_NO_PAGE is set, as during init, there is no page to write back to. */
  if (sTemplate.uPageCurrent >= MIDI_TEMPLATE_PAGES) {
    return;
  }
  MidiTemplatePage *psPage = &sTemplate.pageData[sTemplate.uPageCurrent];
  memcpy(psPage->asButtons, sTemplate.arrButtonFS, sizeof psPage->asButtons);
  memcpy(psPage->asERPs, sTemplate.arrERPs, sizeof psPage->asERPs);
  memcpy(psPage->auLEDColours, sTemplate.arrButtonLEDs, sizeof psPage->auLEDColours);
}

void MIDI_Template_vInit(void) {
  memset(&sTemplate, 0, sizeof sTemplate);
  for (uint32_t p = 0; p < MIDI_DEFAULT_PAGES; p++) {
    MidiTemplatePage *psPage = &sTemplate.pageData[p];
    for (uint32_t i = 0; i < MIDI_TEMPLATE_PAGE_BUTTONS; i++) {
      /* Page 0 gets controllers 112-119 and page 1 gets 120-127. A third default page would start
         at 128, past the 7-bit range. Pages not filled here stay zeroed, which is type 0, not
         assigned. */
      psPage->asButtons[i] = sRecord(MIDI_TYPE_CONTROL_CHANGE, (uint8_t)(112u + 8u * p + i),
                                     MIDI_DEFAULT_BUTTON_MODE, MIDI_VALUE_7BIT_MAX);
      psPage->auLEDColours[i] = MIDI_DEFAULT_BUTTON_COLOUR;
    }
    for (uint32_t i = 0; i < MIDI_TEMPLATE_ENCODERS; i++) {
      psPage->asERPs[i] = sRecord(MIDI_TYPE_CONTROL_CHANGE, (uint8_t)(14u + 8u * p + i), 0, MIDI_VALUE_7BIT_MAX);
    }
  }
  for (uint32_t i = 0; i < MIDI_TEMPLATE_FOOTSWITCHES; i++) {
    sTemplate.arrButtonFS[MIDI_TEMPLATE_FIRST_FOOTSWITCH + i] =
        sRecord(MIDI_TYPE_CONTROL_CHANGE, (uint8_t)(64u + i), MIDI_BEHAVIOUR_MOMENTARY, MIDI_VALUE_7BIT_MAX);
  }
  for (uint32_t i = 0; i < MIDI_TEMPLATE_PEDALS; i++) {
    sTemplate.arrPedals[i] = sRecord(MIDI_TYPE_CONTROL_CHANGE, (uint8_t)(10u + i), 0, MIDI_VALUE_7BIT_MAX);
  }
  sTemplate.arrWheels[0] = sRecord(MIDI_TYPE_PITCH_BEND, 0, 0, MIDI_VALUE_14BIT_MAX);
  /* Pitch bend rests at the middle of its 14-bit range, not at the 0 that sRecord sets. */
  sTemplate.arrWheels[0].uValueCurrent = MIDI_PITCH_CENTRE;
  sTemplate.arrWheels[1] = sRecord(MIDI_TYPE_CONTROL_CHANGE, 1, 0, MIDI_VALUE_7BIT_MAX);
  sTemplate.sTouchstrip = sRecord(MIDI_TYPE_CONTROL_CHANGE, 9, 0, MIDI_VALUE_7BIT_MAX);
  /* Zone 0 ends at 127 and so takes every note. The zones must be set before the note table is
     built from them. */
  sTemplate.arrKeyzones[0] = (MidiKeyzone){MIDI_NOTE_MAX, 0, 0, MIDI_DEFAULT_ZONE_SETTINGS, MIDI_DEFAULT_ZONE_COLOUR_A,
                                           MIDI_DEFAULT_ZONE_COLOUR_B};
  sTemplate.arrKeyzones[1].uSettings = MIDI_ZONE_OFF;
  vRebuildNoteTable();
  sTemplate.uPageCount = MIDI_DEFAULT_PAGES;
  /* After the memset the current page reads 0, and selecting page 0 would be refused as no change,
     leaving the working records empty. */
  sTemplate.uPageCurrent = MIDI_TEMPLATE_NO_PAGE;
  (void)MIDI_Template_iSelectPage(0);
  sTemplate.uDeadZoneWidth = MIDI_DEFAULT_DEAD_ZONE;
  sTemplate.uTouchstripColourTip = MIDI_DEFAULT_COLOUR_TIP;
  sTemplate.uTouchstripColourTail = MIDI_DEFAULT_COLOUR_TAIL;
}

/* Returns 0 when the page changed, and 1 when it is beyond the page count or already current. */
int32_t MIDI_Template_iSelectPage(uint32_t uPage) {
  if (uPage >= sTemplate.uPageCount || uPage == sTemplate.uPageCurrent) {
    return 1;
  }
  /* The save has to come first, because loading overwrites the values that the controls changed in
     the working records. */
  vSaveCurrentPage();
  vLoadPage(uPage);
  return 0;
}

uint32_t MIDI_Template_uGetReportLength(uint32_t uId) {
  switch (uId) {
    case MIDI_TEMPLATE_REPORT_PAGE:
      return 1u + MIDI_PAGE_NUMBER + 1u;
    case MIDI_TEMPLATE_REPORT_WHEELS_STRIP:
      /* Of the 20 bytes from the strip record on, 12 are the record and two the colours; the last
         six are not read here. */
      return 1u + MIDI_STRIP_RECORD + 20u;
    case MIDI_TEMPLATE_REPORT_PEDALS:
      return 1u + MIDI_TEMPLATE_REPORT_JACKS * MIDI_TEMPLATE_JACK_BYTES;
    case MIDI_TEMPLATE_REPORT_KEYZONES:
      return 1u + MIDI_TEMPLATE_KEYZONES * MIDI_KEYZONE_BYTES;
    case MIDI_TEMPLATE_REPORT_PAGE_SELECT:
      return 3u;
    default:
      return 0;
  }
}

/* The records of a page from report 0xA1; where the mask bit is clear, a
 * record keeps its current value. */
static void vTakeRecords(MidiControlRecord *pasStored, const MidiControlRecord *pasWorking, const uint8_t *puBytes,
                         uint32_t uMask) {
  for (uint32_t i = 0; i < MIDI_TEMPLATE_PAGE_BUTTONS; i++) {
    /* Read before the record is decoded, because pasStored and pasWorking can be the same array.
       With a mask of 0x05, records 0 and 2 take the report's value and the others keep theirs. */
    uint16_t uKept = pasWorking[i].uValueCurrent;
    MIDI_Record_vFromBytes(&pasStored[i], &puBytes[i * MIDI_RECORD_BYTES]);
    if ((uMask & (1u << i)) == 0u) {
      pasStored[i].uValueCurrent = uKept;
    }
  }
}

static void vApplyPage(const uint8_t *puData) {
  uint32_t uPage = puData[MIDI_PAGE_NUMBER];
  /* The limit is the storage, not the page count, so a page can be filled before it becomes
     selectable. */
  if (uPage >= MIDI_TEMPLATE_PAGES) {
    return;
  }
  MidiTemplatePage *psPage = &sTemplate.pageData[uPage];
  bool bCurrent = uPage == sTemplate.uPageCurrent;
  /* For the current page the values to keep come from the working records, since the controls
     update those and the stored ones may be older. */
  vTakeRecords(psPage->asButtons, bCurrent ? sTemplate.arrButtonFS : psPage->asButtons, &puData[0],
               puData[MIDI_PAGE_BUTTON_MASK]);
  vTakeRecords(psPage->asERPs, bCurrent ? sTemplate.arrERPs : psPage->asERPs, &puData[MIDI_PAGE_ENCODERS],
               puData[MIDI_PAGE_ENCODER_MASK]);
  memcpy(psPage->auLEDColours, &puData[MIDI_PAGE_COLOURS], sizeof psPage->auLEDColours);
  /* Brings the new records, with their kept values, into the working copy; otherwise the next save
     would overwrite them with the old ones. */
  if (bCurrent) {
    vLoadPage(uPage);
  }
}

static void vApplyWheelsAndStrip(const uint8_t *puData) {
  for (uint32_t i = 0; i < MIDI_TEMPLATE_WHEELS; i++) {
    MIDI_Record_vFromBytes(&sTemplate.arrWheels[i], &puData[i * MIDI_RECORD_BYTES]);
  }
  /* No mask applies to wheels, strip or pedals, so their current values are taken from the report
     as well. */
  MIDI_Record_vFromBytes(&sTemplate.sTouchstrip, &puData[MIDI_STRIP_RECORD]);
  sTemplate.uTouchstripColourTip = puData[MIDI_STRIP_COLOUR_TIP];
  sTemplate.uTouchstripColourTail = puData[MIDI_STRIP_COLOUR_TAIL];
}

static void vApplyPedals(const uint8_t *puData) {
  for (uint32_t j = 0; j < MIDI_TEMPLATE_REPORT_JACKS; j++) {
    MIDI_Record_vFromBytes(&sTemplate.arrPedals[j], &puData[j * MIDI_RECORD_BYTES]);
  }
  /* The report groups all pedal records first and then the footswitches, two a jack: jack 1 has
     footswitches 2 and 3. With two jacks, the records of the other inputs keep what they had. */
  const uint8_t *puFootswitches = &puData[MIDI_TEMPLATE_REPORT_JACKS * MIDI_RECORD_BYTES];
  for (uint32_t k = 0; k < 2u * MIDI_TEMPLATE_REPORT_JACKS; k++) {
    MIDI_Record_vFromBytes(&sTemplate.arrButtonFS[MIDI_TEMPLATE_FIRST_FOOTSWITCH + k],
                           &puFootswitches[k * MIDI_RECORD_BYTES]);
  }
}

static void vApplyKeyzones(const uint8_t *puData) {
  for (uint32_t z = 0; z < MIDI_TEMPLATE_KEYZONES; z++) {
    const uint8_t *puZone = &puData[z * MIDI_KEYZONE_BYTES];
    sTemplate.arrKeyzones[z] = (MidiKeyzone){puZone[0], (int8_t)puZone[1], puZone[2], puZone[3], puZone[4], puZone[5]};
  }
  /* The note table is derived from the zone ends and would go on using the old split. The rebuild
     also clears every latch. */
  vRebuildNoteTable();
}

static void vApplyPageSelect(const uint8_t *puData) {
  uint32_t uPage = puData[0];
  uint32_t uCount = puData[1];
  /* A count of 0 or above the storage is ignored and the old count stays. It is applied before the
     page is tested against it. */
  if (uCount >= 1u && uCount <= MIDI_TEMPLATE_PAGES) {
    sTemplate.uPageCount = (uint8_t)uCount;
  }
  /* Shrinking the count can leave the current page outside it. With page 1 current, a report of
     page 1 and count 1 fails both tests, so page 0 is loaded. If the current page is still within
     the count, a page beyond it changes nothing. */
  if (uPage >= sTemplate.uPageCount && sTemplate.uPageCurrent >= sTemplate.uPageCount) {
    vLoadPage(0);
    return;
  }
  (void)MIDI_Template_iSelectPage(uPage);
}

/* Takes no length: the caller must supply as many bytes as MIDI_Template_uGetReportLength gives
   for the id. Unknown ids are ignored. */
void MIDI_Template_vApplyReport(const uint8_t *puReport) {
  const uint8_t *puData = &puReport[1];
  switch (puReport[0]) {
    case MIDI_TEMPLATE_REPORT_PAGE:
      vApplyPage(puData);
      break;
    case MIDI_TEMPLATE_REPORT_WHEELS_STRIP:
      vApplyWheelsAndStrip(puData);
      break;
    case MIDI_TEMPLATE_REPORT_PEDALS:
      vApplyPedals(puData);
      break;
    case MIDI_TEMPLATE_REPORT_KEYZONES:
      vApplyKeyzones(puData);
      break;
    case MIDI_TEMPLATE_REPORT_PAGE_SELECT:
      vApplyPageSelect(puData);
      break;
    default:
      break;
  }
}

uint32_t MIDI_Template_uFeedback(MidiMessage uMessage) {
  /* Stored pages follow too, so a page selected later shows the right values. Pages beyond the
     page count are not updated. */
  for (uint32_t p = 0; p < sTemplate.uPageCount; p++) {
    MidiTemplatePage *psPage = &sTemplate.pageData[p];
    for (uint32_t i = 0; i < MIDI_TEMPLATE_PAGE_BUTTONS; i++) {
      (void)MIDI_Mapper_bFeedback(&psPage->asButtons[i], true, uMessage);
      (void)MIDI_Mapper_bFeedback(&psPage->asERPs[i], false, uMessage);
    }
  }
  /* Only working buttons are reported back, one bit each: changes to buttons 0 and 3 give 0x09.
     Encoder changes are stored but not reported. */
  uint32_t uChanged = 0;
  for (uint32_t i = 0; i < MIDI_TEMPLATE_PAGE_BUTTONS; i++) {
    if (MIDI_Mapper_bFeedback(&sTemplate.arrButtonFS[i], true, uMessage)) {
      uChanged |= 1u << i;
    }
    (void)MIDI_Mapper_bFeedback(&sTemplate.arrERPs[i], false, uMessage);
  }
  return uChanged;
}

void MIDI_Template_vGetCurrentValues(uint8_t *puReport) {
  /* Sized from the report length, so a value added below needs a longer report as well. */
  uint16_t auValues[(MIDI_TEMPLATE_CURRENT_VALUES_LENGTH - 1u) / 2u];
  uint32_t n = 0;
  for (uint32_t i = 0; i < MIDI_TEMPLATE_PAGE_BUTTONS; i++) {
    auValues[n++] = sTemplate.arrButtonFS[i].uValueCurrent;
  }
  for (uint32_t i = 0; i < MIDI_TEMPLATE_ENCODERS; i++) {
    auValues[n++] = sTemplate.arrERPs[i].uValueCurrent;
  }
  auValues[n++] = sTemplate.arrWheels[0].uValueCurrent;
  auValues[n++] = sTemplate.arrWheels[1].uValueCurrent;
  auValues[n++] = sTemplate.sTouchstrip.uValueCurrent;
  /* Here each pedal is followed by its own two footswitches, unlike the grouped order of the pedal
     report. With 8 buttons and 8 encoders, jack 1 starts at value 22, which is byte 45 of the
     report. */
  for (uint32_t j = 0; j < MIDI_TEMPLATE_PEDALS; j++) {
    auValues[n++] = sTemplate.arrPedals[j].uValueCurrent;
    auValues[n++] = sTemplate.arrButtonFS[MIDI_TEMPLATE_FIRST_FOOTSWITCH + 2u * j].uValueCurrent;
    auValues[n++] = sTemplate.arrButtonFS[MIDI_TEMPLATE_FIRST_FOOTSWITCH + 2u * j + 1u].uValueCurrent;
  }
  puReport[0] = MIDI_TEMPLATE_REPORT_CURRENT_VALUES;
  for (uint32_t i = 0; i < n; i++) {
    ByteOrder_vPutU16(&puReport[1u + 2u * i], auValues[i]);
  }
}
