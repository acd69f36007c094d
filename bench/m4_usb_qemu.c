/*
 * The USB MIDI burst buffer's append on QEMU's Cortex-M4 image: an append
 * runs with interrupts disabled from its room check to its last pointer, so
 * its instructions are the latency it adds to every interrupt. Printed
 * beside a plain copy of the same UMP, the goal being no interrupts-off
 * section much longer than one UMP copy. Run by hand with a virtual clock of
 * one instruction a nanosecond, e.g.
 *   qemu-system-arm -M mps2-an386 -nodefaults -nic none -display none -monitor none -serial null \
 *     -semihosting-config enable=on,target=native -icount shift=0 -kernel vq_m4_usb_qemu
 */
#include <stdint.h>
#include <stddef.h>

#include "port/port.h"
#include "port/qemu/semihosting.h"
#include "system/core_state.h"
#include "system/trace_format.h"
#include "usb/usbd_midi_burst.h"

#define ROUNDS 400000u
#define INSTRUCTIONS_PER_MS 1000000u /* -icount shift=0 */

/* A 128-bit UMP (SysEx8), the longest packet. */
static const uint32_t cauUmp[4] = {0x50000102u, 0x03040506u, 0x0708090Au, 0x0B0C0D0Eu};
static volatile uint32_t auCopy[4];
static volatile uint32_t uTaken;

static uint32_t uInstructionsPerRound(uint32_t uStartMs, uint32_t uEndMs) {
  return (uint32_t)((uint64_t)(uEndMs - uStartMs) * INSTRUCTIONS_PER_MS / ROUNDS);
}

static void vPrint(const char *pcWhat, uint32_t uInstructions) {
  char acLine[96];
  (void)TraceFormat_uPrint(acLine, sizeof acLine, "%s: %lu instructions\n", pcWhat, (unsigned long)uInstructions);
  Semihosting_vWrite(acLine);
}

int main(void) {
  (void)Port_iHalInit();
  Port_vIrqEnable();
  Core_vResetState();
  USBD_MIDI_Burst_vFlush();

  uint32_t uStart = Port_uGetTickMs();
  for (uint32_t i = 0; i < ROUNDS; i++) {
    for (uint32_t w = 0; w < 4u; w++) {
      auCopy[w] = cauUmp[w];
    }
  }
  uint32_t uCopy = uInstructionsPerRound(uStart, Port_uGetTickMs());

  /* Each round appends one UMP; every 64th takes the chunks, so that the
   * appends meet the wrap and a chunk in transfer too. */
  uStart = Port_uGetTickMs();
  for (uint32_t i = 0; i < ROUNDS; i++) {
    (void)USBD_MIDI_Burst_eAppend(cauUmp, sizeof cauUmp);
    if (i % 64u == 63u) {
      const uint8_t *puChunk = NULL;
      uTaken += USBD_MIDI_Burst_uTakeChunk(&puChunk);
    }
  }
  uint32_t uAppend = uInstructionsPerRound(uStart, Port_uGetTickMs());

  vPrint("UMP copy", uCopy);
  vPrint("burst append, interrupts off (with a 64th of a chunk take)", uAppend);
  Semihosting_vExit(true);
}
