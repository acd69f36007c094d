/*
 * The firmware's work of one LED update cycle on QEMU's Cortex-M4 image:
 * all 190 LEDs marked (conversion into the frame images) and every chip's
 * gains computed. Run by hand with a virtual clock of one instruction a
 * nanosecond, e.g.
 *   qemu-system-arm -M mps2-an386 -nodefaults -nic none -display none -monitor none -serial null \
 *     -semihosting-config enable=on,target=native -icount shift=0 -kernel vq_m4_led_cycle_qemu
 * It prints the instructions of one cycle, from the 1 ms tick over many cycles.
 */
#include <stdint.h>

#include "leds/leds_brightness_control.h"
#include "leds/leds_driver_frames.h"
#include "leds/leds_frame_buffer.h"
#include "leds/leds_globals.h"
#include "leds/leds_rgb_converter.h"
#include "port/port.h"
#include "port/qemu/semihosting.h"
#include "system/core_state.h"
#include "system/trace_format.h"

#define CYCLES 2000u
#define INSTRUCTIONS_PER_MS 1000000u /* -icount shift=0 */

static volatile uint32_t uMade;

int main(void) {
  (void)Port_iHalInit();
  Port_vIrqEnable();
  Core_vResetState();
  for (uint32_t uChip = 0; uChip < LEDS_DRIVER_COUNT; uChip++) {
    (void)LEDs_DriverArch_iSetupFrame(uChip, casDriverConfig[uChip].auField[LEDS_CONFIG_SCAN_LINES]);
  }
  (void)LEDs_FrameBuffer_eUpdateAll(0x46, 0);
  LEDs_Globals_vUpdateBrightness(50);
  uint32_t uStart = Port_uGetTickMs();
  for (uint32_t i = 0; i < CYCLES; i++) {
    LEDs_FrameBuffer_vForceUpdateAll();
    LEDs_RGBConverter_vUpdateNew();
    float fFactor = LEDs_Globals_fGetBrightnessFactor();
    for (uint32_t uChip = 0; uChip < LEDS_DRIVER_COUNT; uChip++) {
      uMade += LEDs_BrightnessControl_uGetGainRed(uChip, fFactor) + LEDs_BrightnessControl_uGetGainGreen(uChip, fFactor) +
               LEDs_BrightnessControl_uGetGainBlue(uChip, fFactor);
    }
  }
  uint32_t uElapsedMs = Port_uGetTickMs() - uStart;
  char acLine[96];
  (void)TraceFormat_uPrint(acLine, sizeof acLine, "LED cycle: %lu instructions\n",
                           (unsigned long)((uint64_t)uElapsedMs * INSTRUCTIONS_PER_MS / CYCLES));
  Semihosting_vWrite(acLine);
  Semihosting_vExit(true);
}
