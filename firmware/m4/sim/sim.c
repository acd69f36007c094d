/*
 * Runs the firmware against simulated hardware and a simulated clock, both held in sSim.
 * Sim_vPowerOn clears that state, so pins, registers and events are set after it; Sim_bBoot then
 * runs the start-up, and Sim_vRunUntil alternates idle passes with the next due timer or injected
 * event, moving the clock to its time. These runs go through Sim_bRunGuarded, which a halt leaves
 * by a long jump; after that, guarded calls return false at once until the next power-on.
 */
#include "sim/sim.h"

#include <string.h>

#include "board/sanity_checkers.h"
#include "board/stm32mp1xx_it.h"
#include "main/main_fsm.h"
#include "main/main_fsm_callbacks.h"
#include "main/main_startup.h"
#include "openamp/rpmsg_virtio_sim.h"
#include "scheduler/scheduler_core.h"
#include "sim/sim_state.h"
#include "system/core_state.h"
#include "system/program_state.h"

SimState sSim;

/* Values Linux leaves in the registers the sanity checks read; every other
 * register reads 0. */
static const SimRegister casRegistersAtBoot[] = {
    {0x50008008u, 0x00004000u}, /* GPIOG output speed: PG7 at 1 */
    {0x50006024u, 0x0D000000u}, /* GPIOE alternate function of PE14: 13 */
};

static void (*const capfVectors[PORT_IRQ_COUNT])(void) = {
    [PORT_IRQ_LPTIM2] = LPTIM2_IRQHandler,
    [PORT_IRQ_USB_OTG] = OTG_IRQHandler,
    [PORT_IRQ_I2C1_EV] = I2C1_EV_IRQHandler,
    [PORT_IRQ_I2C1_ER] = I2C1_ER_IRQHandler,
    [PORT_IRQ_DMA2_STREAM6] = DMA2_Stream6_IRQHandler,
    [PORT_IRQ_USART3] = USART3_IRQHandler,
    [PORT_IRQ_USART2] = USART2_IRQHandler,
    [PORT_IRQ_SPI1] = SPI1_IRQHandler,
    [PORT_IRQ_DMA2_STREAM3] = DMA2_Stream3_IRQHandler,
    [PORT_IRQ_SPI3] = SPI3_IRQHandler,
    [PORT_IRQ_SPI5] = SPI5_IRQHandler,
    [PORT_IRQ_DMA2_STREAM0] = DMA2_Stream0_IRQHandler,
    [PORT_IRQ_DMA2_STREAM1] = DMA2_Stream1_IRQHandler,
    [PORT_IRQ_IPCC_RX] = IPCC_RX1_IRQHandler,
    [PORT_IRQ_IPCC_TX] = IPCC_TX1_IRQHandler,
    [PORT_IRQ_LPTIM3] = LPTIM3_IRQHandler,
    [PORT_IRQ_RCC_WAKEUP] = RCC_WAKEUP_IRQHandler,
};

/* PORT_IRQ_COUNT marks a timer without an interrupt: Sim_bFireNextDue passes over it even while it
   runs. */
static const PortIrq caeTimerIrq[SIM_TIMERS] = {
    [PORT_TIMER_LPTIM1] = PORT_IRQ_COUNT,
    [PORT_TIMER_LPTIM2] = PORT_IRQ_LPTIM2,
    [PORT_TIMER_LPTIM3] = PORT_IRQ_LPTIM3,
};

/* The firmware's static variables outlive a simulated power cycle within one process, and clearing
   sSim does not reach them, so the modules are put back one by one. */
static void vResetFirmware(void) {
  Core_vResetState();
  Program_vResetState();
  SimRpmsg_vReset();
  Main_FSM_vResetState();
  Main_FSM_vResetCounters();
  Sanity_Checker_vResetState();
}

void Sim_vPowerOn(void) {
  /* Must come first, as the priorities, registers and ID set below are part of sSim. It also ends
     a halt. */
  memset(&sSim, 0, sizeof sSim);
  for (uint32_t i = 0; i < PORT_IRQ_COUNT; i++) {
    sSim.auIrqPriority[i] = 0xFFu;
  }
  for (uint32_t i = 0; i < sizeof casRegistersAtBoot / sizeof casRegistersAtBoot[0]; i++) {
    Sim_vSetRegister(casRegistersAtBoot[i].uAddress, casRegistersAtBoot[i].uValue);
  }
  sSim.auUniqueId[0] = 0x00230041u;
  sSim.auUniqueId[1] = 0x3438510Bu;
  sSim.auUniqueId[2] = 0x36383330u;
  SimLeds_vReset();
  SimI2c_vReset();
  SimUsart2_vReset();
  SimCopro_vReset();
  SimKeybed_vReset();
  SimButtons_vReset();
  SimUsb_vReset();
  vResetFirmware();
}

void Sim_vSetBootPins(uint32_t uValue) { sSim.uBootPins = uValue; }

