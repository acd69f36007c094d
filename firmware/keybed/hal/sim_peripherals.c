/* Host stand-in: the event UART, the I2C slave with the master on the other
 * side, the ADC with the pressure sensors, the low-power timer and the Type-C
 * port controllers. */
#include <string.h>

#include "sim_internal.h"

#define WIRE_CAPACITY 16384u

/* puReceive and puTransmit each hold the place of one byte that the slave has armed, or NULL when
   it has armed none. */
struct Hal_I2c {
    bool bReady;
    bool bListening;
    uint8_t uOwnAddress;
    volatile uint8_t *puReceive;
    const volatile uint8_t *puTransmit;
    uint32_t uErrors;
};

struct Hal_Adc {
    bool bReady;
    Hal_pfnAdcCallback pfnConvCplt;
    bool bConverting;
    unsigned uPosition;
    volatile uint16_t *puResults;
    uint32_t uCount;
    uint32_t uStarts;
};

struct Hal_Lptim {
    bool bReady;
    bool bRunning;
};

struct Hal_Ucpd {
    bool bSink;
    uint32_t auCc[2];
    bool bEventPending;
    bool bEventIrqEnabled;
};

Hal_I2c sHalI2c1;
Hal_Adc sHalAdc1;
Hal_Lptim sHalLptim1;
Hal_Ucpd sHalUcpd1;
Hal_Ucpd sHalUcpd2;

/* uBusyCycles is the length given to each new transmission, uBusyLeft the cycle ends still to come
   before the line is free. */
static struct {
    bool bReady;
    uint32_t uBusyCycles;
    uint32_t uBusyLeft;
    const uint8_t *puSending;
    uint32_t uSendingBytes;
    uint8_t auWire[WIRE_CAPACITY];
    size_t uWireBytes;
    uint32_t uTransmissions;
} sUart;

static uint16_t auSensors[KB_SIM_MUX_POSITIONS][KB_SIM_ADC_INPUTS];
static bool bUcpdIrqEnabled;

void KbSim_vResetPeripherals(void)
{
    memset(&sUart, 0, sizeof sUart);
    /* With one busy cycle, a transmission ends at the end of the cycle in which it was started. */
    sUart.uBusyCycles = 1;
    memset(&sHalI2c1, 0, sizeof sHalI2c1);
    memset(&sHalAdc1, 0, sizeof sHalAdc1);
    memset(&sHalLptim1, 0, sizeof sHalLptim1);
    memset(&sHalUcpd1, 0, sizeof sHalUcpd1);
    memset(&sHalUcpd2, 0, sizeof sHalUcpd2);
    bUcpdIrqEnabled = false;
    for (unsigned uPos = 0; uPos < KB_SIM_MUX_POSITIONS; uPos++) {
        for (unsigned uInput = 0; uInput < KB_SIM_ADC_INPUTS; uInput++) {
            /* A reading falls with pressure, so sensors left at zero would look fully pressed. */
            auSensors[uPos][uInput] = KB_SIM_UNLOADED;
        }
    }
}

/* ---- Event UART ---- */

int Hal_iUartInit(uint32_t uBaud)
{
    (void)uBaud;
    sUart.bReady = !KbSim_bInitFails(KB_SIM_UART);
    return sUart.bReady ? 0 : -1;
}

int Hal_iUartTransmitDma(const void *pvData, uint32_t uBytes)
{
    if (!sUart.bReady || sUart.uBusyLeft != 0u) {
        return -1;
    }
    /* The pointer is kept and the bytes are copied when the transmission ends, so the caller must
       leave the buffer unchanged until Hal_bUartTxBusy returns false. */
    sUart.puSending = pvData;
    sUart.uSendingBytes = uBytes;
    sUart.uBusyLeft = sUart.uBusyCycles;
    sUart.uTransmissions++;
    return 0;
}

bool Hal_bUartTxBusy(void) { return sUart.uBusyLeft != 0u; }

