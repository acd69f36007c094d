/*
 * Turns the pressure readings of held keys into event words, one small step per call of
 * Aftertouch_vService. The service starts a conversion for the current position, the DMA callback
 * reports its end through eStateAftertouch, and a later call evaluates the readings, appends words
 * to the event ring and selects the next position. While a conversion runs, calls do nothing, so
 * the key scan is not held up. Aftertouch_vInit must run before the service, because it supplies
 * the ADC handle and registers the callback that ends the converting step.
 */
#include "aftertouch.h"

#include "event_ring.h"
#include "key_scan.h"
#include "keybed/event_word.h"
#include "registers.h"

#define MUX_PORT HAL_PORT_B
#define MUX_PINS (HAL_PIN(2) | HAL_PIN(3) | HAL_PIN(4) | HAL_PIN(5))

/* ADC inputs 0-7 on PA0..PA7 carry the sensors; inputs 8 and 9 (PB0, PB1) are
 * converted but not used. */
#define ADC_CHANNELS 0x3FFu
#define ADC_SENSOR_PINS 0xFFu
#define ADC_SPARE_PINS (HAL_PIN(0) | HAL_PIN(1))

/* Readings at or above this level add nothing to the compensation. */
#define UNLOADED_READING 65471u
#define COMPENSATION_GAIN 3505u

/* Input j of position p carries key 8p + j - 5, where that is a key. */
#define KEY_AT(p, j) ((8 * (p) + (j) - 5) >= 0 && (8 * (p) + (j) - 5) < (int)KEY_COUNT ? (8 * (p) + (j) - 5) : -1)
/* Position 3 carries keys 19 to 26 and has pattern 0x0C, PB2 and PB3 high. At the ends, position 0
   has keys on inputs 5 to 7 and position 11 on inputs 0 to 4; the other inputs hold -1. */
#define POSITION(p)                                                                                         \
    {                                                                                                        \
        .aiKeyIndex = {KEY_AT(p, 0), KEY_AT(p, 1), KEY_AT(p, 2), KEY_AT(p, 3), KEY_AT(p, 4), KEY_AT(p, 5), \
                       KEY_AT(p, 6), KEY_AT(p, 7)},                                                          \
        .uSelectPattern = (uint16_t)((p) << 2),                                                              \
    }

Aftertouch_Position_t asADCScanData[AFTERTOUCH_POSITIONS] = {
    POSITION(0), POSITION(1), POSITION(2), POSITION(3), POSITION(4),  POSITION(5),
    POSITION(6), POSITION(7), POSITION(8), POSITION(9), POSITION(10), POSITION(11),
};

Aftertouch_Position_t *psAftertouchCurr = asADCScanData;
/* Volatile because the DMA interrupt writes it while the main loop polls it. */
volatile uint8_t eStateAftertouch = AFTERTOUCH_SELECT;
Hal_Adc *psHandlerADC;

void Aftertouch_vConfigPins(void)
{
    /* The levels go low before the pins become outputs, so the lines do not briefly drive an old
       pattern. */
    Hal_vGpioReset(MUX_PORT, MUX_PINS);
    Hal_vGpioConfigOutput(MUX_PORT, MUX_PINS);
}

int MX_ADC1_Init(void)
{
    Hal_vGpioConfigAnalog(HAL_PORT_A, ADC_SENSOR_PINS);
    Hal_vGpioConfigAnalog(HAL_PORT_B, ADC_SPARE_PINS);
    return Hal_iAdcInit(&sHalAdc1, ADC_CHANNELS);
}

/* DMA interrupt: the readings of the current position have arrived. */
static void vConvCpltCallback(Hal_Adc *psAdc)
{
    (void)psAdc;
    eStateAftertouch = AFTERTOUCH_COMPLETE;
}

void Aftertouch_vInit(Hal_Adc *psAdc)
{
    psHandlerADC = psAdc;
    Hal_vAdcRegisterConvCpltCallback(psAdc, vConvCpltCallback);
    psAftertouchCurr = asADCScanData;
    eStateAftertouch = AFTERTOUCH_SELECT;
    for (unsigned uPos = 0; uPos < AFTERTOUCH_POSITIONS; uPos++) {
        for (unsigned uInput = 0; uInput < AFTERTOUCH_INPUTS; uInput++) {
            /* Resetting the state is enough: the time is set on leaving idle, and the last value
               by the first word. */
            asADCScanData[uPos].aeState[uInput] = AFTERTOUCH_IDLE;
        }
    }
}

uint32_t Aftertouch_uCompensation(const volatile uint16_t *puReadings)
{
    uint32_t uLoad = 0;
    for (unsigned uInput = 0; uInput < AFTERTOUCH_INPUTS; uInput++) {
        const uint16_t uReading = puReadings[uInput];
        if (uReading < UNLOADED_READING) {
            uLoad += UNLOADED_READING - uReading;
        }
    }
    /* Fits in 32 bits: eight readings of 0 give a load of 523,768 and a product of 1,835,806,840. */
    return COMPENSATION_GAIN * uLoad;
}

/* P = R - floor((65535 - R) x C / 2^32), the product formed exactly from the
 * two 16-bit halves of C. A correction beyond the reading means the most
 * pressure there is: 0. */
