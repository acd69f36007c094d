/* The host simulator's side of the port (state in sim/sim_state.h). */
#include <string.h>

#include "port/port.h"
#include "scheduler/scheduler_project.h"
#include "sim/sim.h"
#include "sim/sim_state.h"
#include "system/crc32.h"

/* Clocks of the engineering boot. */
#define SIM_STATS_COUNTS_PER_MS 1632u   /* LPTIM1: 104.44 MHz / 64 */
/* One simulated millisecond spans this many counts; Port_uGetSysTickValue scales the microseconds
   within a millisecond by it. */
#define SIM_SYSTICK_COUNTS_PER_MS 208880u
/* The period of a timer started with Port_vTimerStartPwm, whatever period the caller asks for:
   five ticks in a simulated millisecond. */
#define SIM_LPTIM_PERIOD_US 200u
/* The watchdog's 20,889 counts last a little longer than a tick period. */
#define SIM_WATCHDOG_TIMEOUT_US 201u

/* Returns the state before the call, so that pairs nest: an inner pair gets 1 and its restore
   leaves interrupts off, and the outermost gets 0 and its restore turns them on. */
uint32_t Port_uIrqSaveDisable(void) {
  uint32_t uMask = sSim.bIrqDisabled ? 1u : 0u;
  sSim.bIrqDisabled = true;
  return uMask;
}

/* The interrupt a test left pending runs once interrupts are on. */
static void vRunPendingInterrupt(void) {
  /* Taken out of the slot before it runs: a handler that disables and restores interrupts comes
     back here and would otherwise start itself again. */
  void (*pfIrq)(void) = sSim.pfIrqOnEnable;
  if (pfIrq != NULL) {
    sSim.pfIrqOnEnable = NULL;
    /* Port_bInInterrupt goes by this depth, a count and not a flag so that a nested handler does
       not end the outer one's interrupt state. */
    sSim.uInterruptDepth++;
    pfIrq();
    sSim.uInterruptDepth--;
  }
}

/* Takes the value of Port_uIrqSaveDisable; just the mask 0 turns interrupts on and runs what is
   pending. */
void Port_vIrqRestore(uint32_t uMask) {
  sSim.bIrqDisabled = uMask != 0u;
  if (uMask == 0u) {
    vRunPendingInterrupt();
  }
}

void Port_vIrqDisable(void) { sSim.bIrqDisabled = true; }

void Port_vIrqEnable(void) {
  sSim.bIrqDisabled = false;
  vRunPendingInterrupt();
}

bool Port_bInInterrupt(void) { return sSim.uInterruptDepth != 0u; }

/* The builtin is undefined for 0, hence the case of its own: 0 gives 32, 1 gives 31 and 0x80000000
   gives 0. */
uint32_t Port_uClz(uint32_t uValue) { return uValue == 0u ? 32u : (uint32_t)__builtin_clz(uValue); }

/* Leaves by longjmp when a jump is armed, so the function that called setjmp on sHaltJump must
   still be active. Both flags are set first, for the code that goes on after the jump. */
_Noreturn void Port_vStop(void) {
  sSim.bIrqDisabled = true;
  sSim.bHalted = true;
  if (sSim.bJumpArmed) {
    longjmp(sSim.sHaltJump, 1);
  }
  /* Stopped outside a guarded run: nothing could go on. */
  __builtin_trap();
}

int32_t Port_iHalInit(void) { return 0; }

/* Whole milliseconds of simulated time, rounded down: 1999 us reads as 1. */
uint32_t Port_uGetTickMs(void) { return (uint32_t)(sSim.uNowUs / 1000u); }

/* Counts down within the millisecond, as SysTick does: 208879 at its start, 104439 after 500 us
   and 208 after 999 us, so it does not run below zero. */
uint32_t Port_uGetSysTickValue(void) {
  return SIM_SYSTICK_COUNTS_PER_MS - 1u - (uint32_t)((sSim.uNowUs % 1000u) * SIM_SYSTICK_COUNTS_PER_MS / 1000u);
}

