/*
 * Polyphonic aftertouch: while a key is down its pressure sensor is read and
 * reported as key-pressure words. The 88 sensors sit behind a multiplexer of
 * 12 positions in front of 8 ADC inputs; the service visits one position at a
 * time, converting by DMA in the background of the key scan. A reading falls
 * as the key is pressed harder and is corrected for the load of the other
 * sensors of the same position.
 *
 * Words are limited by the coprocessor's settings: a dead time after key
 * down, a least interval between two words of a key and a least change of the
 * value (registers REG_AFTERTOUCH_*).
 */
#ifndef KEYBED_AFTERTOUCH_H
#define KEYBED_AFTERTOUCH_H

#include <stdint.h>

#include "kb_hal.h"

#ifdef __cplusplus
extern "C" {
#endif

#define AFTERTOUCH_POSITIONS 12u
#define AFTERTOUCH_INPUTS 8u

/* Scan-timer counts per unit of the dead time and interval registers (1.0003 ms). */
#define AFTERTOUCH_TIME_UNIT 20u

/* States of one input. */
#define AFTERTOUCH_IDLE 0u
#define AFTERTOUCH_DEAD_TIME 1u
#define AFTERTOUCH_TRACKING 2u

/* Steps of the service. */
#define AFTERTOUCH_SELECT 0u
#define AFTERTOUCH_START 1u
#define AFTERTOUCH_CONVERTING 2u
#define AFTERTOUCH_COMPLETE 3u

typedef struct {
    int32_t aiKeyIndex[AFTERTOUCH_INPUTS];      /* -1: no key on this input */
    uint32_t auLastWordTime[AFTERTOUCH_INPUTS];
    volatile uint16_t auReadings[AFTERTOUCH_INPUTS]; /* the DMA's target */
    uint16_t auLastValue[AFTERTOUCH_INPUTS];
    uint8_t aeState[AFTERTOUCH_INPUTS];
    uint32_t uCompensation;
    uint16_t uSelectPattern; /* bits 2 to 5: the levels of PB2 to PB5 */
} Aftertouch_Position_t;

extern Aftertouch_Position_t asADCScanData[AFTERTOUCH_POSITIONS];
extern Aftertouch_Position_t *psAftertouchCurr;
extern volatile uint8_t eStateAftertouch;
extern Hal_Adc *psHandlerADC;

/* The multiplexer select lines as outputs, low. */
void Aftertouch_vConfigPins(void);

/* The ADC with its analog inputs (PA0..PA7, PB0, PB1). */
int MX_ADC1_Init(void);

void Aftertouch_vInit(Hal_Adc *psAdc);

/* One step of the service; uNow is the scan timer after the scan cycle. */
void Aftertouch_vService(uint32_t uNow);

/* The compensation factor of a position and the pressure value of one
 * reading under it. */
uint32_t Aftertouch_uCompensation(const volatile uint16_t *puReadings);
uint16_t Aftertouch_uPressure(uint16_t uReading, uint32_t uCompensation);

#ifdef __cplusplus
}
#endif

#endif
