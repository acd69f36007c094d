/*
 * The console channel "rpmsg-tty-channel": bridges the USB serial (CDC)
 * interface to a Linux terminal, from the idle loop. Linux's output is sent
 * in place from its rpmsg buffer and is dropped whenever nobody reads the
 * serial port on the computer.
 */
#ifndef INTERCORE_CONSOLE_H
#define INTERCORE_CONSOLE_H

#include <stdint.h>


/* How long a transfer to the computer may stay busy before Linux's output is dropped. */
#define INTERCORE_CONSOLE_STUCK_MS 3u

/* Opens the channel (the handshake stage). */
void Intercore_Console_vInit(void);
/* Data from the computer (USB interrupt); what the stream cannot take is
 * dropped with a message. */
void Intercore_Console_vUSBRxCallback(const uint8_t *puBytes, uint32_t uLength);

/* The serial interface stopped (USB interrupt): a piece handed over and
 * not sent stays on offer, to go out once the interface runs again. */
void Intercore_Console_vSerialStopped(void);

void Intercore_Console_vResetState(void);

#endif
