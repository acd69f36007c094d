/*
 * The interrupts-off sections of the USB data paths' appends on QEMU's
 * Cortex-M4 image, printed beside a plain copy of one UMP, the goal being no
 * interrupts-off section much longer than one UMP copy: the USB MIDI burst
 * buffer's append (interrupts disabled from its room check to its last
 * pointer, so its instructions are the latency it adds to every interrupt),
 * and a task's append to a virtual stream whose Linux lends no buffer just
 * then (the piece goes into the transmit ring). The longest sections are
 * timed with the SysTick counter (one count every 40 instructions) by
 * wrapping the port's interrupt mask functions at link time; Linux's rpmsg
 * side is a stand-in that lends no buffer. Run by hand with a virtual clock
 * of one instruction a nanosecond, e.g.
 *   qemu-system-arm -M mps2-an386 -nodefaults -nic none -display none -monitor none -serial null \
 *     -semihosting-config enable=on,target=native -icount shift=0 -kernel vq_m4_usb_qemu
 */
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "openamp/openamp.h"
#include "port/port.h"
#include "port/qemu/semihosting.h"
#include "stream/virt_stream.h"
#include "system/core_state.h"
#include "system/trace_format.h"
#include "usb/usbd_midi_burst.h"

#define ROUNDS 400000u
#define APPENDS 2000u
#define INSTRUCTIONS_PER_MS 1000000u /* -icount shift=0 */
#define SYSTICK_COUNTS_PER_MS 25000u /* the QEMU board's 25 MHz SysTick */
#define INSTRUCTIONS_PER_COUNT (INSTRUCTIONS_PER_MS / SYSTICK_COUNTS_PER_MS)

/* A 128-bit UMP (SysEx8), the longest packet. */
static const uint32_t cauUmp[4] = {0x50000102u, 0x03040506u, 0x0708090Au, 0x0B0C0D0Eu};
static volatile uint32_t auCopy[4];
static volatile uint32_t uTaken;

/* ---- Linux lends no buffer ---------------------------------------------- */

int32_t OPENAMP_create_endpoint(RpmsgEndpoint *psEndpoint, const char *pcName, uint32_t uAddressRemote,
                                RpmsgReceive pfReceive) {
  (void)pcName;
  psEndpoint->uAddressRemote = uAddressRemote;
  psEndpoint->pfReceive = pfReceive;
  return 0;
}

uint8_t *rpmsg_get_tx_payload_buffer(RpmsgEndpoint *psEndpoint, uint32_t *puRoom) {
  (void)psEndpoint;
  *puRoom = 0;
  return NULL;
}

int32_t rpmsg_send_nocopy(RpmsgEndpoint *psEndpoint, uint8_t *puPayload, uint32_t uLength) {
  (void)psEndpoint;
  (void)puPayload;
  return (int32_t)uLength;
}

void rpmsg_hold_rx_buffer(RpmsgEndpoint *psEndpoint, uint8_t *puPayload) {
  (void)psEndpoint;
  (void)puPayload;
}

void rpmsg_release_rx_buffer(RpmsgEndpoint *psEndpoint, uint8_t *puPayload) {
  (void)psEndpoint;
  (void)puPayload;
}

/* ---- interrupts-off sections ------------------------------------------- */

uint32_t __real_Port_uIrqSaveDisable(void);
void __real_Port_vIrqRestore(uint32_t uMask);

static uint32_t uOffAt;
static uint32_t uLongestCounts;

/* A section starts where interrupts were enabled before. */
uint32_t __wrap_Port_uIrqSaveDisable(void) {
  uint32_t uMask = __real_Port_uIrqSaveDisable();
  if (uMask == 0u) {
    uOffAt = Port_uGetSysTickValue();
  }
  return uMask;
}

/* SysTick counts down and reloads meanwhile. */
void __wrap_Port_vIrqRestore(uint32_t uMask) {
  if (uMask == 0u) {
    uint32_t uCounts = (uOffAt + SYSTICK_COUNTS_PER_MS - Port_uGetSysTickValue()) % SYSTICK_COUNTS_PER_MS;
    if (uCounts > uLongestCounts) {
      uLongestCounts = uCounts;
    }
  }
  __real_Port_vIrqRestore(uMask);
}

