/*
 * The QEMU MPS2 AN386 side of the port, for the core's tests on the real
 * instruction set. The board has none of the chip's peripherals: timers,
 * mailbox, pins and registers are inert, and the tests drive the scheduler's
 * timer callbacks themselves.
 */
#include "port/cortexm/cortexm.h"
#include "port/port.h"
#include "system/crc32.h"

#define PORT_QEMU_CORE_CLOCK_HZ 25000000u
#define PORT_QEMU_STATS_COUNTS_PER_MS 1632u

int32_t Port_iHalInit(void) {
  CortexM_vStartSysTick(PORT_QEMU_CORE_CLOCK_HZ, 1u);
  return 0;
}

void Port_vInitSystemExceptions(void) { CortexM_vInitExceptionPriorities(); }

int32_t Port_iConfigureClocksEngineering(void) { return 0; }

int32_t Port_iInitPeripheral(PortPeripheral ePeripheral) {
  (void)ePeripheral;
  return 0;
}

uint16_t Port_uGetStatsCounter(void) { return (uint16_t)(Port_uGetTickMs() * PORT_QEMU_STATS_COUNTS_PER_MS); }

void Port_vTimerStartPwm(PortTimer eTimer, uint32_t uPeriod, uint32_t uPulse, bool bInterrupts) {
  (void)eTimer;
  (void)uPeriod;
  (void)uPulse;
  (void)bInterrupts;
}

void Port_vTimerStartTimeout(PortTimer eTimer, uint32_t uPeriod, uint32_t uCompare) {
  (void)eTimer;
  (void)uPeriod;
  (void)uCompare;
}

void Port_vTimerStop(PortTimer eTimer) { (void)eTimer; }

void Port_vEnableIrq(PortIrq eIrq, uint32_t uPriority) {
  (void)eIrq;
  (void)uPriority;
}

void Port_vServiceIrq(PortIrq eIrq) { (void)eIrq; }

uint32_t Port_uReadReg32(uint32_t uAddress) { return *(volatile uint32_t *)uAddress; }

void Port_vWriteReg32(uint32_t uAddress, uint32_t uValue) { *(volatile uint32_t *)uAddress = uValue; }

uint32_t Port_uReadBootPins(void) { return 0; }

bool Port_bReadPin(char cPort, uint32_t uPin) {
  (void)cPort;
  (void)uPin;
  return false;
}

int32_t Port_iIpccInit(PortIpccCallback pfChannel1, PortIpccCallback pfChannel3) {
  (void)pfChannel1;
  (void)pfChannel3;
  return 0;
}

void Port_vIpccAcknowledge(uint32_t uChannel) { (void)uChannel; }

/* The board has no unique id; a fixed one stands in. */
uint32_t Port_uCrcUniqueId(void) {
  static const uint8_t cauUniqueId[12] = {0x41, 0x00, 0x23, 0x00, 0x0B, 0x51, 0x38, 0x34, 0x30, 0x33, 0x38, 0x36};
  return Crc32_uCompute(cauUniqueId, sizeof cauUniqueId);
}

/* Tests read the trace ring; expected error lines stay off the console. */
void Port_vTraceWrite(const char *pcText, uint32_t uLength) {
  (void)pcText;
  (void)uLength;
}
