/*
 * The current input and feature reports of the HID report set, served on
 * request (USB GET_REPORT, and Linux's request for input reports 1 to 3).
 * Reports start with their id byte; lengths count it.
 */
#ifndef HID_IN_H
#define HID_IN_H

#include <stdint.h>

#define HID_REPORT_ID_BUTTONS 0x01u
#define HID_REPORT_ID_ENCODERS_PEDALS 0x02u
#define HID_REPORT_ID_TOUCHSTRIP 0x03u
#define HID_REPORT_ID_TOUCHSTRIP_SLIDER 0x04u /* K32 */
#define HID_REPORT_ID_PITCH_MOD 0x05u         /* K32 */
#define HID_REPORT_ID_CURRENT_VALUES 0xAAu
#define HID_REPORT_ID_PAGE_FIRST 0xD0u
#define HID_REPORT_ID_PAGE_LAST 0xDFu
#define HID_FEATURE_REPORT_LENGTH 33u

#define HID_RESULT_UNKNOWN_REPORT 3

/* A pointer to the current report with its id, and its length: 0; 3 for an
 * id without a report (0 included); a persistent-data page that cannot be
 * read gives that module's result. Feature reports 0xD0-0xDF are copies of
 * the 32-byte pages of the persistent image, in one buffer shared by all. */
int32_t HID_In_iGetReportPtr(uint32_t uId, uint8_t **ppuData, uint32_t *puLength);

#endif