/* Lets simulated time pass by firing what falls due before the end, so handlers can run inside a
   delay. The cast comes before the multiplication, as the product would overflow 32 bits from
   4,294,968 ms on. */
void Port_vDelayMs(uint32_t uMilliseconds) {
  uint64_t uEnd = sSim.uNowUs + (uint64_t)uMilliseconds * 1000u;
  while (Sim_bFireNextDue(uEnd)) {
  }
  /* What was fired last may lie before the end; the clock is set to the exact end, also when
     nothing was due. */
  sSim.uNowUs = uEnd;
}

/* Wraps at 16 bits, after about 40 ms (65536 / 1632), so a caller has to take differences in 16
   bits and over shorter spans. */
uint16_t Port_uGetStatsCounter(void) {
  return (uint16_t)(sSim.uNowUs * SIM_STATS_COUNTS_PER_MS / 1000u);
}

void Port_vTimerStartPwm(PortTimer eTimer, uint32_t uPeriod, uint32_t uPulse, bool bInterrupts) {
  (void)uPeriod;
  (void)uPulse;
  (void)bInterrupts;
  /* The whole slot is written, so starting a running timer again begins a new full period from
     now. */
  sSim.asTimers[eTimer] = (SimTimer){
      .bRunning = true, .bPeriodic = true, .uPeriodUs = SIM_LPTIM_PERIOD_US,
      .uNextUs = sSim.uNowUs + SIM_LPTIM_PERIOD_US};
}

/* Each start moves the expiry to 201 us from now. A caller that restarts it every 200 us keeps it
   from expiring, with 1 us to spare; without a restart it is due again every 201 us. */
void Port_vTimerStartTimeout(PortTimer eTimer, uint32_t uPeriod, uint32_t uCompare) {
  (void)uPeriod;
  (void)uCompare;
  sSim.asTimers[eTimer] = (SimTimer){
      .bRunning = true, .bPeriodic = true, .uPeriodUs = SIM_WATCHDOG_TIMEOUT_US,
      .uNextUs = sSim.uNowUs + SIM_WATCHDOG_TIMEOUT_US};
}

/* The due time stays in the slot, but both start functions overwrite it. */
void Port_vTimerStop(PortTimer eTimer) { sSim.asTimers[eTimer].bRunning = false; }

/* GPIO and USART2 have an effect here; the other peripherals just report success with 0. */
int32_t Port_iInitPeripheral(PortPeripheral ePeripheral) {
  if (ePeripheral == PORT_PERIPHERAL_GPIO) {
    /* The reset lines of the coprocessor chips are driven high. */
    Sim_vSetPin('A', 13, true);
    Sim_vSetPin('F', 3, true);
#if defined(M4_MODEL_K32)
    Sim_vSetPin('D', 11, true);
    Sim_vSetPin('D', 13, true);
#else
    Sim_vSetPin('I', 6, true);
#endif
  }
  /* The keybed link refuses to receive before this initialisation, which also adds to the count of
     SimKeybed_uGetUartInits. */
  if (ePeripheral == PORT_PERIPHERAL_USART2) {
    return Port_iKeybedUartInit();
  }
  return 0;
}

int32_t Port_iConfigureClocksEngineering(void) { return 0; }

void Port_vInitSystemExceptions(void) { sSim.auIrqPriority[PORT_IRQ_RCC_WAKEUP] = 0; }

/* Enabling an interrupt comes down to recording its priority in the simulator's state. */
void Port_vEnableIrq(PortIrq eIrq, uint32_t uPriority) { sSim.auIrqPriority[eIrq] = uPriority; }

