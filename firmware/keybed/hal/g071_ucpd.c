/* Chip side: the two USB Type-C port controllers as sinks, CC levels only. */
#include "g071_chip.h"

#define UCPD_CFG1(uBase) G071_REG((uBase) + 0x00u)
#define UCPD_CR(uBase) G071_REG((uBase) + 0x0Cu)
#define UCPD_IMR(uBase) G071_REG((uBase) + 0x10u)
#define UCPD_SR(uBase) G071_REG((uBase) + 0x14u)
#define UCPD_ICR(uBase) G071_REG((uBase) + 0x18u)

/* Clock set-up of the port controller (kernel clock HSI16 / 2, with the
 * half-bit divider, transition window and frame gap it asks for). */
#define UCPD_CFG1_TIMING ((26u << 0) | (16u << 6) | (7u << 11) | (1u << 17))
#define UCPD_CFG1_UCPDEN (1u << 31)
#define UCPD_CR_ANAMODE_SINK (1u << 9)
#define UCPD_CR_CCENABLE_BOTH (0x3u << 10)
#define UCPD_TYPECEVT1 (1u << 14)
#define UCPD_TYPECEVT2 (1u << 15)
#define UCPD_TYPECEVTS (UCPD_TYPECEVT1 | UCPD_TYPECEVT2)
#define UCPD_SR_VSTATE_CC1_SHIFT 16u
#define UCPD_SR_VSTATE_CC2_SHIFT 18u

/* What differs between the two controllers: the register base, the clock bit in RCC_APBENR1 and
   the strobe bit in SYSCFG_CFGR1. The functions below work on either through it. */
struct Hal_Ucpd {
    uint32_t uBase;
    uint32_t uClock;
    uint32_t uDeadBatteryStrobe;
};

Hal_Ucpd sHalUcpd1 = {G071_UCPD1, RCC_APBENR1_UCPD1, SYSCFG_CFGR1_UCPD1_STROBE};
Hal_Ucpd sHalUcpd2 = {G071_UCPD2, RCC_APBENR1_UCPD2, SYSCFG_CFGR1_UCPD2_STROBE};

int Hal_iUcpdInitSink(Hal_Ucpd *psUcpd)
{
    RCC_APBENR1 |= psUcpd->uClock;
    /* The timing fields accept writes only while the controller is disabled, so they are written
       once before the enable bit is added. */
    UCPD_CFG1(psUcpd->uBase) = UCPD_CFG1_TIMING;
    UCPD_CFG1(psUcpd->uBase) = UCPD_CFG1_TIMING | UCPD_CFG1_UCPDEN;
    UCPD_CR(psUcpd->uBase) = UCPD_CR_ANAMODE_SINK | UCPD_CR_CCENABLE_BOTH;
    /* The strobe comes after the sink's own pull-downs are on; the other way round, the CC lines
       would be left without a pull-down for a moment. */
    SYSCFG_CFGR1 |= psUcpd->uDeadBatteryStrobe;
    return 0;
}

uint32_t Hal_uUcpdCcState(const Hal_Ucpd *psUcpd, Hal_eCcLine eLine)
{
    /* A status of 0x00060000 gives 2 for CC1 and 1 for CC2. */
    const uint32_t uShift = eLine == HAL_CC1 ? UCPD_SR_VSTATE_CC1_SHIFT : UCPD_SR_VSTATE_CC2_SHIFT;
    return (UCPD_SR(psUcpd->uBase) >> uShift) & 0x3u;
}

bool Hal_bUcpdTypeCEvent(const Hal_Ucpd *psUcpd) { return (UCPD_SR(psUcpd->uBase) & UCPD_TYPECEVTS) != 0u; }

void Hal_vUcpdEnableTypeCInterrupts(Hal_Ucpd *psUcpd) { UCPD_IMR(psUcpd->uBase) |= UCPD_TYPECEVTS; }

void Hal_vUcpdEnableIrq(uint32_t uPriority) { G071_vEnableIrq(G071_IRQ_UCPD1_2, uPriority); }

void G071_vUcpdIrq(void)
{
    /* The callback runs before the flags are cleared, because Hal_bUcpdTypeCEvent reads those same
       flags to tell which controller raised the event. */
    USB_Power_vUCPDEventCallback();
    UCPD_ICR(G071_UCPD1) = UCPD_TYPECEVTS;
    UCPD_ICR(G071_UCPD2) = UCPD_TYPECEVTS;
}