static uint32_t uPortIndex(char cPort) { return cPort == 'Z' ? 9u : (uint32_t)(cPort - 'A') % SIM_PORTS; }

void Sim_vSetPin(char cPort, uint32_t uPin, bool bLevel) { sSim.aabPins[uPortIndex(cPort)][uPin & 15u] = bLevel; }

bool Sim_bReadPin(char cPort, uint32_t uPin) { return sSim.aabPins[uPortIndex(cPort)][uPin & 15u]; }

static SimRegister *psFindRegister(uint32_t uAddress) {
  for (uint32_t i = 0; i < sSim.uRegisterCount; i++) {
    if (sSim.asRegisters[i].uAddress == uAddress) {
      return &sSim.asRegisters[i];
    }
  }
  return NULL;
}

/* A known address is overwritten and a new one appended; once the table is full, new addresses are
   dropped silently. */
void Sim_vSetRegister(uint32_t uAddress, uint32_t uValue) {
  SimRegister *psRegister = psFindRegister(uAddress);
  if (psRegister == NULL && sSim.uRegisterCount < SIM_REGISTERS_MAX) {
    psRegister = &sSim.asRegisters[sSim.uRegisterCount++];
    psRegister->uAddress = uAddress;
  }
  if (psRegister != NULL) {
    psRegister->uValue = uValue;
  }
}

uint32_t Sim_uGetRegister(uint32_t uAddress) {
  const SimRegister *psRegister = psFindRegister(uAddress);
  return psRegister != NULL ? psRegister->uValue : 0u;
}

void Sim_vSetUniqueId(const uint32_t auWords[3]) { memcpy(sSim.auUniqueId, auWords, sizeof sSim.auUniqueId); }

bool Sim_bRunGuarded(void (*pfFunction)(void)) {
  if (sSim.bHalted) {
    return false;
  }
  bool bWasArmed = sSim.bJumpArmed;
  jmp_buf sOuter;
  /* jmp_buf is an array type and cannot be assigned, hence memcpy. Keeping the outer buffer lets
     guarded calls nest. Neither sOuter nor bWasArmed changes after setjmp, so both still hold
     their values after the jump. */
  memcpy(sOuter, sSim.sHaltJump, sizeof sOuter);
  sSim.bJumpArmed = true;
  if (setjmp(sSim.sHaltJump) == 0) {
    pfFunction();
  }
  memcpy(sSim.sHaltJump, sOuter, sizeof sOuter);
  sSim.bJumpArmed = bWasArmed;
  return !sSim.bHalted;
}

bool Sim_bHalted(void) { return sSim.bHalted; }

static void vBoot(void) {
  Main_vStartUp();
  Sch_vRunStart();
}

bool Sim_bBoot(void) { return Sim_bRunGuarded(vBoot); }

/* Passed in a static because Sim_bRunGuarded takes a function without arguments; eIrqNow serves
   Sim_vRunIrqNow the same way. */
static uint64_t uRunLimitUs;

static void vRunLoop(void) {
  for (;;) {
    /* The pass comes before the check, so the firmware also reacts to the last event before the
       loop ends. */
    Sch_vRunIdlePass();
    if (!Sim_bFireNextDue(uRunLimitUs)) {
      break;
    }
  }
}

void Sim_vRunUntil(uint64_t uTimeUs) {
  uRunLimitUs = uTimeUs;
  (void)Sim_bRunGuarded(vRunLoop);
  /* With nothing left to fire, the clock still moves up to the requested time; after a halt it
     stays where the halt happened. */
  if (!sSim.bHalted && sSim.uNowUs < uTimeUs) {
    sSim.uNowUs = uTimeUs;
  }
}

uint64_t Sim_uGetNowUs(void) { return sSim.uNowUs; }

/* Entries are not sorted, as Sim_bFireNextDue searches for the earliest; an event that finds the
   table full is dropped. */
void Sim_vAddEvent(SimEvent sEvent) {
  if (sSim.uEventCount < SIM_EVENTS_MAX) {
    sSim.asEvents[sSim.uEventCount++] = sEvent;
  }
}

/* uChannel must be 1 to 3: a uIpccChannel of 0, as the other events leave it, means that no IPCC
   channel is involved. */
void Sim_vScheduleIpcc(uint64_t uTimeUs, uint32_t uChannel) {
  Sim_vAddEvent((SimEvent){.uTimeUs = uTimeUs, .eIrq = PORT_IRQ_IPCC_RX, .uIpccChannel = uChannel});
}

bool Sim_bIpccAcknowledged(uint32_t uChannel) { return uChannel < 4u && sSim.abIpccAcknowledged[uChannel]; }

void Sim_vScheduleIrq(uint64_t uTimeUs, PortIrq eIrq) { Sim_vAddEvent((SimEvent){.uTimeUs = uTimeUs, .eIrq = eIrq}); }

void Sim_vDinReceive(uint64_t uTimeUs, uint8_t uByte) {
  Sim_vAddEvent((SimEvent){.uTimeUs = uTimeUs, .eIrq = PORT_IRQ_USART3, .eDin = SIM_DIN_RX_BYTE, .uDinValue = uByte});
}

