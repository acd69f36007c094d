/*
 * Interrupt latency the USB paths add, on QEMU's Cortex-M4 image: the
 * interrupts-off sections of the USB MIDI burst buffer's append and of a
 * task's append to a virtual stream whose Linux lends no buffer just then,
 * beside a plain copy of one UMP (the goal: no section longer than about one
 * UMP copy), and vendor request 0x82, which reads an LED driver register in
 * the USB interrupt and keeps the interrupts of its priority and below
 * waiting for its instructions and the bus's three bytes.
 *
 * The sections are timed with the SysTick counter (25 MHz of virtual time)
 * by wrapping the port's interrupt mask functions at link time; the
 * wrapper's own share is measured on an empty section and taken off. Run by
 * hand with a virtual clock of one instruction every 64 ns, so that one
 * SysTick count is 0.625 instructions:
 *   qemu-system-arm -M mps2-an386 -nodefaults -nic none -display none -monitor none -serial null \
 *     -semihosting-config enable=on,target=native -icount shift=6 -kernel vq_m4_usb_qemu
 * Linux's rpmsg side and the LED chips' SPI bus are stand-ins: the rpmsg
 * side lends no buffer, the bus answers at once (its transfer time is the
 * clock tree's and is printed beside the instructions).
 */
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "leds/leds_driver_arch.h"
#include "leds/leds_fsm.h"
#include "leds/leds_self_test.h"
#include "openamp/openamp.h"
#include "port/port.h"
#include "port/qemu/semihosting.h"
#include "stream/virt_stream.h"
#include "system/core_state.h"
#include "system/trace_format.h"
#include "usb/usbd_midi_burst.h"
#include "usb/usbd_vendor_handlers.h"

#define ROUNDS 50000u
#define APPENDS 2000u
#define NS_PER_INSTRUCTION 64u /* -icount shift=6 */
#define NS_PER_COUNT 40u       /* the QEMU board's 25 MHz SysTick */
#define SYSTICK_COUNTS_PER_MS 25000u

/* The chip's core clock and the LED buses' SPI clocks: SPI3 from PLL3 Q
 * (24.58 MHz) divided by 32, SPI5 from APB2 (104.44 MHz) divided by 128. */
#define CORE_CLOCK_KHZ 208880u
#define SPI3_CLOCK_HZ 768000u
#define SPI5_CLOCK_HZ 816000u
#define REGISTER_TRANSFER_BITS 24u

/* A 128-bit UMP (SysEx8), the longest packet. */
static const uint32_t cauUmp[4] = {0x50000102u, 0x03040506u, 0x0708090Au, 0x0B0C0D0Eu};
static volatile uint32_t auCopy[4];

/* One UMP's words from memory to memory, as a call: the loads cannot be
 * hoisted out of the rounds. */
__attribute__((noinline)) static void vCopyUmp(volatile uint32_t *puTo, const uint32_t *puFrom) {
  for (uint32_t w = 0; w < 4u; w++) {
    puTo[w] = puFrom[w];
  }
}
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

/* ---- the LED chips' bus answers at once -------------------------------- */

void Port_vConfigureOutput(char cPort, uint32_t uPin) {
  (void)cPort;
  (void)uPin;
}

static volatile uint32_t uPinLevels;

void Port_vWritePin(char cPort, uint32_t uPin, bool bLevel) {
  (void)cPort;
  uPinLevels = bLevel ? uPinLevels | 1u << uPin : uPinLevels & ~(1u << uPin);
}

void Port_vSpiRegisterCallbacks(const PortSpiCallbacks *psCallbacks) { (void)psCallbacks; }

int32_t Port_iSpiTransmitReceive(PortSpi eSpi, const uint8_t *puTx, uint8_t *puRx, uint32_t uLength,
                                 uint32_t uTimeoutMs) {
  (void)eSpi;
  (void)uTimeoutMs;
  for (uint32_t i = 0; i < uLength; i++) {
    if (puRx != NULL) {
      puRx[i] = puTx[i];
    }
  }
  return 0;
}