static void vServiceIpcc(void) {
  /* Channels are numbered from 1 to 3, so index 0 of the arrays is left out. */
  for (uint32_t uChannel = 1; uChannel < 4u; uChannel++) {
    if (sSim.abIpccPending[uChannel] && !sSim.abIpccMasked[uChannel]) {
      /* Cleared before the callback, so that a notification that comes in during it stays pending
         for the next service. */
      sSim.abIpccPending[uChannel] = false;
      /* A channel taken over stays open; the others wait, masked, for the
       * firmware to acknowledge them. */
      sSim.abIpccMasked[uChannel] = !sSim.abIpccTakenOver[uChannel];
      sSim.abIpccAcknowledged[uChannel] = sSim.abIpccAcknowledged[uChannel] || sSim.abIpccTakenOver[uChannel];
      if (sSim.apfIpcc[uChannel] != NULL) {
        sSim.apfIpcc[uChannel]();
      }
    }
  }
}

/* Runs the model behind the interrupt and then the hook set for it, if there is one. It looks
   neither at bIrqDisabled nor at the interrupt depth; both are up to the caller. */
void Port_vServiceIrq(PortIrq eIrq) {
  switch (eIrq) {
    case PORT_IRQ_LPTIM2:
      SchProj_vTaskTickTimerCallback(PORT_TIMER_LPTIM2);
      break;
    case PORT_IRQ_LPTIM3:
      SchProj_vWatchdogTimerCallback(PORT_TIMER_LPTIM3);
      break;
    case PORT_IRQ_IPCC_RX:
      vServiceIpcc();
      break;
    case PORT_IRQ_USART3:
      SimDin_vService();
      break;
    case PORT_IRQ_USART2:
      SimKeybed_vServiceUart();
      break;
    case PORT_IRQ_SPI1:
      SimButtons_vServiceSpi();
      break;
    case PORT_IRQ_USB_OTG:
      SimUsb_vService();
      break;
    case PORT_IRQ_DMA2_STREAM6:
      SimI2c_vServiceDma();
      break;
    /* Stream 1 belongs to SPI3 and stream 0 to SPI5; the numbers do not run in the same order. */
    case PORT_IRQ_DMA2_STREAM1:
      SimLeds_vServiceDma(PORT_SPI3);
      break;
    case PORT_IRQ_DMA2_STREAM0:
      SimLeds_vServiceDma(PORT_SPI5);
      break;
    case PORT_IRQ_SPI3:
      SimLeds_vServiceSpi(PORT_SPI3);
      break;
    case PORT_IRQ_SPI5:
      SimLeds_vServiceSpi(PORT_SPI5);
      break;
    default:
      break;
  }
  /* Comes after the model, so the hook sees what the model has changed; an interrupt without a
     case above runs the hook alone. */
  if (sSim.apfIrqService[eIrq] != NULL) {
    sSim.apfIrqService[eIrq]();
  }
}

uint32_t Port_uReadReg32(uint32_t uAddress) { return Sim_uGetRegister(uAddress); }

void Port_vWriteReg32(uint32_t uAddress, uint32_t uValue) { Sim_vSetRegister(uAddress, uValue); }

uint32_t Port_uReadBootPins(void) { return sSim.uBootPins & 7u; }

bool Port_bReadPin(char cPort, uint32_t uPin) { return Sim_bReadPin(cPort, uPin); }

void Port_vConfigureOutput(char cPort, uint32_t uPin) {
  (void)cPort;
  (void)uPin;
}

void Port_vWritePin(char cPort, uint32_t uPin, bool bLevel) {
  /* The LED model hears of the write before the pin's stored level changes, so the old level is
     still there for it to compare. */
  SimLeds_vPinWritten(cPort, uPin, bLevel);
  Sim_vSetPin(cPort, uPin, bLevel);
}

void Port_vSpiRegisterCallbacks(const PortSpiCallbacks *psCallbacks) { SimLeds_vRegisterCallbacks(psCallbacks); }

int32_t Port_iSpiTransmit(PortSpi eSpi, const uint8_t *puBytes, uint32_t uLength, uint32_t uTimeoutMs) {
  (void)uTimeoutMs;
  /* A NULL receive buffer marks a transfer that just sends; the timeout has no effect. */
  return SimLeds_iTransfer(eSpi, puBytes, NULL, uLength);
}

