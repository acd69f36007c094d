/*
 * Turns the CC line states of two USB-C ports into supply registers and two power path outputs.
 * The timer interrupt ticks each undecided port, and its counter must reach an end before a
 * decision is published and both outputs are recomputed from the registers. The Type-C interrupt
 * reopens decisions. Both interrupts work on asPorts, so USB_Power_iInit has to fill it before
 * either may fire.
 */
#include "usb_power.h"

#include "registers.h"

#define USB_POWER_PERIOD 100u
#define USB_POWER_COMPARE 1u
#define UCPD_IRQ_PRIORITY 2u

USB_Power_Port_t asPorts[USB_POWER_PORTS];
Hal_Lptim *psUSBPowerTimer;

int USB_Power_iInitControllers(void)
{
    Hal_vGpioConfigInput(HAL_PORT_B, HAL_PIN(15), HAL_PULL_NONE); /* UCPD1 CC1 */
    Hal_vGpioConfigInput(HAL_PORT_A, HAL_PIN(8), HAL_PULL_NONE);  /* UCPD1 CC2 */
    Hal_vGpioConfigInput(HAL_PORT_D, HAL_PIN(0), HAL_PULL_NONE);  /* UCPD2 CC1 */
    Hal_vGpioConfigInput(HAL_PORT_D, HAL_PIN(2), HAL_PULL_NONE);  /* UCPD2 CC2 */
    /* The second controller is not initialised when the first one fails. */
    if (Hal_iUcpdInitSink(&sHalUcpd1) != 0 || Hal_iUcpdInitSink(&sHalUcpd2) != 0) {
        return -1;
    }
    return 0;
}

void USB_Power_vConfigPins(void)
{
    /* The levels are set before the pins become outputs, so the power path does not see a wrong
       level in between. */
    Hal_vGpioSetReset(USB_POWER_OUTPUT_PORT, USB_POWER_POWER_GOOD_PIN, USB_POWER_SOURCE_SELECT_PIN);
    Hal_vGpioConfigOutput(USB_POWER_OUTPUT_PORT, USB_POWER_SOURCE_SELECT_PIN | USB_POWER_POWER_GOOD_PIN);
}

int USB_Power_iInit(Hal_Ucpd *psPrimary, Hal_Ucpd *psAux, Hal_Lptim *psTimer)
{
    asPorts[0] = (USB_Power_Port_t){psPrimary, USB_POWER_UNDECIDED, 0u, RegItf_vSetSupplyStatePrimary};
    asPorts[1] = (USB_Power_Port_t){psAux, USB_POWER_UNDECIDED, 0u, RegItf_vSetSupplyStateAux};
    psUSBPowerTimer = psTimer;
    /* Started last, because the tick uses the controllers and setters stored above. */
    return Hal_iLptimStartPwm(psTimer, USB_POWER_PERIOD, USB_POWER_COMPARE);
}

void UCPD_vEnableInterrupts(void)
{
    Hal_vUcpdEnableTypeCInterrupts(&sHalUcpd1);
    Hal_vUcpdEnableTypeCInterrupts(&sHalUcpd2);
    Hal_vUcpdEnableIrq(UCPD_IRQ_PRIORITY);
}

int USB_Power_iUpdateSourceSelect(void)
{
    const int bPrimaryOnly =
        auRegisters[REG_SUPPLY_PRIMARY] == SUPPLY_SOURCE && auRegisters[REG_SUPPLY_AUX] == SUPPLY_NO_SOURCE;
    /* SUPPLY_SOURCE is 0, so a zeroed register counts as a source in this test and in the
       power-good one. */
    Hal_vGpioSetReset(USB_POWER_OUTPUT_PORT, bPrimaryOnly ? USB_POWER_SOURCE_SELECT_PIN : 0u,
                      bPrimaryOnly ? 0u : USB_POWER_SOURCE_SELECT_PIN);
    return 0;
}

int USB_Power_iUpdatePowerGood(void)
{
    const int bNoSource = auRegisters[REG_SUPPLY_PRIMARY] != SUPPLY_SOURCE && auRegisters[REG_SUPPLY_AUX] != SUPPLY_SOURCE;
    Hal_vGpioSetReset(USB_POWER_OUTPUT_PORT, bNoSource ? 0u : USB_POWER_POWER_GOOD_PIN,
                      bNoSource ? USB_POWER_POWER_GOOD_PIN : 0u);
    return 0;
}

static int bHasSource(const Hal_Ucpd *psController)
{
    /* Either line will do, since the plug's orientation decides which CC pin carries the source's
       current advertisement. */
    return Hal_uUcpdCcState(psController, HAL_CC1) >= HAL_CC_1A5 ||
           Hal_uUcpdCcState(psController, HAL_CC2) >= HAL_CC_1A5;
}

static void vDecide(USB_Power_Port_t *psPort, uint32_t uDecision, uint8_t uRegisterValue)
{
    psPort->uDecision = uDecision;
    /* Published before the two updates below, which read the registers rather than uDecision. */
    psPort->pfnSetState(uRegisterValue);
    (void)USB_Power_iUpdateSourceSelect();
    (void)USB_Power_iUpdatePowerGood();
}

/* Integrates one sample per tick. From 0, a steady source takes 50 ticks to fill the counter and
   is decided on the 51st, about 5.2 ms; without a source, a port at 0 is decided on its first
   tick. */
static void vTickPort(USB_Power_Port_t *psPort)
{
    if (psPort->uDecision != USB_POWER_UNDECIDED) {
        return;
    }
    Hal_vDisableIrq();
    if (bHasSource(psPort->psController)) {
        if (psPort->uCounter < USB_POWER_COUNTER_MAX) {
            psPort->uCounter++;
        } else {
            vDecide(psPort, USB_POWER_SOURCE, SUPPLY_SOURCE);
        }
    } else {
        if (psPort->uCounter > 0u) {
            psPort->uCounter--;
        } else {
            vDecide(psPort, USB_POWER_NO_SOURCE, SUPPLY_NO_SOURCE);
        }
    }
    Hal_vEnableIrq();
}

/* The tick, from the low-power timer's interrupt (priority 1). */
void HAL_LPTIM_AutoReloadMatchCallback(Hal_Lptim *psTimer)
{
    (void)psTimer;
    for (unsigned uPort = 0; uPort < USB_POWER_PORTS; uPort++) {
        vTickPort(&asPorts[uPort]);
    }
}

/* From the Type-C event interrupt (priority 2); the handler clears the events
 * afterwards. */
void USB_Power_vUCPDEventCallback(void)
{
    for (unsigned uPort = 0; uPort < USB_POWER_PORTS; uPort++) {
        if (Hal_bUcpdTypeCEvent(asPorts[uPort].psController)) {
            /* The counter keeps its value: after a source decision it stands at 50, so a source
               still present is confirmed on the next tick, while a lost one needs 51. Until then
               the registers and outputs keep the old decision. */
            asPorts[uPort].uDecision = USB_POWER_UNDECIDED;
        }
    }
}
