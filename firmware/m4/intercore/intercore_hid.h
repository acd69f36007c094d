/*
 * The HID channel "rpmsg-vq-hid": input reports of the controls to Linux,
 * output reports from Linux (one report a message, its id first), handled
 * one at a time by the HID output task (priority 3).
 */
#ifndef INTERCORE_HID_H
#define INTERCORE_HID_H

#include <stdint.h>

#include "stream/virt_stream.h"

/* The report being processed; NULL while none. */
typedef struct {
  uint8_t *puData;
  uint32_t uLength;
} IntercoreHidReport;

/* Init event of the HID output task: opens the channel. */
void Intercore_HID_vInit(void);

/* One report to Linux: 0, or 3 when the stream took fewer than n bytes. */
int32_t Intercore_HID_iRemoteTx(const uint8_t *puReport, uint32_t uLength);
/* The current input reports 0x01, 0x02, 0x03 and the template's current
 * values 0xAA, in this order: 0, 3 at once when one cannot be fetched, else 3
 * for each short write. */
int32_t Intercore_HID_iSendInputReports(void);

VirtStreamRecord *Intercore_HID_psGetStream(void);
const IntercoreHidReport *Intercore_HID_psGetReportCurr(void);
void Intercore_HID_vClearReportCurr(void);

/* No stream, no report: the state at reset. */
void Intercore_HID_vResetState(void);

#endif
