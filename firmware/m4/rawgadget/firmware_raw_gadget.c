/*
 * The coprocessor firmware's host build with its USB device on the Linux
 * USB stack of the machine it runs on (raw-gadget): the firmware boots on
 * the simulator with a Linux side that only attaches, then runs a virtual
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
 * first 42 codes in hex.
 *
 * Exit code 1 when the firmware stopped or the gadget failed.
 */
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "keybed/event_word.h"
#include "leds/leds_frame_buffer.h"
#include "main/main_startup.h"
#include "port/rawgadget/raw_gadget_usb.h"
#include "sim/sim.h"
#include "sim/sim_keybed.h"

#define KEY_LINE_MAX 64u
#define KEY_DOWN_VALUE 1000u
#define USB_LED_LAYER 0u
#define USB_LEDS_SHOWN 42u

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

static void vPrintUsbLeds(void) {
  const LedsFrameEntry *psLayer = NULL;
  if (LEDs_FrameBuffer_eGetPtrFrame(USB_LED_LAYER, &psLayer) != 0 || psLayer == NULL) {
    (void)printf("usb-leds: none\n");
  } else {
    (void)printf("usb-leds:");
    for (uint32_t i = 0; i < USB_LEDS_SHOWN; i++) {
      (void)printf(" %02x", psLayer[i].uCode);
    }
    (void)printf("\n");
  }
  (void)fflush(stdout);
}

static void vRunLine(const char *pcLine) {
  unsigned uKey = 0;
  if (strcmp(pcLine, "usb-leds") == 0) {
    vPrintUsbLeds();
  } else if (sscanf(pcLine, "key-down %u", &uKey) == 1 && uKey <= 0xFFu) {
    SimKeybed_vSendWord(KeybedEvent_uMake(KEYBED_EVENT_KEY_DOWN, (uint8_t)uKey, KEY_DOWN_VALUE));
  } else if (sscanf(pcLine, "key-up %u", &uKey) == 1 && uKey <= 0xFFu) {
    SimKeybed_vSendWord(KeybedEvent_uMake(KEYBED_EVENT_KEY_UP, (uint8_t)uKey, 0));
  } else {
    (void)fprintf(stderr, "unknown keybed line: %s\n", pcLine);
  }
}

/* Runs the whole lines the standard input has ready, without waiting. */
static void vReadKeys(void) {
  static char acLine[KEY_LINE_MAX];
  static size_t uLength;
  static int bClosed;
  struct pollfd sInput = {.fd = STDIN_FILENO, .events = POLLIN};
  while (!bClosed && poll(&sInput, 1, 0) == 1) {
    char cByte;
    if (read(STDIN_FILENO, &cByte, 1) != 1) {
      bClosed = 1;
    } else if (cByte == '\n') {
      acLine[uLength] = '\0';
      vRunLine(acLine);
      uLength = 0;
    } else if (uLength + 1u < sizeof acLine) {
      acLine[uLength++] = cByte;
    }
  }
}

int main(int argc, char **argv) {
  int iFirst = 1;
  const bool bFullSpeed = argc > 1 && strcmp(argv[1], "--full-speed") == 0;
  if (bFullSpeed) {
    iFirst++;
  }
  RawGadgetUsb_vConfigure(argc > iFirst ? argv[iFirst] : "/dev/raw-gadget",
                          argc > iFirst + 1 ? argv[iFirst + 1] : "dummy_udc",
                          argc > iFirst + 2 ? argv[iFirst + 2] : "dummy_udc.0", bFullSpeed);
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
    vReadKeys();
    vFlushTrace(&uShown);
    const char *pcFault = RawGadgetUsb_pcFault();
    if (Sim_bHalted() || pcFault != NULL) {
      (void)fprintf(stderr, "%s\n", pcFault != NULL ? pcFault : "the firmware stopped");
      return 1;
    }
    /* Kept to the wall clock from the device's start on. */
    if (uStartWallUs == 0u && !RawGadgetUsb_bRunning()) {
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