int32_t Port_iSpiTransmitReceive(PortSpi eSpi, const uint8_t *puTx, uint8_t *puRx, uint32_t uLength,
                                 uint32_t uTimeoutMs) {
  (void)uTimeoutMs;
  return SimLeds_iTransfer(eSpi, puTx, puRx, uLength);
}

int32_t Port_iSpiTransmitDma(PortSpi eSpi, const uint8_t *puBytes, uint32_t uLength) {
  return SimLeds_iStartDma(eSpi, puBytes, uLength);
}

int32_t Port_iSpiAbort(PortSpi eSpi) { return SimLeds_iAbort(eSpi); }

/* Sets the callbacks of channels 1 and 3 and leaves that of channel 2 as it is. */
int32_t Port_iIpccInit(PortIpccCallback pfChannel1, PortIpccCallback pfChannel3) {
  sSim.apfIpcc[1] = pfChannel1;
  sSim.apfIpcc[3] = pfChannel3;
  return 0;
}

void Port_vIpccAcknowledge(uint32_t uChannel) {
  if (uChannel < 4u) {
    sSim.abIpccAcknowledged[uChannel] = true;
  }
}

void Port_vIpccTakeOver(uint32_t uChannel, PortIpccCallback pfCallback) {
  if (uChannel >= 4u) {
    return;
  }
  /* The notification that the previous owner left unacknowledged (Linux's
   * attach) is served as the first one of the new owner. */
  bool bUnserved = sSim.abIpccMasked[uChannel] || sSim.abIpccPending[uChannel];
  /* The new owner's callback and flags are all in place before the callback runs below. It can run
     inside this call, so the caller must have its own state ready and pass a real function. */
  sSim.apfIpcc[uChannel] = pfCallback;
  sSim.abIpccTakenOver[uChannel] = true;
  sSim.abIpccMasked[uChannel] = false;
  sSim.abIpccPending[uChannel] = false;
  if (bUnserved) {
    sSim.abIpccAcknowledged[uChannel] = true;
    pfCallback();
  }
}

void Port_vIpccNotify(uint32_t uChannel) {
  if (uChannel < 4u) {
    sSim.auIpccNotifications[uChannel]++;
  }
}

/* Gives a pointer into the simulated shared memory, or NULL unless the whole range lies inside it.
   The size is compared with what is left after the offset, because address plus size could wrap:
   with 16 bytes left, 16 pass and 17 do not. */
uint8_t *Port_puMapSharedBuffer(uint32_t uAddress, uint32_t uSize) {
  uint32_t uOffset = uAddress - SIM_SHARED_MEMORY_BASE;
  if (uSize == 0u || uAddress < SIM_SHARED_MEMORY_BASE || uOffset >= SIM_SHARED_MEMORY_SIZE ||
      uSize > SIM_SHARED_MEMORY_SIZE - uOffset) {
    return NULL;
  }
  return &sSim.auSharedMemory[uOffset];
}

/* Checks a single byte, so the caller has to keep to the memory's end itself. */
uint8_t *Sim_puSharedMemory(uint32_t uAddress) { return Port_puMapSharedBuffer(uAddress, 1u); }

uint32_t Port_uCrcUniqueId(void) {
  uint8_t auBytes[12];
  memcpy(auBytes, sSim.auUniqueId, sizeof auBytes); /* memory order of a little-endian chip */
  return Crc32_uCompute(auBytes, sizeof auBytes);
}

/* Appends to the captured trace and cuts off what does not fit. One byte is kept back for the
   terminator, so with two bytes of room a text of five leaves its first two, and a full trace
   takes no more. */
void Port_vTraceWrite(const char *pcText, uint32_t uLength) {
  uint32_t uRoom = SIM_TRACE_CAPTURE_SIZE - 1u - sSim.uTraceLength;
  uint32_t uCopied = uLength < uRoom ? uLength : uRoom;
  memcpy(&sSim.acTrace[sSim.uTraceLength], pcText, uCopied);
  sSim.uTraceLength += uCopied;
  sSim.acTrace[sSim.uTraceLength] = '\0';
}
