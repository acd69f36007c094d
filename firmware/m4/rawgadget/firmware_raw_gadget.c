/* The loop of the raw-gadget program (rawgadget/firmware_raw_gadget.h). */
#include "rawgadget/firmware_raw_gadget.h"

#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "keybed/event_word.h"
#include "leds/leds_frame_buffer.h"
#include "leds/leds_mapping.h"
#include "port/rawgadget/raw_gadget_usb.h"
#include "sim/sim.h"
#include "sim/sim_keybed.h"
#include "sim/sim_leds_shown.h"

/* Room for 63 characters and the terminator. */
#define KEY_LINE_MAX 64u
#define KEY_DOWN_VALUE 1000u
#define USB_LED_LAYER 0u
#define USB_LEDS_SHOWN 42u

/* Microseconds on the monotonic clock, which setting the date doesn't move; 2 s and 5500 ns give
   2000005. */
static uint64_t uWallUs(void) {
  struct timespec sNow;
  (void)clock_gettime(CLOCK_MONOTONIC, &sNow);
  return (uint64_t)sNow.tv_sec * 1000000u + (uint64_t)sNow.tv_nsec / 1000u;
}

/* Writes the log lines that came since the last call. */
static void vFlushTrace(size_t *puShown) {
  /* Counts on the trace text only growing: *puShown is the length already written, so just the
     tail beyond it goes out. */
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

/* What the driver chips show of the LEDs the computer's layer fills. */
static void vPrintShownLeds(void) {
  (void)printf("shown-leds:");
  for (uint32_t i = 0; i < USB_LEDS_SHOWN; i++) {
    const SimShownLed sShown = SimLeds_sShownEntry(LEDs_Mapping_psGetItem(i));
    (void)printf(" %u,%u,%u,%u", sShown.uRed, sShown.uGreen, sShown.uBlue, sShown.uSingle);
  }
  (void)printf("\n");
  (void)fflush(stdout);
}

/* Fixed words are compared whole before the key patterns are tried. A key above 255 fails its
   branch and ends as an unknown line: "key-down 300" is reported, not cut to key 44. */
static void vRunLine(const char *pcLine) {
  unsigned uKey = 0;
  if (strcmp(pcLine, "usb-leds") == 0) {
    vPrintUsbLeds();
  } else if (strcmp(pcLine, "shown-leds") == 0) {
    vPrintShownLeds();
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
  /* Static, because a line may arrive in pieces over several calls; the partial text waits here
     for its newline. */
  static char acLine[KEY_LINE_MAX];
  static size_t uLength;
  static int bClosed;
  struct pollfd sInput = {.fd = STDIN_FILENO, .events = POLLIN};
  /* The zero timeout keeps the loop from stalling on input. */
  while (!bClosed && poll(&sInput, 1, 0) == 1) {
    char cByte;
    if (read(STDIN_FILENO, &cByte, 1) != 1) {
      /* End of input or a read error closes the input for good; otherwise poll would keep
         reporting it ready and this loop would not end. */
      bClosed = 1;
    } else if (cByte == '\n') {
      acLine[uLength] = '\0';
      vRunLine(acLine);
      uLength = 0;
    } else if (uLength + 1u < sizeof acLine) {
      /* Characters past the 63rd are dropped, which leaves room for the terminator; the shortened
         line still runs at its newline. */
      acLine[uLength++] = cByte;
    }
  }
}

int RawGadgetFirmware_iRun(int argc, char **argv, const RawGadgetLinuxSide *psLinux) {
  /* Index of the first positional argument, moved up by one when the option is present. */
  int iFirst = 1;
  const bool bFullSpeed = argc > 1 && strcmp(argv[1], "--full-speed") == 0;
  if (bFullSpeed) {
    iFirst++;
  }
  /* Has to come before the boot, so that the paths and speed are set when the firmware starts its
     USB device. */
  RawGadgetUsb_vConfigure(argc > iFirst ? argv[iFirst] : "/dev/raw-gadget",
                          argc > iFirst + 1 ? argv[iFirst + 1] : "dummy_udc",
                          argc > iFirst + 2 ? argv[iFirst + 2] : "dummy_udc.0", bFullSpeed);
  size_t uShown = 0;
  if (!psLinux->bBoot(psLinux->pvContext)) {
    /* The log goes out first, so the reason for the stop appears above the message. */
    vFlushTrace(&uShown);
    (void)fprintf(stderr, "the firmware stopped at boot\n");
    return 1;
  }
  uint64_t uStartWallUs = 0;
  uint64_t uStartSimUs = 0;
  for (;;) {
    psLinux->vBeforeEachStep(psLinux->pvContext);
    Sim_vRunUntil(Sim_uGetNowUs() + 1000u);
    RawGadgetUsb_vServe();
    vReadKeys();
    /* Flushed ahead of the stop check below, so the last log lines are out before the program
       returns. */
    vFlushTrace(&uShown);
    const char *pcFault = RawGadgetUsb_pcFault();
    if (Sim_bHalted() || pcFault != NULL) {
      (void)fprintf(stderr, "%s\n", pcFault != NULL ? pcFault : "the firmware stopped");
      return 1;
    }
    /* Kept to the wall clock from the device's start on. */
    if (uStartWallUs == 0u && !RawGadgetUsb_bRunning()) {
      /* Until the device runs, virtual time goes as fast as the machine allows. Zero in
         uStartWallUs marks that the start isn't taken yet; once it is, this test no longer
         applies. */
      continue;
    }
    /* Both clocks are sampled together once, so the differences below count from the same moment. */
    if (uStartWallUs == 0u) {
      uStartWallUs = uWallUs();
      uStartSimUs = Sim_uGetNowUs();
    }
    /* Ahead of the wall clock: wait for it, or for the kernel. */
    uint64_t uSimUs = Sim_uGetNowUs() - uStartSimUs;
    uint64_t uElapsedUs = uWallUs() - uStartWallUs;
    /* With 5000 us simulated and 3200 us elapsed, the wait is up to 1800 us. When the simulation
       lags there is no wait, and the steps run back to back until it has caught up. */
    if (uSimUs > uElapsedUs) {
      (void)RawGadgetUsb_bWait((uint32_t)(uSimUs - uElapsedUs));
    }
  }
}
