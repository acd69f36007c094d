/*
 * The vendor HID report descriptor of the report set (1001 bytes; the K32
 * build 934), built once from the table of reports and their fields: a
 * vendor application collection holding one logical collection per report.
 */
#ifndef HID_REPORT_DESCRIPTOR_H
#define HID_REPORT_DESCRIPTOR_H

#include <stdint.h>

#include "config/m4_model.h"

#if defined(M4_MODEL_K32)
#define HID_REPORT_DESCRIPTOR_LENGTH 934u
#else
#define HID_REPORT_DESCRIPTOR_LENGTH 1001u
#endif

/* The descriptor and its length (built on the first call). */
const uint8_t *HID_puGetReportDescriptor(uint32_t *puLength);

/* Writes the descriptor into a buffer: its length, or 0 when it does not fit. */
uint32_t HID_uBuildReportDescriptor(uint8_t *puOut, uint32_t uSize);

#endif
