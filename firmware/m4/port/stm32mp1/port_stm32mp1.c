/* The STM32MP1 Cortex-M4 side of the port, on the chip's registers. */
#include <stddef.h>

#include "port/cortexm/cortexm.h"
#include "port/port.h"
#include "port/stm32mp1/port_stm32mp1_clock.h"
#include "port/stm32mp1/port_stm32mp1_i2c.h"
#include "port/stm32mp1/port_stm32mp1_irq.h"
#include "port/stm32mp1/port_stm32mp1_pins.h"
#include "port/stm32mp1/port_stm32mp1_spi.h"
#include "port/stm32mp1/port_stm32mp1_spi1.h"
#include "port/stm32mp1/port_stm32mp1_usb.h"
#include "port/stm32mp1/port_stm32mp1_uart.h"
#include "port/stm32mp1/port_stm32mp1_usart2.h"
#include "port/stm32mp1/stm32mp1_registers.h"
#include "scheduler/scheduler_project.h"

/* On the Cortex-M the lower number is the more urgent one, so the RCC wake-up line at 0 ranks
   above SysTick at 1. */
#define PORT_SYSTICK_PRIORITY 1u
#define PORT_RCC_WAKEUP_PRIORITY 0u

/* NVIC numbers of the PortIrq lines. */
static const uint8_t cauIrqNumbers[PORT_IRQ_COUNT] = {
    [PORT_IRQ_LPTIM2] = 138,       [PORT_IRQ_USB_OTG] = 98,       [PORT_IRQ_I2C1_EV] = 31,
    [PORT_IRQ_I2C1_ER] = 32,       [PORT_IRQ_DMA2_STREAM6] = 69,  [PORT_IRQ_USART3] = 39,
    [PORT_IRQ_USART2] = 38,        [PORT_IRQ_SPI1] = 35,          [PORT_IRQ_DMA2_STREAM3] = 59,
    [PORT_IRQ_SPI3] = 51,          [PORT_IRQ_SPI5] = 85,          [PORT_IRQ_DMA2_STREAM0] = 56,
    [PORT_IRQ_DMA2_STREAM1] = 57,  [PORT_IRQ_IPCC_RX] = 103,      [PORT_IRQ_IPCC_TX] = 104,
    [PORT_IRQ_LPTIM3] = 139,       [PORT_IRQ_RCC_WAKEUP] = 145,
};

/* Indexed by PortTimer without a range check, so a new timer needs its entry here before it is
   started, stopped or serviced. */
static const uint32_t cauLptimBase[] = {
    [PORT_TIMER_LPTIM1] = STM32MP1_LPTIM1,
    [PORT_TIMER_LPTIM2] = STM32MP1_LPTIM2,
    [PORT_TIMER_LPTIM3] = STM32MP1_LPTIM3,
};

/* Slot 0 belongs to channel 1 and slot 1 to channel 3. An empty slot is allowed:
   vServiceIpccReceive tests it before the call. */
static PortIpccCallback apfIpcc[2]; /* channels 1 and 3 */
/* False: a received notification is masked and its flag left pending. True: the flag is cleared on
   receipt. Only Port_vIpccTakeOver sets an entry. */
static bool abIpccTakenOver[2];

int32_t Port_iHalInit(void) {
  CortexM_vStartSysTick(STM32MP1_MCU_CLOCK_HZ, PORT_SYSTICK_PRIORITY);
  return 0;
}

void Port_vInitSystemExceptions(void) {
  /* The ENSETR registers act only on bits written as 1, so a plain write leaves the other clocks
     as they are and needs no read first. */
  STM32MP1_REG(STM32MP1_RCC_MC_MLAHBENSETR) = 1u << 11; /* hardware semaphores */
  CortexM_vInitExceptionPriorities();
  Port_vEnableIrq(PORT_IRQ_RCC_WAKEUP, PORT_RCC_WAKEUP_PRIORITY);
}

