#include "leds/leds_hid_interface.h"

#include <stdbool.h>
#include <stddef.h>

#include "config/m4_model.h"
#include "leds/leds_frame_buffer.h"
#include "port/port.h"
#include "scheduler/scheduler_core.h"

/* The LEDs of the reports 0x80-0x83, by the id's low two bits. */
typedef struct {
  uint8_t uFirst;
  uint8_t uCount;
} LedsReportRange;

#if defined(M4_MODEL_K32)
static const LedsReportRange casLEDReportDef[4] = {{0, 42}, {46, 18}, {76, 32}, {164, 26}};
#else
static const LedsReportRange casLEDReportDef[4] = {{0, 42}, {46, 30}, {76, M4_LED_KEY_COUNT}, {164, 0}};
#endif

typedef struct {
  const uint8_t *puReport;
  uint32_t uLayer;
  HidAcknowledge pfAcknowledge;
} LedsQueuedReport;

/* A ring with a count: all 18 entries usable, full never mistaken for empty. */
static LedsQueuedReport asBufferLEDsHIDIntf[LEDS_REPORT_QUEUE_LENGTH];
static uint32_t uIndexRead;
static uint32_t uQueued;

uint32_t LEDs_HIDInterface_uGetReportLength(uint32_t uId) { return 1u + casLEDReportDef[uId & 3u].uCount; }

void LEDs_HIDInterface_vResetState(void) {
  uIndexRead = 0;
  uQueued = 0;
}

/* Queued and told to the LED task in one step with interrupts disabled, so
 * that the other sender cannot queue in between: a report whose event the
 * task's queue refuses is still the last one queued and nobody has seen it,
 * and it is taken back before the sender hears of the refusal. */
int32_t LEDs_HIDInterface_eReportRxCallback(const uint8_t *puReport, uint32_t uLayer, HidAcknowledge pfAcknowledge) {
  uint32_t uMask = Port_uIrqSaveDisable();
  if (uQueued == LEDS_REPORT_QUEUE_LENGTH) {
    Port_vIrqRestore(uMask);
    (void)Sch_ePostEvent(LEDS_TASK_PRIORITY, LEDS_SIGNAL_REPORT_ERROR, 0);
    return 1;
  }
  asBufferLEDsHIDIntf[(uIndexRead + uQueued) % LEDS_REPORT_QUEUE_LENGTH] =
      (LedsQueuedReport){puReport, uLayer, pfAcknowledge};
  uQueued++;
  bool bPosted = Sch_ePostEvent(LEDS_TASK_PRIORITY, LEDS_SIGNAL_REPORT_RECEIVED, 0) == SCH_OK;
  if (!bPosted) {
    uQueued--; /* nobody would apply or acknowledge it */
  }
  Port_vIrqRestore(uMask);
  return bPosted ? 0 : 1;
}

uint32_t LEDs_HIDInterface_uGetQueued(void) { return uQueued; }

void LEDs_HIDInterface_vParseNext(void) {
  uint32_t uMask = Port_uIrqSaveDisable();
  bool bEmpty = uQueued == 0u;
  LedsQueuedReport sEntry = asBufferLEDsHIDIntf[uIndexRead];
  Port_vIrqRestore(uMask);
  if (bEmpty) {
    return;
  }
  const LedsReportRange *psRange = &casLEDReportDef[sEntry.puReport[0] & 3u];
  for (uint32_t i = 0; i < psRange->uCount; i++) {
    (void)LEDs_FrameBuffer_eUpdateSingle(psRange->uFirst + i, sEntry.puReport[1u + i], sEntry.uLayer);
  }
  /* The slot is free before the sender hears of it: its next report may
   * come inside the acknowledge. */
  uMask = Port_uIrqSaveDisable();
  uIndexRead = (uIndexRead + 1u) % LEDS_REPORT_QUEUE_LENGTH;
  uQueued--;
  Port_vIrqRestore(uMask);
  if (sEntry.pfAcknowledge != NULL) {
    sEntry.pfAcknowledge(0);
  }
}