int32_t Port_iSpiTransmit(PortSpi eSpi, const uint8_t *puBytes, uint32_t uLength, uint32_t uTimeoutMs) {
  return Port_iSpiTransmitReceive(eSpi, puBytes, NULL, uLength, uTimeoutMs);
}

int32_t Port_iSpiTransmitDma(PortSpi eSpi, const uint8_t *puBytes, uint32_t uLength) {
  (void)eSpi;
  (void)puBytes;
  (void)uLength;
  return 0;
}

int32_t Port_iSpiAbort(PortSpi eSpi) {
  (void)eSpi;
  return 0;
}

void LEDs_FSM_vFrameTxCpltCallback(void) {}

int32_t LEDs_SelfTest_iGetResult(const uint8_t **ppuResult, uint32_t *puLength, uint32_t *puState) {
  *ppuResult = NULL;
  *puLength = 0;
  *puState = LEDS_SELF_TEST_STATE_RUNNING;
  return 0;
}

/* The data stage the request starts. */
static volatile uint8_t uSent;

uint8_t USBD_eCtlSendData(const uint8_t *puData, uint16_t uLength) {
  uSent = uLength != 0u ? puData[0] : 0u;
  return USBD_OK;
}

uint8_t USBD_Vendor_eSendClamped(const uint8_t *puData, uint32_t uAvailable, uint16_t uAsked) {
  return USBD_eCtlSendData(puData, (uint16_t)(uAvailable < uAsked ? uAvailable : uAsked));
}

/* ---- interrupts-off sections ------------------------------------------- */

uint32_t __real_Port_uIrqSaveDisable(void);
void __real_Port_vIrqRestore(uint32_t uMask);

static uint32_t uOffAt;
static uint32_t uLongestCounts;
/* The wrapper's own counts inside a section, measured on an empty one. */
static uint32_t uWrapperCounts;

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
  return (uint32_t)((uint64_t)(uEndMs - uStartMs) * 1000000u / NS_PER_INSTRUCTION / ROUNDS);
}

/* The longest section since uLongestCounts was cleared, without the
 * wrapper's share, in tenths of an instruction. */
static uint32_t uLongestTenths(void) {
  uint32_t uCounts = uLongestCounts > uWrapperCounts ? uLongestCounts - uWrapperCounts : 0u;
  return uCounts * NS_PER_COUNT * 10u / NS_PER_INSTRUCTION;
}