static void vInitGpioLines(void) {
  /* Nine bits for nine ports. The port clocks come first because GPIO registers do not take writes
     while their clock is off. */
  STM32MP1_REG(STM32MP1_RCC_MC_AHB4ENSETR) = 0x1FFu; /* ports A..I */
  STM32MP1_REG(STM32MP1_RCC_MC_AHB5ENSETR) = 1u;      /* port Z */
  /* PD0..PD3: the board revision, inputs with pull-up. */
  uint32_t uPortD = PortStm32mp1_uGpioBase('D');
  /* MODER and PUPDR hold two bits per pin, hence the shift of 2 * uPin: pin 3 sits in bits 6 and
     7. */
  for (uint32_t uPin = 0; uPin < 4u; uPin++) {
    PortStm32mp1_vSetGpioField(uPortD + STM32MP1_GPIO_MODER, 2u * uPin, 3u, 0u);
    PortStm32mp1_vSetGpioField(uPortD + STM32MP1_GPIO_PUPDR, 2u * uPin, 3u, 1u);
  }
  /* The reset lines of the coprocessor chips: driven high, then outputs. */
  static const struct {
    char cPort;
    uint8_t uPin;
  } casResetLines[] = {
#if defined(M4_MODEL_K32)
      {'A', 13}, {'F', 3}, {'D', 11}, {'D', 13},
#else
      {'A', 13}, {'F', 3}, {'I', 6},
#endif
  };
  for (uint32_t i = 0; i < sizeof casResetLines / sizeof casResetLines[0]; i++) {
    uint32_t uBase = PortStm32mp1_uGpioBase(casResetLines[i].cPort);
    uint32_t uPin = casResetLines[i].uPin;
    /* The output latch is set while the pin is not yet switched to output. With the mode set
       first, the line could go low for a moment and reset the chip behind it. */
    STM32MP1_REG(uBase + STM32MP1_GPIO_BSRR) = 1u << uPin;
    PortStm32mp1_vSetGpioField(uBase + STM32MP1_GPIO_OTYPER, uPin, 1u, 0u);
    PortStm32mp1_vSetGpioField(uBase + STM32MP1_GPIO_MODER, 2u * uPin, 3u, 1u);
  }
}

/* The kernel clock is chosen before anything of the peripheral is touched; if the choice does not
   hold, -1 is returned with the peripheral untouched. A value that matches no case also gives -1. */
int32_t Port_iInitPeripheral(PortPeripheral ePeripheral) {
  if (PortStm32mp1_iSelectKernelClock(ePeripheral) != 0) {
    return -1;
  }
  switch (ePeripheral) {
    case PORT_PERIPHERAL_GPIO:
      vInitGpioLines();
      return 0;
    case PORT_PERIPHERAL_LPTIM1: {
      STM32MP1_REG(STM32MP1_RCC_MC_APB1ENSETR) = 1u << 9;
      /* The counter advances once per 64 kernel clocks. It is only configured here and stays still
         until a start function runs, since CFGR may be written only while the timer is disabled. */
      STM32MP1_REG(STM32MP1_LPTIM1 + STM32MP1_LPTIM_CFGR) = STM32MP1_LPTIM_CFGR_PRESC_64 | STM32MP1_LPTIM_CFGR_WAVPOL;
#if !defined(M4_MODEL_K32) /* the K32's PD13 is the touch-strip slider's reset line */
      /* PD13: the counter's PWM output, alternate function 1, push-pull, no
       * pull, speed 0. */
      static const PortStm32mp1Pin casPinPwm[] = {{'D', 13, 1, 0, 0, 0}};
      PortStm32mp1_vSetPins(casPinPwm, PORT_STM32MP1_PIN_COUNT(casPinPwm));
#endif
      return 0;
    }
    case PORT_PERIPHERAL_DMA:
      return PortStm32mp1_iInitDma();
    case PORT_PERIPHERAL_SPI5:
      return PortStm32mp1_iInitSpi(PORT_SPI5);
    case PORT_PERIPHERAL_SPI3:
      return PortStm32mp1_iInitSpi(PORT_SPI3);
    case PORT_PERIPHERAL_I2C1:
      return PortStm32mp1_iInitI2c1();
    case PORT_PERIPHERAL_USART3:
      return PortStm32mp1_iInitUsart3();
    case PORT_PERIPHERAL_USART2:
      return Port_iKeybedUartInit();
    case PORT_PERIPHERAL_LPTIM2:
      STM32MP1_REG(STM32MP1_RCC_MC_APB3ENSETR) = 1u << 0;
      /* Zero selects the internal clock undivided and also removes the TIMOUT bit that an earlier
         Port_vTimerStartTimeout left behind. */
      STM32MP1_REG(STM32MP1_LPTIM2 + STM32MP1_LPTIM_CFGR) = 0;
      return 0;
    case PORT_PERIPHERAL_LPTIM3:
      STM32MP1_REG(STM32MP1_RCC_MC_APB3ENSETR) = 1u << 1;
      STM32MP1_REG(STM32MP1_LPTIM3 + STM32MP1_LPTIM_CFGR) = 0;
      return 0;
    case PORT_PERIPHERAL_SPI1:
      return PortStm32mp1_iInitSpi1();
    case PORT_PERIPHERAL_CRC2:
      STM32MP1_REG(STM32MP1_RCC_MC_AHB3ENSETR) = 1u << 7;
      /* Port_uCrcUniqueId depends on these reversal bits, so this case must have run before it is
         called. */
      STM32MP1_REG(STM32MP1_CRC_CR) = STM32MP1_CRC_CR_REV_IN_WORD | STM32MP1_CRC_CR_REV_OUT;
      return 0;
  }
  return -1;
}

