/* Chip side: the scan timer (TIM2) and the low-power timer (LPTIM1). */
#include "g071_chip.h"

#define TIM2_CR1 G071_REG(G071_TIM2 + 0x00u)
#define TIM2_EGR G071_REG(G071_TIM2 + 0x14u)
#define TIM2_CNT G071_REG(G071_TIM2 + 0x24u)
#define TIM2_PSC G071_REG(G071_TIM2 + 0x28u)
#define TIM2_ARR G071_REG(G071_TIM2 + 0x2Cu)
#define TIM_CR1_CEN (1u << 0)
#define TIM_CR1_ARPE (1u << 7)
#define TIM_EGR_UG (1u << 0)

#define LPTIM1_ISR G071_REG(G071_LPTIM1 + 0x00u)
#define LPTIM1_ICR G071_REG(G071_LPTIM1 + 0x04u)
#define LPTIM1_IER G071_REG(G071_LPTIM1 + 0x08u)
#define LPTIM1_CFGR G071_REG(G071_LPTIM1 + 0x0Cu)
#define LPTIM1_CR G071_REG(G071_LPTIM1 + 0x10u)
#define LPTIM1_CMP G071_REG(G071_LPTIM1 + 0x14u)
#define LPTIM1_ARR G071_REG(G071_LPTIM1 + 0x18u)
#define LPTIM_ISR_ARRM (1u << 1)
#define LPTIM_ISR_CMPOK (1u << 3)
#define LPTIM_ISR_ARROK (1u << 4)
#define LPTIM_IER_ARRMIE (1u << 1)
#define LPTIM_CFGR_PRESC_64 (0x6u << 9)
#define LPTIM_CR_ENABLE (1u << 0)
#define LPTIM_CR_CNTSTRT (1u << 2)

/* bReady lets Hal_iLptimStartPwm refuse a timer that has not been initialised. */
struct Hal_Lptim {
    bool bReady;
};

Hal_Lptim sHalLptim1;

int Hal_iScanTimerInit(uint32_t uPrescaler)
{
    RCC_APBENR1 |= RCC_APBENR1_TIM2;
    /* The plain write also clears the enable bit, so the counter stands still until
       Hal_vScanTimerStart. */
    TIM2_CR1 = TIM_CR1_ARPE;
    /* The timer divides by this value plus one: 63 turns 64 MHz into 1 MHz. */
    TIM2_PSC = uPrescaler;
    /* With the full 32-bit range, the unsigned difference of two counts stays right across a wrap. */
    TIM2_ARR = 0xFFFFFFFFu;
    TIM2_EGR = TIM_EGR_UG; /* loads the prescaler */
    return 0;
}

void Hal_vScanTimerStart(void) { TIM2_CR1 |= TIM_CR1_CEN; }

uint32_t Hal_uScanTimerCount(void) { return TIM2_CNT; }

int Hal_iLptimInit(Hal_Lptim *psTimer)
{
    RCC_CCIPR &= ~RCC_CCIPR_LPTIM1SEL;
    RCC_APBENR1 |= RCC_APBENR1_LPTIM1;
    /* Disabling comes first because the configuration and interrupt registers below accept writes
       only in that state. */
    LPTIM1_CR = 0;
    LPTIM1_CFGR = LPTIM_CFGR_PRESC_64; /* internal clock, software trigger */
    LPTIM1_IER = LPTIM_IER_ARRMIE;     /* written only while disabled */
    G071_vEnableIrq(G071_IRQ_TIM6_DAC_LPTIM1, 1u);
    psTimer->bReady = true;
    return 0;
}

/* ARR and CMP take writes only while enabled, one at a time. */
int Hal_iLptimStartPwm(Hal_Lptim *psTimer, uint32_t uPeriod, uint32_t uCompare)
{
    if (!psTimer->bReady) {
        return -1;
    }
    /* Enabled but not yet counting; a timeout below returns with the timer in this state. */
    LPTIM1_CR = LPTIM_CR_ENABLE;
    LPTIM1_ARR = uPeriod;
    if (G071_iWaitFor(&LPTIM1_ISR, LPTIM_ISR_ARROK, LPTIM_ISR_ARROK) != 0) {
        return -1;
    }
    /* Clearing the flag keeps a later call from taking this old acknowledgement for its own. */
    LPTIM1_ICR = LPTIM_ISR_ARROK;
    LPTIM1_CMP = uCompare;
    if (G071_iWaitFor(&LPTIM1_ISR, LPTIM_ISR_CMPOK, LPTIM_ISR_CMPOK) != 0) {
        return -1;
    }
    LPTIM1_ICR = LPTIM_ISR_CMPOK;
    /* Counting starts only once both values have been taken over. At 64 MHz / 64 = 1 MHz, a
       uPeriod of 999 gives a match every 1000 counts, or 1 ms. */
    LPTIM1_CR = LPTIM_CR_ENABLE | LPTIM_CR_CNTSTRT;
    return 0;
}

void G071_vLptim1Irq(void)
{
    if (LPTIM1_ISR & LPTIM_ISR_ARRM) {
        /* Cleared before the callback, so that a match during the callback raises the interrupt
           again instead of being wiped out. */
        LPTIM1_ICR = LPTIM_ISR_ARRM;
        HAL_LPTIM_AutoReloadMatchCallback(&sHalLptim1);
    }
}