uint16_t Aftertouch_uPressure(uint16_t uReading, uint32_t uCompensation)
{
    /* One sensor at 55471 with the rest unloaded gives a load of 10,000 and C = 35,050,000. The
       distance is 10,064, the correction 82 and the pressure 55389. Neither the partial products
       nor their sum can exceed 32 bits. */
    const uint32_t uDistance = 0xFFFFu - uReading;
    const uint32_t uHigh = uDistance * (uCompensation >> 16);
    const uint32_t uLow = uDistance * (uCompensation & 0xFFFFu);
    const uint32_t uCorrection = (uHigh + (uLow >> 16)) >> 16;
    return uCorrection >= uReading ? 0u : (uint16_t)(uReading - uCorrection);
}

static void vSendPressure(Aftertouch_Position_t *psPos, unsigned uInput, uint16_t uPressure, uint32_t uNow)
{
    /* Value and time are stored with each word sent, so the interval and the least change are
       measured from the last word, not from the last reading. */
    psPos->auLastValue[uInput] = uPressure;
    psPos->auLastWordTime[uInput] = uNow;
    EventRing_vAppend(KeybedEvent_uMake(KEYBED_EVENT_KEY_PRESSURE, (uint8_t)psPos->aiKeyIndex[uInput], uPressure));
}

static uint32_t uRegisterTime(unsigned uReg) { return auRegisters[uReg] * AFTERTOUCH_TIME_UNIT; }

static void vEvaluateInput(Aftertouch_Position_t *psPos, unsigned uInput, uint32_t uNow)
{
    /* An input whose key state is 0 goes idle without a word, so the next press starts a new dead
       time. */
    if (aeStateKeys[psPos->aiKeyIndex[uInput]] == 0u) {
        psPos->aeState[uInput] = AFTERTOUCH_IDLE;
        return;
    }
    /* The dead time runs from the first evaluation that finds the key down. The code falls
       through, so a dead time of 0 sends the first word in this same visit. */
    if (psPos->aeState[uInput] == AFTERTOUCH_IDLE) {
        psPos->auLastWordTime[uInput] = uNow;
        psPos->aeState[uInput] = AFTERTOUCH_DEAD_TIME;
    }
    /* Unsigned subtraction stays right when the timer wraps: 5 minus 0xFFFFFFFB is 10. */
    const uint32_t uSince = uNow - psPos->auLastWordTime[uInput];

    if (psPos->aeState[uInput] == AFTERTOUCH_DEAD_TIME) {
        if (uSince >= uRegisterTime(REG_AFTERTOUCH_DEAD_TIME)) {
            psPos->aeState[uInput] = AFTERTOUCH_TRACKING;
            /* The first word skips the least-change test, since auLastValue may still hold a value
               from an earlier press. */
            vSendPressure(psPos, uInput, Aftertouch_uPressure(psPos->auReadings[uInput], psPos->uCompensation), uNow);
        }
        return;
    }
    if (uSince < uRegisterTime(REG_AFTERTOUCH_PERIOD)) {
        return;
    }
    const uint16_t uPressure = Aftertouch_uPressure(psPos->auReadings[uInput], psPos->uCompensation);
    const uint16_t uLast = psPos->auLastValue[uInput];
    const uint32_t uChange = uPressure > uLast ? (uint32_t)(uPressure - uLast) : (uint32_t)(uLast - uPressure);
    /* A smaller change leaves the stored time alone, so each later visit tests again and sends as
       soon as the change is large enough. A setting of 0 sends after every interval. */
    if (uChange >= auRegisters[REG_AFTERTOUCH_HYSTERESIS]) {
        vSendPressure(psPos, uInput, uPressure, uNow);
    }
}

static void vEvaluate(Aftertouch_Position_t *psPos, uint32_t uNow)
{
    psPos->uCompensation = Aftertouch_uCompensation(psPos->auReadings);
    for (unsigned uInput = 0; uInput < AFTERTOUCH_INPUTS; uInput++) {
        if (psPos->aiKeyIndex[uInput] >= 0) {
            vEvaluateInput(psPos, uInput, uNow);
        }
    }
}

/* Drives the multiplexer to the current position in one write. */
static void vSelect(void)
{
    const uint32_t uPattern = psAftertouchCurr->uSelectPattern;
    /* Each select pin falls in exactly one of the two masks, so no bit of the previous position
       remains. */
    Hal_vGpioSetReset(MUX_PORT, uPattern & MUX_PINS, ~uPattern & MUX_PINS);
}

void Aftertouch_vService(uint32_t uNow)
{
    switch (eStateAftertouch) {
    case AFTERTOUCH_SELECT:
        vSelect();
        eStateAftertouch = AFTERTOUCH_START;
        break;
    case AFTERTOUCH_START:
        /* The step moves on before the start: the DMA interrupt may complete
         * the conversion at once. */
        eStateAftertouch = AFTERTOUCH_CONVERTING;
        if (Hal_iAdcStartDma(psHandlerADC, psAftertouchCurr->auReadings, AFTERTOUCH_INPUTS) != 0) {
            /* A refused start is tried again at the next call, with the same position still
               selected. */
            eStateAftertouch = AFTERTOUCH_START;
        }
        break;
    case AFTERTOUCH_COMPLETE:
        vEvaluate(psAftertouchCurr, uNow);
        psAftertouchCurr = psAftertouchCurr == &asADCScanData[AFTERTOUCH_POSITIONS - 1u] ? asADCScanData
                                                                                        : psAftertouchCurr + 1;
        /* Selecting here gives the multiplexer until the next call to settle, so AFTERTOUCH_SELECT
           is needed just for the first position after init. */
        vSelect();
        eStateAftertouch = AFTERTOUCH_START;
        break;
    default:
        /* Converting: the conversion-complete callback moves on. */
        break;
    }
}