/* The interrupt enable register may only change while the timer is off; the
 * period and compare registers only while it is on. */
static void vStartLptim(PortTimer eTimer, uint32_t uInterrupts, uint32_t uPeriod, uint32_t uCompare) {
  uint32_t uBase = cauLptimBase[eTimer];
  /* Disabling first also makes a restart of a running timer possible with the same sequence. */
  STM32MP1_REG(uBase + STM32MP1_LPTIM_CR) = 0;
  STM32MP1_REG(uBase + STM32MP1_LPTIM_IER) = uInterrupts;
  STM32MP1_REG(uBase + STM32MP1_LPTIM_CR) = STM32MP1_LPTIM_CR_ENABLE;
  STM32MP1_REG(uBase + STM32MP1_LPTIM_ARR) = uPeriod;
  STM32MP1_REG(uBase + STM32MP1_LPTIM_CMP) = uCompare;
  /* The start bit is accepted only once the timer is enabled, so it comes in a write of its own
     after the period and compare values. */
  STM32MP1_REG(uBase + STM32MP1_LPTIM_CR) = STM32MP1_LPTIM_CR_ENABLE | STM32MP1_LPTIM_CR_CNTSTRT;
}

/* The counter runs from 0 up to and including uPeriod, so 999 gives a cycle of 1000 counts. With
   bInterrupts set, each cycle end reaches SchProj_vTaskTickTimerCallback through vServiceLptim. */
void Port_vTimerStartPwm(PortTimer eTimer, uint32_t uPeriod, uint32_t uPulse, bool bInterrupts) {
  vStartLptim(eTimer, bInterrupts ? STM32MP1_LPTIM_ARRM : 0u, uPeriod, uPulse);
}

void Port_vTimerStartTimeout(PortTimer eTimer, uint32_t uPeriod, uint32_t uCompare) {
  uint32_t uBase = cauLptimBase[eTimer];
  /* CFGR may change only while the timer is off, so it is stopped here already and not just in
     vStartLptim. */
  STM32MP1_REG(uBase + STM32MP1_LPTIM_CR) = 0;
  /* The bit outlives Port_vTimerStop; only the plain CFGR write in Port_iInitPeripheral takes it
     out again. */
  STM32MP1_REG(uBase + STM32MP1_LPTIM_CFGR) |= STM32MP1_LPTIM_CFGR_TIMOUT;
  /* Only the compare match interrupts, which vServiceLptim passes to
     SchProj_vWatchdogTimerCallback. */
  vStartLptim(eTimer, STM32MP1_LPTIM_CMPM, uPeriod, uCompare);
}

