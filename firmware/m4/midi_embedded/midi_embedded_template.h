/*
 * The MIDI template of template mode: up to 16 pages of eight template
 * buttons and eight encoders, the working copies of the current page, the
 * footswitches, pedals, wheels and touch strip, and the 16 key zones with
 * the zone of every note. It starts as the default template and is replaced
 * by the template reports 0xA1-0xA4 and 0xAF, which the embedded-MIDI task
 * applies; the mappers in the control tasks change only current values.
 */
#ifndef MIDI_EMBEDDED_TEMPLATE_H
#define MIDI_EMBEDDED_TEMPLATE_H

#include <stdbool.h>
#include <stdint.h>

#include "midi_embedded/midi_embedded_records.h"

#define MIDI_TEMPLATE_PAGES 16u
#define MIDI_TEMPLATE_PAGE_BUTTONS 8u
#define MIDI_TEMPLATE_ENCODERS 8u
#define MIDI_TEMPLATE_BUTTONS_FS 16u /* 0-7 the page's buttons, 8-15 footswitches */
#define MIDI_TEMPLATE_FIRST_FOOTSWITCH 8u
#define MIDI_TEMPLATE_FOOTSWITCHES 8u
#define MIDI_TEMPLATE_PEDALS 4u
#define MIDI_TEMPLATE_WHEELS 2u
#define MIDI_TEMPLATE_KEYZONES 16u
#define MIDI_TEMPLATE_NOTES 128u
#define MIDI_TEMPLATE_NO_PAGE 255u

/* Report ids. */
#define MIDI_TEMPLATE_REPORT_PAGE 0xA1u
#define MIDI_TEMPLATE_REPORT_WHEELS_STRIP 0xA2u
#define MIDI_TEMPLATE_REPORT_PEDALS 0xA3u
#define MIDI_TEMPLATE_REPORT_KEYZONES 0xA4u
#define MIDI_TEMPLATE_REPORT_PAGE_SELECT 0xAFu
#define MIDI_TEMPLATE_REPORT_CURRENT_VALUES 0xAAu
/* The largest template report with its id (0xA1). */
#define MIDI_TEMPLATE_REPORT_MAX 204u
/* Report 0xAA with its id: 31 little-endian values. */
#define MIDI_TEMPLATE_CURRENT_VALUES_LENGTH 63u

/* A key zone (8 bytes in report 0xA4). */
#define MIDI_ZONE_RUNS_TO_TOP 0x80u
#define MIDI_ZONE_OFF 0x80u
#define MIDI_ZONE_CURVE(settings) ((settings) & 0x0Fu)
#define MIDI_ZONE_LED(settings) (((settings) >> 4) & 7u)

typedef struct {
  uint8_t uEnd; /* highest note; bit 7: runs to 127 */
  int8_t iTranspose;
  uint8_t uChannel;
  uint8_t uSettings; /* curve, LED mode, off */
  uint8_t uColourA;
  uint8_t uColourB;
} MidiKeyzone;

typedef struct {
  MidiControlRecord asButtons[MIDI_TEMPLATE_PAGE_BUTTONS];
  MidiControlRecord asERPs[MIDI_TEMPLATE_ENCODERS];
  uint8_t auLEDColours[MIDI_TEMPLATE_PAGE_BUTTONS]; /* colour indexes 0-31 */
} MidiTemplatePage;

typedef struct {
  uint8_t uZone;
  uint8_t uLatch;
} MidiNoteInfo;

typedef struct {
  MidiTemplatePage pageData[MIDI_TEMPLATE_PAGES];
  uint8_t uPageCount;
  uint8_t uPageCurrent;
  MidiControlRecord arrButtonFS[MIDI_TEMPLATE_BUTTONS_FS];
  MidiControlRecord arrERPs[MIDI_TEMPLATE_ENCODERS];
  uint8_t arrButtonLEDs[MIDI_TEMPLATE_PAGE_BUTTONS];
  MidiControlRecord arrPedals[MIDI_TEMPLATE_PEDALS];
  MidiControlRecord arrWheels[MIDI_TEMPLATE_WHEELS];
  MidiControlRecord sTouchstrip;
  uint8_t uTouchstripColourTip;
  uint8_t uTouchstripColourTail;
  MidiKeyzone arrKeyzones[MIDI_TEMPLATE_KEYZONES];
  MidiNoteInfo arrNoteInfo[MIDI_TEMPLATE_NOTES];
  uint16_t arrERPValues[MIDI_TEMPLATE_ENCODERS]; /* the positions the encoders last followed */
  uint16_t uDeadZoneWidth;
} MidiTemplate;

MidiTemplate *MIDI_Template_psGet(void);

/* The default template: two pages, page 0 selected; dead zone 80, the touch
 * strip's colours 0x2C (tip) and 0x2D (tail). */
void MIDI_Template_vInit(void);
/* 0, or 1 refused: a page at or above the count, or the current one. */
int32_t MIDI_Template_iSelectPage(uint32_t uPage);
/* The size of a template report with its id, 0 for another id. */
uint32_t MIDI_Template_uGetReportLength(uint32_t uId);
/* Applies a report of that size (id first). */
void MIDI_Template_vApplyReport(const uint8_t *puReport);
/* A message from a control or the host into every stored page below the
 * count and the working copies: the bits of the working-copy buttons whose
 * value changed. */
uint32_t MIDI_Template_uFeedback(MidiMessage uMessage);
/* Report 0xAA (id first) with the current values. */
void MIDI_Template_vGetCurrentValues(uint8_t *puReport);

#endif
