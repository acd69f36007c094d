/* Chip side: the ADC, converting one sequence per start into memory by DMA. */
#include <stddef.h>

#include "g071_chip.h"

/* Sets up the ADC so that each software start converts the chosen channels once, while DMA stores
   the results in the caller's array. Init has to succeed before the first start. From there
   bConverting guards the cycle: a start sets it, and the DMA interrupt clears it and calls the
   registered callback. */
#define ADC_ISR G071_REG(G071_ADC + 0x00u)
#define ADC_CR G071_REG(G071_ADC + 0x08u)
#define ADC_CFGR1 G071_REG(G071_ADC + 0x0Cu)
#define ADC_CFGR2 G071_REG(G071_ADC + 0x10u)
#define ADC_SMPR G071_REG(G071_ADC + 0x14u)
#define ADC_CHSELR G071_REG(G071_ADC + 0x28u)
#define ADC_DR_ADDRESS (G071_ADC + 0x40u)
#define ADC_CCR G071_REG(G071_ADC + 0x708u)

#define ADC_ISR_ADRDY (1u << 0)
#define ADC_ISR_EOC (1u << 2)
#define ADC_ISR_EOS (1u << 3)
#define ADC_ISR_OVR (1u << 4)
#define ADC_ISR_CCRDY (1u << 13)
#define ADC_CR_ADEN (1u << 0)
#define ADC_CR_ADDIS (1u << 1)
#define ADC_CR_ADSTART (1u << 2)
#define ADC_CR_ADSTP (1u << 4)
#define ADC_CR_ADVREGEN (1u << 28)
#define ADC_CR_ADCAL (1u << 31)
#define ADC_CFGR1_DMAEN (1u << 0)
#define ADC_CFGR2_OVSE (1u << 0)
#define ADC_CFGR2_OVSR_16 (0x3u << 2)
#define ADC_SMPR_39_5_CYCLES 0x5u

/* The voltage regulator needs 20 microseconds. */
#define REGULATOR_LOOPS 1500u

#define CH G071_DMA_ADC

struct Hal_Adc {
    Hal_pfnAdcCallback pfnConvCplt;
    /* Volatile because the DMA interrupt clears it while other code may be testing it. */
    volatile bool bConverting;
};

/* The interrupt handler works on this instance alone, so conversions must be started through it
   for bConverting to clear. */
Hal_Adc sHalAdc1;

/* Stops before disabling, since the hardware accepts ADDIS only with no conversion running. An ADC
   that is already off returns 0 at once. */
static int iDisable(void)
{
    if (ADC_CR & ADC_CR_ADSTART) {
        ADC_CR |= ADC_CR_ADSTP;
        if (G071_iWaitFor(&ADC_CR, ADC_CR_ADSTP, 0u) != 0) {
            return -1;
        }
    }
    if (ADC_CR & ADC_CR_ADEN) {
        ADC_CR |= ADC_CR_ADDIS;
        if (G071_iWaitFor(&ADC_CR, ADC_CR_ADEN, 0u) != 0) {
            return -1;
        }
    }
    return 0;
}

int Hal_iAdcInit(Hal_Adc *psAdc, uint32_t uChannels)
{
    RCC_CCIPR &= ~RCC_CCIPR_ADCSEL;
    RCC_APBENR2 |= RCC_APBENR2_ADC;
    DMA1_CCR(CH) &= ~DMA_CCR_EN;
    psAdc->bConverting = false;
    if (iDisable() != 0) {
        return -1;
    }
    ADC_CR = ADC_CR_ADVREGEN;
    for (volatile uint32_t uLoop = 0; uLoop < REGULATOR_LOOPS; uLoop++) {
    }
    /* Calibration has to run while the ADC is still disabled, so it comes before ADEN. */
    ADC_CR |= ADC_CR_ADCAL;
    if (G071_iWaitFor(&ADC_CR, ADC_CR_ADCAL, 0u) != 0) {
        return -1;
    }

    /* 12 bits right aligned, software start, single sequence, overrun keeps
     * the old data, one-shot DMA. */
    ADC_CFGR1 = ADC_CFGR1_DMAEN;
    /* Sixteen 12-bit samples are summed unshifted: at most 16 * 4095 = 65520, which still fits the
       16-bit results. */
    ADC_CFGR2 = ADC_CFGR2_OVSE | ADC_CFGR2_OVSR_16; /* system clock, no shift */
    ADC_CCR = 0;                                     /* no prescaler */
    ADC_SMPR = ADC_SMPR_39_5_CYCLES;
    /* Writing 1 clears the flag, so the wait below sees this channel selection applied and not an
       earlier one. */
    ADC_ISR = ADC_ISR_CCRDY;
    ADC_CHSELR = uChannels;
    if (G071_iWaitFor(&ADC_ISR, ADC_ISR_CCRDY, ADC_ISR_CCRDY) != 0) {
        return -1;
    }
    ADC_ISR = ADC_ISR_ADRDY;
    ADC_CR |= ADC_CR_ADEN;
    if (G071_iWaitFor(&ADC_ISR, ADC_ISR_ADRDY, ADC_ISR_ADRDY) != 0) {
        return -1;
    }

    DMAMUX1_CCR(CH) = G071_DMAREQ_ADC;
    DMA1_CPAR(CH) = ADC_DR_ADDRESS;
    DMA1_CCR(CH) = DMA_CCR_MINC | DMA_CCR_PSIZE_16 | DMA_CCR_MSIZE_16 | DMA_CCR_TCIE | DMA_CCR_TEIE;
    return 0;
}

void Hal_vAdcRegisterConvCpltCallback(Hal_Adc *psAdc, Hal_pfnAdcCallback pfnCallback)
{
    psAdc->pfnConvCplt = pfnCallback;
}

/* uCount is in 16-bit results and must match the number of channels selected at init. With a
   larger count the single sequence ends first, the transfer never completes and bConverting stays
   set. */
int Hal_iAdcStartDma(Hal_Adc *psAdc, volatile uint16_t *puResults, uint32_t uCount)
{
    if (psAdc->bConverting || (ADC_CR & ADC_CR_ADSTART)) {
        return -1;
    }
    psAdc->bConverting = true;
    /* The channel's address and count can be written only while it is disabled. */
    DMA1_CCR(CH) &= ~DMA_CCR_EN;
    DMA1_IFCR = DMA_FLAGS(CH);
    DMA1_CMAR(CH) = (uint32_t)(uintptr_t)puResults;
    DMA1_CNDTR(CH) = uCount;
    DMA1_CCR(CH) |= DMA_CCR_EN;
    ADC_ISR = ADC_ISR_EOC | ADC_ISR_EOS | ADC_ISR_OVR; /* an overrun would block the DMA requests */
    ADC_CR |= ADC_CR_ADSTART;
    return 0;
}

/* The interrupt is shared with other DMA channels, so it returns unless this channel's complete or
   error flag is set. */
void G071_vAdcDmaIrq(void)
{
    const uint32_t uFlags = DMA1_ISR;
    if ((uFlags & (DMA_FLAG_TC(CH) | DMA_FLAG_TE(CH))) == 0u) {
        return;
    }
    DMA1_IFCR = DMA_FLAGS(CH);
    DMA1_CCR(CH) &= ~DMA_CCR_EN;
    /* Cleared before the callback, which may then start the next conversion. A transfer error
       clears it too, but without a callback. */
    sHalAdc1.bConverting = false;
    if ((uFlags & DMA_FLAG_TC(CH)) && sHalAdc1.pfnConvCplt != NULL) {
        sHalAdc1.pfnConvCplt(&sHalAdc1);
    }
}