void Port_vTimerStop(PortTimer eTimer) { STM32MP1_REG(cauLptimBase[eTimer] + STM32MP1_LPTIM_CR) = 0; }

uint16_t Port_uGetStatsCounter(void) {
  /* The counter runs on its own clock: two equal reads make a valid one. */
  uint32_t uFirst;
  uint32_t uSecond = STM32MP1_REG(STM32MP1_LPTIM1 + STM32MP1_LPTIM_CNT);
  /* Reads of 7, 8, 8 go round twice and return 8; a read caught in mid-change does not match its
     neighbour and is dropped. */
  do {
    uFirst = uSecond;
    uSecond = STM32MP1_REG(STM32MP1_LPTIM1 + STM32MP1_LPTIM_CNT);
  } while (uFirst != uSecond);
  return (uint16_t)uSecond;
}

static void vServiceLptim(PortTimer eTimer) {
  uint32_t uBase = cauLptimBase[eTimer];
  /* The timer raises flags whether or not their interrupt is enabled. Masking with IER keeps a
     compare match in PWM mode from reaching the watchdog callback. */
  uint32_t uFlags = STM32MP1_REG(uBase + STM32MP1_LPTIM_ISR) & STM32MP1_REG(uBase + STM32MP1_LPTIM_IER);
  if ((uFlags & STM32MP1_LPTIM_CMPM) != 0u) {
    /* Cleared before the callback, so a match that happens while it runs is latched anew and not
       lost. */
    STM32MP1_REG(uBase + STM32MP1_LPTIM_ICR) = STM32MP1_LPTIM_CMPM;
    SchProj_vWatchdogTimerCallback(eTimer);
  }
  if ((uFlags & STM32MP1_LPTIM_ARRM) != 0u) {
    STM32MP1_REG(uBase + STM32MP1_LPTIM_ICR) = STM32MP1_LPTIM_ARRM;
    SchProj_vTaskTickTimerCallback(eTimer);
  }
}

static void vServiceIpccReceive(void) {
  static const uint32_t cauChannels[2] = {1u, 3u};
  for (uint32_t i = 0; i < 2u; i++) {
    /* Channels count from 1 and bits from 0: channel 3 is bit 2. */
    uint32_t uBit = 1u << (cauChannels[i] - 1u);
    /* A masked channel can still have its flag set, so it is left out here or it would be reported
       again whenever the other channel interrupts. */
    uint32_t uPending = STM32MP1_REG(STM32MP1_IPCC_C1TOC2SR) & ~STM32MP1_REG(STM32MP1_IPCC_C2MR);
    if ((uPending & uBit) != 0u) {
      /* One of the two must happen before returning: a flag that stays both set and unmasked would
         raise the interrupt again without end. Masking keeps the notification for
         Port_vIpccTakeOver to find. */
      if (abIpccTakenOver[i]) {
        STM32MP1_REG(STM32MP1_IPCC_C2SCR) = uBit;
      } else {
        STM32MP1_REG(STM32MP1_IPCC_C2MR) |= uBit;
      }
      if (apfIpcc[i] != 0) {
        apfIpcc[i]();
      }
    }
  }
}

/* One more than the priority each line was enabled at, for the drivers'
 * re-initialisation; 0 before main enabled it. */
static uint8_t auIrqPrioritiesPlusOne[PORT_IRQ_COUNT];

void Port_vEnableIrq(PortIrq eIrq, uint32_t uPriority) {
  /* The offset of one tells priority 0, stored as 1, from a line that was never enabled. uPriority
     must therefore stay below 255. */
  auIrqPrioritiesPlusOne[eIrq] = (uint8_t)(uPriority + 1u);
  CortexM_vEnableIrq(cauIrqNumbers[eIrq], uPriority);
}

/* The recorded priority is kept, so PortStm32mp1_vRestoreIrq can bring the line back as it was. */
void PortStm32mp1_vDisableIrq(PortIrq eIrq) { CortexM_vDisableIrq(cauIrqNumbers[eIrq]); }

