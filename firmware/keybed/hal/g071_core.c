/* Chip side: clocks, system tick, interrupt control, DMA clock. */
#include "g071_chip.h"

#define SYSTICK_CTRL G071_REG(0xE000E010u)
#define SYSTICK_LOAD G071_REG(0xE000E014u)
#define SYSTICK_VAL G071_REG(0xE000E018u)
#define SYSTICK_CTRL_ENABLE_WITH_IRQ 0x7u /* processor clock, interrupt, enable */
#define SCB_SHPR3 G071_REG(0xE000ED20u)
#define NVIC_ISER G071_REG(0xE000E100u)
/* One register holds the priorities of four interrupts, a byte each: interrupt 23 falls in the
   register at 4 * (23 / 4) = 20 bytes from the first. */
#define NVIC_IPR(uIrq) G071_REG(0xE000E400u + 4u * ((uIrq) / 4u))

#define HSI16_HZ 16000000u
#define SYSCLK_HZ 64000000u
#define LOWEST_PRIORITY 3u

/* About a millisecond at 64 MHz; longer at 16 MHz. */
#define WAIT_LOOPS 16000u

static volatile uint32_t uTicks;

/* The core keeps only the top two bits of each priority byte, hence the + 6: interrupt 23 gets
   shift 8 * 3 + 6 = 30. uPriority must be 0 to 3, or it spills into the next interrupt's byte.
   NVIC_ISER acts on one bits alone, so the plain write leaves the other interrupts enabled. */
void G071_vEnableIrq(uint32_t uIrq, uint32_t uPriority)
{
    const uint32_t uShift = 8u * (uIrq % 4u) + 6u;
    NVIC_IPR(uIrq) = (NVIC_IPR(uIrq) & ~(0x3u << uShift)) | (uPriority << uShift);
    NVIC_ISER = 1u << uIrq;
}

/* Counts loops instead of ticks, so it also works while interrupts are masked or the tick is being
   changed. */
int G071_iWaitFor(volatile uint32_t *puReg, uint32_t uMask, uint32_t uValue)
{
    for (uint32_t uLoop = 0; uLoop < WAIT_LOOPS; uLoop++) {
        if ((*puReg & uMask) == uValue) {
            return 0;
        }
    }
    return -1;
}

static void vStartTick(uint32_t uCoreHz)
{
    /* The counter runs from the load value through 0, so 16 MHz needs 15999 for 1 ms. */
    SYSTICK_LOAD = uCoreHz / 1000u - 1u;
    SYSTICK_VAL = 0;
    SYSTICK_CTRL = SYSTICK_CTRL_ENABLE_WITH_IRQ;
}

int Hal_iInitCore(void)
{
    FLASH_ACR |= FLASH_ACR_PRFTEN;
    SCB_SHPR3 = (SCB_SHPR3 & 0x00FFFFFFu) | (LOWEST_PRIORITY << 30);
    vStartTick(HSI16_HZ);
    RCC_APBENR2 |= RCC_APBENR2_SYSCFG;
    RCC_APBENR1 |= RCC_APBENR1_PWR;
    return 0;
}

int Hal_iInitSystemClock(void)
{
    /* The voltage range has to settle before the clock is raised, because 64 MHz needs range 1. */
    PWR_CR1 = (PWR_CR1 & ~PWR_CR1_VOS_MASK) | PWR_CR1_VOS_RANGE1;
    if (G071_iWaitFor(&PWR_SR2, PWR_SR2_VOSF, 0u) != 0) {
        return -1;
    }
    RCC_CR |= RCC_CR_HSION;
    if (G071_iWaitFor(&RCC_CR, RCC_CR_HSIRDY, RCC_CR_HSIRDY) != 0) {
        return -1;
    }
    /* RCC_PLLCFGR may be changed only once the PLL has really stopped, so its ready flag must drop
       first. */
    RCC_CR &= ~RCC_CR_PLLON;
    if (G071_iWaitFor(&RCC_CR, RCC_CR_PLLRDY, 0u) != 0) {
        return -1;
    }
    /* 16 MHz / 1 x 8 / 2 = 64 MHz on the R output. */
    RCC_PLLCFGR = RCC_PLLCFGR_SRC_HSI16 | (0u << RCC_PLLCFGR_M_SHIFT) | (8u << RCC_PLLCFGR_N_SHIFT) |
                  RCC_PLLCFGR_REN | (1u << RCC_PLLCFGR_R_SHIFT);
    RCC_CR |= RCC_CR_PLLON;
    if (G071_iWaitFor(&RCC_CR, RCC_CR_PLLRDY, RCC_CR_PLLRDY) != 0) {
        return -1;
    }
    /* The wait states must be in force before the switch to 64 MHz; otherwise the core would fetch
       from flash too fast. */
    FLASH_ACR = (FLASH_ACR & ~FLASH_ACR_LATENCY_MASK) | 2u;
    if (G071_iWaitFor(&FLASH_ACR, FLASH_ACR_LATENCY_MASK, 2u) != 0) {
        return -1;
    }
    RCC_CFGR = (RCC_CFGR & ~RCC_CFGR_SW_MASK) | RCC_CFGR_SW_PLL;
    if (G071_iWaitFor(&RCC_CFGR, RCC_CFGR_SW_MASK << RCC_CFGR_SWS_SHIFT, RCC_CFGR_SW_PLL << RCC_CFGR_SWS_SHIFT) != 0) {
        return -1;
    }
    /* The tick was loaded for 16 MHz and would now run four times too fast. */
    vStartTick(SYSCLK_HZ);
    return 0;
}

int Hal_iInitDma(void)
{
    RCC_AHBENR |= RCC_AHBENR_DMA1;
    G071_vEnableIrq(G071_IRQ_DMA1_CH1, 0u);
    G071_vEnableIrq(G071_IRQ_DMA1_CH2_3, 0u);
    G071_vEnableIrq(G071_IRQ_DMA1_CH4_7, 0u);
    return 0;
}

void Hal_vDisableIrq(void) { __asm volatile("cpsid i" ::: "memory"); }

void Hal_vEnableIrq(void) { __asm volatile("cpsie i" ::: "memory"); }

/* Two tick edges enclose at least one full tick. */
void Hal_vWaitFullTick(void)
{
    /* The unsigned difference stays right when uTicks wraps. Interrupts must be enabled here, or
       uTicks stands still and the loop does not end. */
    const uint32_t uStart = uTicks;
    while (uTicks - uStart < 2u) {
    }
}

void Hal_vHalt(void)
{
    Hal_vDisableIrq();
    for (;;) {
    }
}

void G071_vSysTickIrq(void) { uTicks++; }

void G071_vDma1Ch4To7Irq(void)
{
    /* Channels 4 to 7 share this vector, so both handlers are called; the UART one acts only on
       its own channel's flags. */
    G071_vUartDmaIrq();
    G071_vAdcDmaIrq();
}
