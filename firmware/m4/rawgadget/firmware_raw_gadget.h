/*
 * The coprocessor firmware's host build with its USB device on the Linux
 * USB stack of the machine it runs on (raw-gadget): the firmware boots on
 * the simulator with the Linux side it is given, then runs a virtual
 * millisecond at a time, kept to the wall clock once its device runs, and
 * serves the kernel's USB traffic between milliseconds. It runs until it is
 * stopped; its log lines go to the standard error.
 *
 *   vq-m4-raw-gadget-K61 [--full-speed] [raw-gadget device [driver [controller]]]
 *
 * --full-speed connects at full speed only, as behind a full-speed hub.
 *
 * Lines on the standard input play the simulated keybed: "key-down <key>"
 * and "key-up <key>", the key as the keybed controller numbers it; the line
 * "usb-leds" prints the computer's LED layer on the standard output, its
 * first 42 codes in hex, and "shown-leds" what the LED driver chips show of
 * those 42 LEDs, as red,green,blue,single channel values.
 */
#ifndef FIRMWARE_RAW_GADGET_H
#define FIRMWARE_RAW_GADGET_H

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Linux as the firmware meets it, on the firmware's thread. */
typedef struct {
  /* Powers the simulator on and boots the firmware with Linux attached;
   * false when the firmware stopped. */
  bool (*bBoot)(void *pvContext);
  /* Before each virtual millisecond: Linux's messages handed over. */
  void (*vBeforeEachStep)(void *pvContext);
  void *pvContext;
} RawGadgetLinuxSide;

/* Runs the program with its command line; the exit code: 1 when the
 * firmware stopped or the gadget failed. */
int RawGadgetFirmware_iRun(int argc, char **argv, const RawGadgetLinuxSide *psLinux);

#ifdef __cplusplus
}
#endif

#endif