void PortStm32mp1_vRestoreIrq(PortIrq eIrq) {
  /* A driver initialised before its line was enabled must not switch the interrupt on by itself. */
  if (auIrqPrioritiesPlusOne[eIrq] != 0u) {
    CortexM_vEnableIrq(cauIrqNumbers[eIrq], auIrqPrioritiesPlusOne[eIrq] - 1u);
  }
}

void Port_vServiceIrq(PortIrq eIrq) {
  switch (eIrq) {
    case PORT_IRQ_LPTIM2:
      vServiceLptim(PORT_TIMER_LPTIM2);
      break;
    case PORT_IRQ_LPTIM3:
      vServiceLptim(PORT_TIMER_LPTIM3);
      break;
    case PORT_IRQ_IPCC_RX:
      vServiceIpccReceive();
      break;
    /* Both lines share one handler, which finds the cause in the status register and not from the
       line. */
    case PORT_IRQ_I2C1_EV:
    case PORT_IRQ_I2C1_ER:
      PortStm32mp1_vServiceI2c1();
      break;
    case PORT_IRQ_DMA2_STREAM6:
      PortStm32mp1_vServiceI2c1Dma();
      break;
    case PORT_IRQ_SPI1:
      PortStm32mp1_vServiceSpi1();
      break;
    case PORT_IRQ_DMA2_STREAM3:
      PortStm32mp1_vServiceSpi1Dma();
      break;
    case PORT_IRQ_USART3:
      PortStm32mp1_vServiceUsart3();
      break;
    case PORT_IRQ_USART2:
      PortStm32mp1_vServiceUsart2();
      break;
    case PORT_IRQ_USB_OTG:
      PortStm32mp1_vServiceUsb();
      break;
    case PORT_IRQ_SPI3:
      PortStm32mp1_vServiceSpi(PORT_SPI3);
      break;
    case PORT_IRQ_SPI5:
      PortStm32mp1_vServiceSpi(PORT_SPI5);
      break;
    case PORT_IRQ_DMA2_STREAM1:
      PortStm32mp1_vServiceSpiDma(PORT_SPI3);
      break;
    case PORT_IRQ_DMA2_STREAM0:
      PortStm32mp1_vServiceSpiDma(PORT_SPI5);
      break;
    default:
      break; /* served by the peripheral drivers that enable them */
  }
}

uint32_t Port_uReadReg32(uint32_t uAddress) { return STM32MP1_REG(uAddress); }

void Port_vWriteReg32(uint32_t uAddress, uint32_t uValue) { STM32MP1_REG(uAddress) = uValue; }

uint32_t Port_uReadBootPins(void) { return STM32MP1_REG(STM32MP1_SYSCFG_BOOTR) & 7u; }

bool Port_bReadPin(char cPort, uint32_t uPin) {
  /* IDR gives the level at the pin itself, for outputs too. The port's clock must already be on. */
  return (STM32MP1_REG(PortStm32mp1_uGpioBase(cPort) + STM32MP1_GPIO_IDR) & (1u << uPin)) != 0u;
}

/* The level is not touched: the pin takes whatever the output latch holds. Call Port_vWritePin
   first where a wrong level would matter. */
void Port_vConfigureOutput(char cPort, uint32_t uPin) {
  uint32_t uBase = PortStm32mp1_uGpioBase(cPort);
  PortStm32mp1_vSetGpioField(uBase + STM32MP1_GPIO_OTYPER, uPin, 1u, 0u);
  PortStm32mp1_vSetGpioField(uBase + STM32MP1_GPIO_MODER, 2u * uPin, 3u, 1u);
}

void Port_vWritePin(char cPort, uint32_t uPin, bool bLevel) {
  /* The low half of BSRR sets pins and the high half clears them: pin 6 low writes bit 22. One
     write changes one pin, so no interrupt lock is needed. */
  STM32MP1_REG(PortStm32mp1_uGpioBase(cPort) + STM32MP1_GPIO_BSRR) = bLevel ? 1u << uPin : 1u << (uPin + 16u);
}