/* ---- the measurements --------------------------------------------------- */

static uint32_t uInstructionsPerRound(uint32_t uStartMs, uint32_t uEndMs) {
  return (uint32_t)((uint64_t)(uEndMs - uStartMs) * INSTRUCTIONS_PER_MS / ROUNDS);
}

static VirtStreamRecord sStream;
static uint8_t auRing[1024];
static uint8_t auPiece[512];

static void vOpenStream(void) {
  static const VirtStreamConfig csConfig = {
      .pcName = "bench",
      .puBufferTx = auRing,
      .uSizeTx = sizeof auRing,
      .uLevelCritical = sizeof auRing,
      .uLevelLow = 0,
      .iPayloadMax = VIRT_STREAM_NO_PAYLOAD_LIMIT,
      .uModeOpen = 0,
  };
  (void)VIRT_STREAM_eInit(&sStream, &csConfig);
}

/* The longest interrupts-off section of task appends of the piece, in
 * instructions; the ring is emptied whenever it is full. */
static uint32_t uLongestOffForAppends(const uint8_t *puPiece, uint32_t uLength) {
  vOpenStream();
  uLongestCounts = 0;
  for (uint32_t i = 0; i < APPENDS; i++) {
    if (VIRT_STREAM_uTransmit(&sStream, puPiece, uLength) != uLength) {
      vOpenStream();
    }
  }
  return uLongestCounts * INSTRUCTIONS_PER_COUNT;
}

static void vPrint(const char *pcWhat, uint32_t uInstructions) {
  char acLine[128];
  (void)TraceFormat_uPrint(acLine, sizeof acLine, "%s: %lu instructions\n", pcWhat, (unsigned long)uInstructions);
  Semihosting_vWrite(acLine);
}

int main(void) {
  (void)Port_iHalInit();
  Port_vIrqEnable();
  Core_vResetState();
  USBD_MIDI_Burst_vFlush();
  for (uint32_t i = 0; i < sizeof auPiece; i++) {
    auPiece[i] = (uint8_t)i;
  }

  uint32_t uStart = Port_uGetTickMs();
  for (uint32_t i = 0; i < ROUNDS; i++) {
    for (uint32_t w = 0; w < 4u; w++) {
      auCopy[w] = cauUmp[w];
    }
  }
  uint32_t uCopy = uInstructionsPerRound(uStart, Port_uGetTickMs());

  /* Each round appends one UMP; every 64th takes the chunks, so that the
   * appends meet the wrap and a chunk in transfer too. */
  uLongestCounts = 0;
  uStart = Port_uGetTickMs();
  for (uint32_t i = 0; i < ROUNDS; i++) {
    (void)USBD_MIDI_Burst_eAppend(cauUmp, sizeof cauUmp);
    if (i % 64u == 63u) {
      const uint8_t *puChunk = NULL;
      uTaken += USBD_MIDI_Burst_uTakeChunk(&puChunk);
    }
  }
  uint32_t uAppend = uInstructionsPerRound(uStart, Port_uGetTickMs());
  uint32_t uAppendOff = uLongestCounts * INSTRUCTIONS_PER_COUNT;

  vPrint("UMP copy", uCopy);
  vPrint("burst append, interrupts off (with a 64th of a chunk take and the timing wrapper)", uAppend);
  vPrint("longest interrupts-off section of the burst appends (40-instruction steps)", uAppendOff);
  vPrint("longest interrupts-off section, task appends of one UMP to a stream (40-instruction steps)",
         uLongestOffForAppends((const uint8_t *)cauUmp, sizeof cauUmp));
  vPrint("longest interrupts-off section, task appends of a 512-byte USB packet to a stream (40-instruction steps)",
         uLongestOffForAppends(auPiece, sizeof auPiece));
  Semihosting_vExit(true);
}