static void vMeasureWrapper(void) {
  uLongestCounts = 0;
  for (uint32_t i = 0; i < APPENDS; i++) {
    Port_vIrqRestore(Port_uIrqSaveDisable());
  }
  uWrapperCounts = uLongestCounts;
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
 * tenths of an instruction; the ring is emptied whenever it is full. */
static uint32_t uLongestOffForAppends(const uint8_t *puPiece, uint32_t uLength) {
  vOpenStream();
  uLongestCounts = 0;
  for (uint32_t i = 0; i < APPENDS; i++) {
    if (VIRT_STREAM_uTransmit(&sStream, puPiece, uLength) != uLength) {
      vOpenStream();
    }
  }
  return uLongestTenths();
}

static void vPrint(const char *pcWhat, uint32_t uValue, const char *pcUnit) {
  char acLine[160];
  (void)TraceFormat_uPrint(acLine, sizeof acLine, "%s: %lu %s\n", pcWhat, (unsigned long)uValue, pcUnit);
  Semihosting_vWrite(acLine);
}

static void vPrintTenths(const char *pcWhat, uint32_t uTenths) {
  char acLine[160];
  (void)TraceFormat_uPrint(acLine, sizeof acLine, "%s: %lu.%lu instructions\n", pcWhat, (unsigned long)(uTenths / 10u),
                           (unsigned long)(uTenths % 10u));
  Semihosting_vWrite(acLine);
}

/* 0x82 on chip 0 (SPI3) and the last chip (SPI5), as the setup stage's
 * dispatch calls it in the USB interrupt. */
static uint32_t uRegisterReadInstructions(uint32_t uChip) {
  const VendorRequest *psRead = NULL;
  for (uint32_t i = 0; i < USBD_Vendor_uLedRequestsInCount; i++) {
    if (USBD_Vendor_asLedRequestsIn[i].uRequest == 0x82u) {
      psRead = &USBD_Vendor_asLedRequestsIn[i];
    }
  }
  const UsbdSetupRequest csRequest = {.bmRequestType = 0xC0u, .bRequest = 0x82u, .wValue = 0,
                                      .wIndex = (uint16_t)(uChip << 8 | 0x1Au), .wLength = 1u};
  uint32_t uFailed = 0;
  uint32_t uStart = Port_uGetTickMs();
  for (uint32_t i = 0; i < ROUNDS; i++) {
    uFailed += psRead->pfHandler(&csRequest) != USBD_OK;
  }
  uint32_t uInstructions = uInstructionsPerRound(uStart, Port_uGetTickMs());
  return uFailed == 0u ? uInstructions : 0u;
}

/* The interrupt latency 0x82 adds on the chip: its instructions at one a
 * core cycle (a lower bound) and the register transfer on the bus. */
static uint32_t uRegisterReadNs(uint32_t uInstructions, uint32_t uSpiClockHz) {
  return uInstructions * 1000000u / CORE_CLOCK_KHZ + REGISTER_TRANSFER_BITS * 1000000u / (uSpiClockHz / 1000u);
}

int main(void) {
  (void)Port_iHalInit();
  Port_vIrqEnable();
  Core_vResetState();
  LEDs_DriverArch_vInit();
  USBD_MIDI_Burst_vFlush();
  vMeasureWrapper();
  for (uint32_t i = 0; i < sizeof auPiece; i++) {
    auPiece[i] = (uint8_t)i;
  }

  uint32_t uStart = Port_uGetTickMs();
  for (uint32_t i = 0; i < ROUNDS; i++) {
    vCopyUmp(auCopy, cauUmp);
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
  uint32_t uAppendOff = uLongestTenths();
  uint32_t uUmpOff = uLongestOffForAppends((const uint8_t *)cauUmp, sizeof cauUmp);
  uint32_t uPacketOff = uLongestOffForAppends(auPiece, sizeof auPiece);
  uint32_t uReadSpi3 = uRegisterReadInstructions(0);
  uint32_t uReadSpi5 = uRegisterReadInstructions(LEDS_DRIVER_COUNT - 1u);

  vPrint("UMP copy", uCopy, "instructions");
  vPrint("burst append of one UMP, whole call (with a 64th of a chunk take and the timing wrapper)", uAppend,
         "instructions");
  vPrintTenths("longest interrupts-off section of the burst appends", uAppendOff);
  vPrintTenths("longest interrupts-off section, task appends of one UMP to a stream", uUmpOff);
  vPrintTenths("longest interrupts-off section, task appends of a 512-byte USB packet to a stream", uPacketOff);
  vPrint("vendor request 0x82 in the USB interrupt, chip on SPI3", uReadSpi3, "instructions");
  vPrint("vendor request 0x82 in the USB interrupt, chip on SPI5", uReadSpi5, "instructions");
  vPrint("latency 0x82 adds at 208.88 MHz, SPI3 (instructions + 24 bits at 768 kHz)",
         uRegisterReadNs(uReadSpi3, SPI3_CLOCK_HZ), "ns");
  vPrint("latency 0x82 adds at 208.88 MHz, SPI5 (instructions + 24 bits at 816 kHz)",
         uRegisterReadNs(uReadSpi5, SPI5_CLOCK_HZ), "ns");
  Semihosting_vExit(uReadSpi3 != 0u && uReadSpi5 != 0u);
}
