/*
 * The output reports of the HID report set, from the USB host (source 0) or
 * Linux (source 1), dispatched by their id byte. A report that is taken
 * (result 0) is acknowledged exactly once, now or later, which releases it to
 * its source; a refused one (non-zero) is not, and its source releases it.
 * Reports from the USB host are dispatched in the USB interrupt, Linux's in
 * the HID output task. Each comes with the length its source received; a
 * report shorter than its id's layout is refused.
 */
#ifndef HID_OUT_H
#define HID_OUT_H

#include <stdint.h>

#define HID_SOURCE_USB 0u
#define HID_SOURCE_LINUX 1u

#define HID_REPORT_ID_OPERATING_MODES 0xA0u
#define HID_REPORT_LENGTH_OPERATING_MODES 15u
#define HID_REPORT_LENGTH_BRIGHTNESS 2u
#define HID_REPORT_LENGTH_COMMAND 33u
#define HID_REPORT_ID_BRIGHTNESS 0xF3u
#define HID_REPORT_ID_COMMAND 0xF4u

#define HID_RESULT_REFUSED 3

/* Sub-commands of the command report 0xF4 (byte 1). */
#define HID_COMMAND_RAW_DATA_MODE 2u
#define HID_COMMAND_CALIBRATE_FIRST 16u
#define HID_COMMAND_CALIBRATE_LAST 19u
#define HID_COMMAND_SAVE_CALIBRATION 21u
#define HID_COMMAND_SET_CONFIG_ITEM 34u
#define HID_COMMAND_TUNNEL_CONTROL_FRAME 0xA0u
/* The bytes of a command report after its sub-command. */
#define HID_COMMAND_PARAMETER_BYTES 31u

typedef void (*HidAcknowledge)(int32_t iResult);

/* One report, id first, of uLength bytes with the id. */
int32_t HID_Out_iReportRxCallback(const uint8_t *puReport, uint32_t uLength, uint32_t uSource,
                                  HidAcknowledge pfAcknowledge);
/* Reports 0xA0 to 0xA4 and 0xAF. */
int32_t HID_Out_iConfigRxCallback(const uint8_t *puReport, uint32_t uLength, HidAcknowledge pfAcknowledge);
/* Report 0xF4. */
int32_t HID_Out_iCommandRxCallback(const uint8_t *puReport, uint32_t uLength, HidAcknowledge pfAcknowledge);

#endif