static void vEndTransmission(void)
{
    /* puSending is NULL when the line was merely held busy by KbSim_vKeepUartBusy. A transmission
       that does not fit in the rest of auWire is left out whole, not cut short. */
    if (sUart.puSending != NULL && sUart.uWireBytes + sUart.uSendingBytes <= WIRE_CAPACITY) {
        memcpy(&sUart.auWire[sUart.uWireBytes], sUart.puSending, sUart.uSendingBytes);
        sUart.uWireBytes += sUart.uSendingBytes;
    }
    sUart.puSending = NULL;
}

/* Zero becomes 1, because a transmission is ended by uBusyLeft falling from 1 to 0; starting at 0,
   its bytes would not reach auWire. */
void KbSim_vSetUartBusyCycles(uint32_t uCycles) { sUart.uBusyCycles = uCycles != 0u ? uCycles : 1u; }

void KbSim_vKeepUartBusy(uint32_t uCycles)
{
    /* The busy time can be lengthened but not shortened. With 2 cycles left, a request for 5 also
       delays the bytes under way to the fifth cycle end, and a request for 1 does nothing. */
    if (uCycles > sUart.uBusyLeft) {
        sUart.uBusyLeft = uCycles;
    }
}

const uint8_t *KbSim_puUartBytes(void) { return sUart.auWire; }

size_t KbSim_uUartByteCount(void) { return sUart.uWireBytes; }

uint32_t KbSim_uUartTransmissions(void) { return sUart.uTransmissions; }

/* ---- I2C ---- */

int Hal_iI2cInit(Hal_I2c *psI2c, uint8_t uOwnAddress, uint32_t uTiming)
{
    (void)uTiming;
    psI2c->uOwnAddress = uOwnAddress;
    psI2c->bReady = !KbSim_bInitFails(KB_SIM_I2C);
    return psI2c->bReady ? 0 : -1;
}

int Hal_iI2cListen(Hal_I2c *psI2c)
{
    /* A second listen is refused while the first is active. vStop ends listening, so the slave has
       to ask again for each transaction. */
    if (!psI2c->bReady || psI2c->bListening) {
        return -1;
    }
    psI2c->bListening = true;
    return 0;
}

int Hal_iI2cReceiveByte(Hal_I2c *psI2c, volatile uint8_t *puByte)
{
    psI2c->puReceive = puByte;
    return 0;
}

int Hal_iI2cTransmitByte(Hal_I2c *psI2c, const volatile uint8_t *puByte)
{
    psI2c->puTransmit = puByte;
    return 0;
}

uint32_t Hal_uI2cError(Hal_I2c *psI2c) { return psI2c->uErrors; }

/* Addresses the slave; false when it does not acknowledge. */
static bool bStart(Hal_I2c *psI2c, uint8_t uAddress, Hal_eI2cDirection eDirection)
{
    if (!psI2c->bListening || uAddress != psI2c->uOwnAddress) {
        return false;
    }
    /* Bytes armed for an earlier transaction are dropped before the address callback runs;
       clearing them afterwards would lose what the callback has just armed. */
    psI2c->puReceive = NULL;
    psI2c->puTransmit = NULL;
    HAL_I2C_AddrCallback(psI2c, eDirection);
    return true;
}

/* The stop condition (or the master's final not-acknowledge) ends the
 * transaction; the slave stops listening until it asks again. */
static void vStop(Hal_I2c *psI2c)
{
    psI2c->puReceive = NULL;
    psI2c->puTransmit = NULL;
    /* Cleared before the callback, so that the callback can call Hal_iI2cListen without being
       refused. */
    psI2c->bListening = false;
    HAL_I2C_ListenCpltCallback(psI2c);
}

/* Returns -1 when the slave does not acknowledge, otherwise the number of bytes it took. If it
   arms one byte in the address callback and no more, a write of three returns 1. */
