/*
 * The routing hub's control side: for each of the 8 control groups a
 * destination byte that says whether its events become MIDI (to the USB
 * host, the DIN output, Linux), HID input reports (to the USB host, Linux) or
 * are handled inside the firmware. Linux or the host set it with the output
 * report 0xA0 (the operating modes), together with the LED groups' layers.
 *
 * The bytes and masks are single bytes written only by the 0xA0 handler and
 * read by the control tasks without a lock.
 */
#ifndef ROUTING_H
#define ROUTING_H

#include <stdint.h>

#define ROUTING_CONTROL_GROUPS 8u

/* Control groups. */
#define ROUTING_GROUP_KEYS 0u
#define ROUTING_GROUP_WHEELS 1u
#define ROUTING_GROUP_PEDALS 2u
#define ROUTING_GROUP_TOUCHSTRIP 3u
#define ROUTING_GROUP_OCTAVE 4u
#define ROUTING_GROUP_ENCODERS 5u
#define ROUTING_GROUP_TEMPLATE_BUTTONS 6u
#define ROUTING_GROUP_OTHER_BUTTONS 7u

/* Bits of a destination byte; 64 or more is invalid. */
#define ROUTING_DEST_MIDI_USB 0x01u
#define ROUTING_DEST_MIDI_DIN 0x02u
#define ROUTING_DEST_MIDI_LINUX 0x04u
#define ROUTING_DEST_HID_USB 0x08u
#define ROUTING_DEST_HID_LINUX 0x10u
#define ROUTING_DEST_INTERNAL 0x20u
#define ROUTING_DEST_LIMIT 64u

/* Defaults (keys as USB MIDI, everything else HID to the USB host),
 * indicator layers 3, MIDI routing on. The detached stage and the DFU start. */
void ROUTING_vInit(void);
/* Every destination 0, MIDI routing off; indicator layers kept. Shutdown. */
void ROUTING_vDeInit(void);
/* As at power-up: everything 0, routing off. */
void ROUTING_vResetState(void);

/* Report 0xA0 (id first): bytes 1-8 the destinations of groups 0-7, bytes
 * 9-14 the layers of LED groups 0-5; valid bytes apply even when others are
 * invalid. 0, or 1 (logged) when any byte was invalid. */
int32_t ROUTING_eUpdateOperatingModes(const uint8_t *puReport);

/* Each byte below 64 replaces its group's destination. 0, or 1 when any
 * byte was invalid. */
int32_t ROUTING_CONTROLS_eUpdateDestinations(const uint8_t *puDestinations);
uint8_t ROUTING_CONTROLS_uGetDestination(uint32_t uGroup);
/* Bit k set when group k's reports go to the USB host / to Linux. */
uint8_t ROUTING_CONTROLS_uGetMaskHIDToUSB(void);
uint8_t ROUTING_CONTROLS_uGetMaskHIDToLinux(void);

/* One input report (id first, length with the id) of the groups in the bit
 * set: to the USB host and/or Linux by the masks. The sum of the send
 * results: 0 when every due send succeeded or none was due. */
int32_t ROUTING_CONTROLS_iHIDReportTx(const uint8_t *puReport, uint32_t uLength, uint32_t uGroups);

#endif