int32_t Port_iIpccInit(PortIpccCallback pfChannel1, PortIpccCallback pfChannel3) {
  STM32MP1_REG(STM32MP1_RCC_MC_MLAHBENSETR) = 1u << 12;
  /* The callbacks are in place before the channels are unmasked, because a notification may
     already be waiting. */
  apfIpcc[0] = pfChannel1;
  apfIpcc[1] = pfChannel3;
  /* Only channels 1 and 3 notify. */
  STM32MP1_REG(STM32MP1_IPCC_C2MR) =
      (STM32MP1_REG(STM32MP1_IPCC_C2MR) | STM32MP1_IPCC_CHANNELS_MASK) & ~((1u << 0) | (1u << 2));
  /* This enables the interrupt inside the IPCC only; the NVIC line is enabled separately through
     Port_vEnableIrq. */
  STM32MP1_REG(STM32MP1_IPCC_C2CR) |= STM32MP1_IPCC_C2CR_RXOIE;
  return 0;
}

/* Clearing the flag marks the channel as free for the sender again. uChannel counts from 1. */
void Port_vIpccAcknowledge(uint32_t uChannel) { STM32MP1_REG(STM32MP1_IPCC_C2SCR) = 1u << (uChannel - 1u); }

void Port_vIpccTakeOver(uint32_t uChannel, PortIpccCallback pfCallback) {
  /* Anything but 1 lands in the slot of channel 3, so only 1 and 3 are valid here. */
  uint32_t i = uChannel == 1u ? 0u : 1u;
  /* Callback, flag and mask must change together. The receive interrupt also rewrites C2MR, and
     coming between the read and the write below it would have its change undone. */
  uint32_t uMask = Port_uIrqSaveDisable();
  apfIpcc[i] = pfCallback;
  abIpccTakenOver[i] = true;
  /* Unmasked, a notification still pending interrupts at once. */
  STM32MP1_REG(STM32MP1_IPCC_C2MR) &= ~(1u << (uChannel - 1u));
  Port_vIrqRestore(uMask);
}

void Port_vIpccNotify(uint32_t uChannel) {
  /* The upper part of the register sets flags where the lower part clears them, so this raises the
     channel towards the other core. */
  STM32MP1_REG(STM32MP1_IPCC_C2SCR) = 1u << (STM32MP1_IPCC_C2SCR_SET_SHIFT + uChannel - 1u);
}

uint8_t *Port_puMapSharedBuffer(uint32_t uAddress, uint32_t uSize) {
  /* This wraps for an address below the base, which the second test below catches. */
  uint32_t uOffset = uAddress - STM32MP1_SHARED_BUFFERS_BASE;
  /* The size is compared with the room left after the offset, because a sum of offset and size
     could overflow and pass. If 256 bytes remain, 256 is accepted and 257 refused. */
  if (uSize == 0u || uAddress < STM32MP1_SHARED_BUFFERS_BASE || uOffset >= STM32MP1_SHARED_BUFFERS_SIZE ||
      uSize > STM32MP1_SHARED_BUFFERS_SIZE - uOffset) {
    return NULL;
  }
  return (uint8_t *)(uintptr_t)uAddress;
}

uint32_t Port_uCrcUniqueId(void) {
  /* OR keeps the reversal settings while the running value returns to its initial one, so each
     call starts afresh. */
  STM32MP1_REG(STM32MP1_CRC_CR) |= STM32MP1_CRC_CR_RESET;
  /* The unique ID is 96 bits long, read as words at offsets 0, 4 and 8. */
  for (uint32_t i = 0; i < 3u; i++) {
    STM32MP1_REG(STM32MP1_CRC_DR) = STM32MP1_REG(STM32MP1_UID + 4u * i);
  }
  /* The final inversion is done in software, as the unit has no step for it. */
  return ~STM32MP1_REG(STM32MP1_CRC_DR);
}

/* Linux reads the trace ring itself. */
void Port_vTraceWrite(const char *pcText, uint32_t uLength) {
  (void)pcText;
  (void)uLength;
}