int KbSim_iI2cWrite(uint8_t uAddress, const uint8_t *puBytes, size_t uCount)
{
    Hal_I2c *psI2c = &sHalI2c1;
    if (!bStart(psI2c, uAddress, HAL_I2C_MASTER_WRITES)) {
        return -1;
    }
    int iStored = 0;
    for (size_t uByte = 0; uByte < uCount; uByte++) {
        volatile uint8_t *puTarget = psI2c->puReceive;
        if (puTarget != NULL) {
            /* The target is used up before the callback runs, because the callback may arm the
               next one. Bytes that arrive with none armed are lost. */
            psI2c->puReceive = NULL;
            *puTarget = puBytes[uByte];
            iStored++;
            HAL_I2C_SlaveRxCpltCallback(psI2c);
        }
    }
    vStop(psI2c);
    return iStored;
}

int KbSim_iI2cRead(uint8_t uAddress, uint8_t *puBytes, size_t uCount)
{
    Hal_I2c *psI2c = &sHalI2c1;
    if (!bStart(psI2c, uAddress, HAL_I2C_MASTER_READS)) {
        return -1;
    }
    for (size_t uByte = 0; uByte < uCount; uByte++) {
        const volatile uint8_t *puSource = psI2c->puTransmit;
        /* The master reads 0xFF for each byte that the slave has not armed; the return value does
           not show this. */
        puBytes[uByte] = 0xFFu;
        if (puSource != NULL) {
            psI2c->puTransmit = NULL;
            puBytes[uByte] = *puSource;
            HAL_I2C_SlaveTxCpltCallback(psI2c);
        }
    }
    vStop(psI2c);
    return 0;
}

void KbSim_vI2cError(uint32_t uErrors)
{
    /* Stored first, so that the error callback can fetch it through Hal_uI2cError. */
    sHalI2c1.uErrors = uErrors;
    HAL_I2C_ErrorCallback(&sHalI2c1);
}

/* ---- ADC and pressure sensors ---- */

int Hal_iAdcInit(Hal_Adc *psAdc, uint32_t uChannels)
{
    (void)uChannels;
    psAdc->bReady = !KbSim_bInitFails(KB_SIM_ADC);
    return psAdc->bReady ? 0 : -1;
}

void Hal_vAdcRegisterConvCpltCallback(Hal_Adc *psAdc, Hal_pfnAdcCallback pfnCallback)
{
    psAdc->pfnConvCplt = pfnCallback;
}

/* The multiplexer settles while the loop runs; its position is sampled when
 * the sequence starts. */
int Hal_iAdcStartDma(Hal_Adc *psAdc, volatile uint16_t *puResults, uint32_t uCount)
{
    /* The limit on uCount keeps vCompleteConversion inside a row of auSensors. */
    if (!psAdc->bReady || psAdc->bConverting || uCount > KB_SIM_ADC_INPUTS) {
        return -1;
    }
    psAdc->bConverting = true;
    /* The position is the level of PB2 to PB5: 0x002C gives 11. It is latched here, so later
       changes of the select lines do not affect this conversion. */
    psAdc->uPosition = (KbSim_uGpioOutputLevels(HAL_PORT_B) >> 2) & 0xFu;
    psAdc->puResults = puResults;
    psAdc->uCount = uCount;
    psAdc->uStarts++;
    return 0;
}

static void vCompleteConversion(Hal_Adc *psAdc)
{
    for (uint32_t uInput = 0; uInput < psAdc->uCount; uInput++) {
        /* Four select bits can name positions up to 15; those beyond the table read as unloaded.
           Sensor values are taken now, so a KbSim_vSetSensor after the start still counts. */
        psAdc->puResults[uInput] =
            psAdc->uPosition < KB_SIM_MUX_POSITIONS ? auSensors[psAdc->uPosition][uInput] : KB_SIM_UNLOADED;
    }
    /* Cleared before the callback, so that the callback may start the next conversion, which then
       completes at the following cycle end. */
    psAdc->bConverting = false;
    if (psAdc->pfnConvCplt != NULL) {
        psAdc->pfnConvCplt(psAdc);
    }
}

void KbSim_vSetSensor(unsigned uPosition, unsigned uInput, uint16_t uReading)
{
    auSensors[uPosition][uInput] = uReading;
}

