#include "midi_embedded/midi_embedded_interface.h"

#include <stdbool.h>
#include <string.h>

#include "midi_embedded/midi_embedded_keys.h"
#include "midi_embedded/midi_embedded_leds.h"
#include "midi_embedded/midi_embedded_template.h"
#include "port/port.h"
#include "routing/routing_indicators.h"
#include "system/error_handler.h"

typedef struct {
  uint8_t auData[MIDI_TEMPLATE_REPORT_MAX];
} MidiEmbeddedReport;

static SchEvent asQueueMIDIEmbedded[MIDI_EMBEDDED_QUEUE_LENGTH];
/* Slots are reserved in order with interrupts disabled, filled with them
 * enabled and then marked ready: the task applies the ready slots from the
 * oldest on and stops at one still being filled (a sender interrupted by
 * the other). */
static MidiEmbeddedReport asReports[MIDI_EMBEDDED_REPORT_SLOTS];
static volatile bool abReportReady[MIDI_EMBEDDED_REPORT_SLOTS];
static uint32_t uReportRead;
static volatile uint32_t uReportsReserved;
static uint8_t auCurrentValuesReport[MIDI_EMBEDDED_REPORT_LENGTH];

void MIDI_Embedded_vResetInterface(void) {
  uReportRead = 0;
  uReportsReserved = 0;
  for (uint32_t i = 0; i < MIDI_EMBEDDED_REPORT_SLOTS; i++) {
    abReportReady[i] = false;
  }
  MIDI_Template_vInit();
  MIDI_Keys_vInit();
}

int32_t HID_Out_iMIDIAssignmentRxCallback(const uint8_t *puReport, uint32_t uLength) {
  uint32_t uSize = MIDI_Template_uGetReportLength(puReport[0]);
  if (uSize == 0u || uLength < uSize) {
    return 1;
  }
  uint32_t uMask = Port_uIrqSaveDisable();
  bool bFull = uReportsReserved == MIDI_EMBEDDED_REPORT_SLOTS;
  uint32_t uSlot = (uReportRead + uReportsReserved) % MIDI_EMBEDDED_REPORT_SLOTS;
  if (!bFull) {
    abReportReady[uSlot] = false;
    uReportsReserved++;
  }
  Port_vIrqRestore(uMask);
  if (bFull) {
    return 1;
  }
  memcpy(asReports[uSlot].auData, puReport, uSize);
  uMask = Port_uIrqSaveDisable(); /* the copy is whole before the slot is ready */
  abReportReady[uSlot] = true;
  Port_vIrqRestore(uMask);
  /* When the queue is full, the report is applied with the next event. */
  (void)Sch_ePostEvent(MIDI_EMBEDDED_PRIORITY, MIDI_EMBEDDED_SIGNAL_REPORT, 0);
  return 0;
}

/* The ready reports in order; only this task changes the template's
 * records, and no control task maps while it runs. */
static bool bOldestReady(void) {
  uint32_t uMask = Port_uIrqSaveDisable();
  bool bReady = uReportsReserved != 0u && abReportReady[uReportRead];
  Port_vIrqRestore(uMask);
  return bReady;
}

static void vApplyWaitingReports(void) {
  while (bOldestReady()) {
    MIDI_Template_vApplyReport(asReports[uReportRead].auData);
    uint32_t uMask = Port_uIrqSaveDisable();
    abReportReady[uReportRead] = false;
    uReportRead = (uReportRead + 1u) % MIDI_EMBEDDED_REPORT_SLOTS;
    uReportsReserved--;
    Port_vIrqRestore(uMask);
    MIDI_Embedded_vRefreshLEDs();
  }
}

static void vFeedback(MidiMessage uMessage) {
  uint32_t uChanged = MIDI_Template_uFeedback(uMessage);
  for (uint32_t i = 0; i < MIDI_TEMPLATE_PAGE_BUTTONS; i++) {
    uint8_t uColour;
    if ((uChanged & (1u << i)) != 0u && Buttons_iUpdateLED(i, &uColour) == 0) {
      (void)ROUTING_INDICATORS_eUpdateSingle(MIDI_EMBEDDED_FIRST_BUTTON_LED + i, uColour, MIDI_EMBEDDED_LED_LAYER);
    }
  }
}

void MIDI_Embedded_vTask(SchEvent *psEvent) {
  switch (psEvent->uSignal) {
    case SCH_SIGNAL_INIT:
      MIDI_Template_vInit();
      MIDI_Keys_vInit();
      MIDI_Embedded_vInitLEDs();
      break;
    case MIDI_EMBEDDED_SIGNAL_MESSAGE:
      vFeedback(psEvent->uValue);
      break;
    default:
      break;
  }
  vApplyWaitingReports();
}

void MIDI_Embedded_vCreateTask(void) {
  if (Sch_eCreateTask(MIDI_Embedded_vTask, MIDI_EMBEDDED_PRIORITY, asQueueMIDIEmbedded, MIDI_EMBEDDED_QUEUE_LENGTH,
                      SCH_SIGNAL_INIT, 0) != SCH_OK) {
    Error_Handler();
  }
}

void MIDI_Embedded_vProcessFeedback(const Ump *psUmp) {
  if (UMP_uGetMessageType(psUmp->auWords[0]) == UMP_TYPE_MIDI1_CHANNEL_VOICE) {
    (void)Sch_ePostEvent(MIDI_EMBEDDED_PRIORITY, MIDI_EMBEDDED_SIGNAL_MESSAGE, psUmp->auWords[0] & 0x00FFFFFFu);
  }
}

int32_t MIDI_Embedded_eGetStatusBuffer(void) {
  return Sch_uGetLevelQueue(MIDI_EMBEDDED_PRIORITY) > MIDI_EMBEDDED_QUEUE_ROOM_LEVEL ? 1 : 0;
}

int32_t MIDI_Embedded_iGetReport(uint8_t **ppuReport, uint32_t *puLength) {
  MIDI_Template_vGetCurrentValues(auCurrentValuesReport);
  *ppuReport = auCurrentValuesReport;
  *puLength = MIDI_EMBEDDED_REPORT_LENGTH;
  return 0;
}
