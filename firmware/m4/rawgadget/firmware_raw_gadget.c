/*
 * The coprocessor firmware's host build with its USB device on the Linux
 * USB stack of the machine it runs on (raw-gadget): the firmware boots on
 * the simulator with a Linux side that only attaches, then runs a virtual
 * millisecond at a time, kept to the wall clock once its device runs, and
 * serves the kernel's USB traffic between milliseconds. It runs until it is
 * stopped; its log lines go to the standard error.
 *
 *   vq-m4-raw-gadget-K61 [raw-gadget device [driver [controller]]]
 *
 * Exit code 1 when the firmware stopped or the gadget failed.
 */
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "main/main_startup.h"
#include "port/rawgadget/raw_gadget_usb.h"
#include "sim/sim.h"

static uint64_t uWallUs(void) {
  struct timespec sNow;
  (void)clock_gettime(CLOCK_MONOTONIC, &sNow);
  return (uint64_t)sNow.tv_sec * 1000000u + (uint64_t)sNow.tv_nsec / 1000u;
}

/* Writes the log lines that came since the last call. */
static void vFlushTrace(size_t *puShown) {
  const char *pcTrace = Sim_pcGetTrace();
  size_t uLength = strlen(pcTrace);
  if (uLength > *puShown) {
    (void)fwrite(pcTrace + *puShown, 1, uLength - *puShown, stderr);
    *puShown = uLength;
  }
}

int main(int argc, char **argv) {
  RawGadgetUsb_vConfigure(argc > 1 ? argv[1] : "/dev/raw-gadget", argc > 2 ? argv[2] : "dummy_udc",
                          argc > 3 ? argv[3] : "dummy_udc.0");
  size_t uShown = 0;
  Sim_vPowerOn();
  Sim_vScheduleIpcc(1, MAIN_IPCC_CHANNEL_ATTACH);
  if (!Sim_bBoot()) {
    vFlushTrace(&uShown);
    (void)fprintf(stderr, "the firmware stopped at boot\n");
    return 1;
  }
  uint64_t uStartWallUs = 0;
  uint64_t uStartSimUs = 0;
  for (;;) {
    Sim_vRunUntil(Sim_uGetNowUs() + 1000u);
    RawGadgetUsb_vServe();
    vFlushTrace(&uShown);
    const char *pcFault = RawGadgetUsb_pcFault();
    if (Sim_bHalted() || pcFault != NULL) {
      (void)fprintf(stderr, "%s\n", pcFault != NULL ? pcFault : "the firmware stopped");
      return 1;
    }
    if (!RawGadgetUsb_bRunning()) {
      continue;
    }
    if (uStartWallUs == 0u) {
      uStartWallUs = uWallUs();
      uStartSimUs = Sim_uGetNowUs();
    }
    /* Ahead of the wall clock: wait for it, or for the kernel. */
    uint64_t uSimUs = Sim_uGetNowUs() - uStartSimUs;
    uint64_t uElapsedUs = uWallUs() - uStartWallUs;
    if (uSimUs > uElapsedUs) {
      (void)RawGadgetUsb_bWait((uint32_t)(uSimUs - uElapsedUs));
    }
  }
}