uint32_t KbSim_uAdcStarts(void) { return sHalAdc1.uStarts; }

/* ---- Low-power timer ---- */

int Hal_iLptimInit(Hal_Lptim *psTimer)
{
    psTimer->bReady = !KbSim_bInitFails(KB_SIM_LPTIM);
    return psTimer->bReady ? 0 : -1;
}

int Hal_iLptimStartPwm(Hal_Lptim *psTimer, uint32_t uPeriod, uint32_t uCompare)
{
    if (!psTimer->bReady || uCompare > uPeriod) {
        return -1;
    }
    psTimer->bRunning = true;
    return 0;
}

void KbSim_vSupplyTicks(uint32_t uTicks)
{
    /* bRunning is tested before each tick, so ticks supplied before Hal_iLptimStartPwm are
       dropped. */
    for (uint32_t uTick = 0; uTick < uTicks && sHalLptim1.bRunning; uTick++) {
        HAL_LPTIM_AutoReloadMatchCallback(&sHalLptim1);
    }
}

/* ---- Type-C port controllers ---- */

int Hal_iUcpdInitSink(Hal_Ucpd *psUcpd)
{
    psUcpd->bSink = !KbSim_bInitFails(KB_SIM_UCPD);
    return psUcpd->bSink ? 0 : -1;
}

uint32_t Hal_uUcpdCcState(const Hal_Ucpd *psUcpd, Hal_eCcLine eLine) { return psUcpd->bSink ? psUcpd->auCc[eLine] : 0u; }

bool Hal_bUcpdTypeCEvent(const Hal_Ucpd *psUcpd) { return psUcpd->bEventPending; }

void Hal_vUcpdEnableTypeCInterrupts(Hal_Ucpd *psUcpd) { psUcpd->bEventIrqEnabled = true; }

void Hal_vUcpdEnableIrq(uint32_t uPriority)
{
    (void)uPriority;
    bUcpdIrqEnabled = true;
}

static Hal_Ucpd *psController(unsigned uController) { return uController == 0u ? &sHalUcpd1 : &sHalUcpd2; }

/* The shared interrupt: the firmware's callback, then every event cleared. */
static void vRaiseEvent(Hal_Ucpd *psUcpd)
{
    /* The event is marked before the interrupt enables are tested, so with interrupts off it stays
       pending for Hal_bUcpdTypeCEvent. It is also still set during the callback, which can tell
       from it which controller raised the event. */
    psUcpd->bEventPending = true;
    if (!bUcpdIrqEnabled || !psUcpd->bEventIrqEnabled) {
        return;
    }
    USB_Power_vUCPDEventCallback();
    sHalUcpd1.bEventPending = false;
    sHalUcpd2.bEventPending = false;
}

void KbSim_vSetCc(unsigned uController, uint32_t uCc1, uint32_t uCc2)
{
    Hal_Ucpd *psUcpd = psController(uController);
    /* Compared before the new states are stored. Setting the same states again raises nothing;
       KbSim_vRaiseTypeCEvent raises an event without a change. */
    const bool bChanged = psUcpd->auCc[HAL_CC1] != uCc1 || psUcpd->auCc[HAL_CC2] != uCc2;
    psUcpd->auCc[HAL_CC1] = uCc1;
    psUcpd->auCc[HAL_CC2] = uCc2;
    if (bChanged) {
        vRaiseEvent(psUcpd);
    }
}

void KbSim_vRaiseTypeCEvent(unsigned uController) { vRaiseEvent(psController(uController)); }

/* ---- End of a loop cycle ---- */

void KbSim_vEndCyclePeripherals(void)
{
    /* The transmission ends on the step from 1 to 0: with 3 busy cycles, at the third cycle end.
       The UART goes first, so a conversion callback in the same cycle end already finds the line
       free. */
    if (sUart.uBusyLeft != 0u && --sUart.uBusyLeft == 0u) {
        vEndTransmission();
    }
    if (sHalAdc1.bConverting) {
        vCompleteConversion(&sHalAdc1);
    }
}