void Sim_vDinReceiveError(uint64_t uTimeUs, uint32_t uErrorCode) {
  Sim_vAddEvent(
      (SimEvent){.uTimeUs = uTimeUs, .eIrq = PORT_IRQ_USART3, .eDin = SIM_DIN_RX_ERROR, .uDinValue = uErrorCode});
}

const SimDinByte *Sim_psDinGetSent(uint32_t *puCount) {
  *puCount = sSim.sDin.uSentCount;
  return sSim.sDin.asSent;
}

bool Sim_bDinStopped(void) { return sSim.sDin.bStopped; }

void Sim_vSetIrqService(PortIrq eIrq, void (*pfService)(void)) { sSim.apfIrqService[eIrq] = pfService; }

void Sim_vInterruptWhenEnabled(void (*pfIrq)(void)) { sSim.pfIrqOnEnable = pfIrq; }

uint32_t Sim_uGetIrqPriority(PortIrq eIrq) { return sSim.auIrqPriority[eIrq]; }

bool Sim_bTimerRunning(PortTimer eTimer) { return sSim.asTimers[eTimer].bRunning; }

const char *Sim_pcGetTrace(void) { return sSim.acTrace; }

static void vEnterInterrupt(PortIrq eIrq) {
  sSim.uInterruptDepth++;
  capfVectors[eIrq]();
  sSim.uInterruptDepth--;
}

static PortIrq eIrqNow;

static void vEnterInterruptNow(void) { vEnterInterrupt(eIrqNow); }

void Sim_vRunIrqNow(PortIrq eIrq) {
  eIrqNow = eIrq;
  (void)Sim_bRunGuarded(vEnterInterruptNow);
}

bool Sim_bFireNextDue(uint64_t uLimitUs) {
  if (sSim.bIrqDisabled) {
    return false;
  }
  /* Earliest first; at equal times timers before injected events, and those
   * in the order they were scheduled. */
  int32_t iTimer = -1;
  /* One past the limit, so that the strict comparisons admit an event at exactly uLimitUs: with a
     limit of 1000, 1000 < 1001 holds. */
  uint64_t uBest = uLimitUs + 1u;
  for (uint32_t t = 0; t < SIM_TIMERS; t++) {
    const SimTimer *psTimer = &sSim.asTimers[t];
    if (psTimer->bRunning && caeTimerIrq[t] != PORT_IRQ_COUNT && psTimer->uNextUs < uBest) {
      uBest = psTimer->uNextUs;
      iTimer = (int32_t)t;
    }
  }
  int32_t iEvent = -1;
  for (uint32_t e = 0; e < sSim.uEventCount; e++) {
    if (sSim.asEvents[e].uTimeUs < uBest) {
      uBest = sSim.asEvents[e].uTimeUs;
      iEvent = (int32_t)e;
      iTimer = -1;
    }
  }
  if (iTimer < 0 && iEvent < 0) {
    return false;
  }
  /* An entry already overdue fires at the current time; the clock does not run back. */
  if (uBest > sSim.uNowUs) {
    sSim.uNowUs = uBest;
  }
  if (iTimer >= 0) {
    SimTimer *psTimer = &sSim.asTimers[iTimer];
    /* The next time counts from the due time, not the clock, so a late tick does not shift later
       ones: due at 400 with period 200 gives 600. This precedes the handler, whose own changes to
       the timer then stand. */
    if (psTimer->bPeriodic) {
      psTimer->uNextUs += psTimer->uPeriodUs;
    } else {
      psTimer->bRunning = false;
    }
    vEnterInterrupt(caeTimerIrq[iTimer]);
    return true;
  }
  /* Copied and removed before the handler runs, because the handler may add events itself. memmove
     keeps the rest in order, on which ties depend; removing index 1 of 4 moves two entries. */
  SimEvent sEvent = sSim.asEvents[iEvent];
  memmove(&sSim.asEvents[iEvent], &sSim.asEvents[iEvent + 1], (sSim.uEventCount - (uint32_t)iEvent - 1u) * sizeof sEvent);
  sSim.uEventCount--;
  if (sEvent.uIpccChannel != 0u) {
    /* The event is used up here as well, and true tells the run loop to go on. */
    if (sEvent.uIpccChannel >= 4u || sSim.abIpccMasked[sEvent.uIpccChannel]) {
      return true; /* a masked channel does not interrupt */
    }
    sSim.abIpccPending[sEvent.uIpccChannel] = true;
  }
  /* Set for the handler's run and cleared after it, so that a later interrupt does not find the
     same DIN byte again. */
  sSim.sDin.eFiring = sEvent.eDin;
  sSim.sDin.uFiringValue = sEvent.uDinValue;
  vEnterInterrupt(sEvent.eIrq);
  sSim.sDin.eFiring = SIM_DIN_NONE;
  return true;
}
