/*
 * USB-C supply supervision: the two Type-C port controllers watch the CC
 * lines of the primary and the auxiliary port as sinks. A tick every 101
 * microseconds decides, debounced by a counter, whether each undecided port
 * has a source offering 1.5 A or more, publishes it in REG_SUPPLY_PRIMARY and
 * REG_SUPPLY_AUX and drives the power path's source-select (PD8) and
 * power-good (PD9) outputs. A Type-C event makes a port undecided again.
 */
#ifndef KEYBED_USB_POWER_H
#define KEYBED_USB_POWER_H

#include <stdint.h>

#include "kb_hal.h"

#ifdef __cplusplus
extern "C" {
#endif

#define USB_POWER_PORTS 2u

/* Decisions. */
#define USB_POWER_UNDECIDED 0u
#define USB_POWER_NO_SOURCE 1u
#define USB_POWER_SOURCE 2u

/* Ticks the counter integrates before a decision. */
#define USB_POWER_COUNTER_MAX 50u

/* Register values. */
#define SUPPLY_SOURCE 0u
#define SUPPLY_NO_SOURCE 1u

#define USB_POWER_OUTPUT_PORT HAL_PORT_D
#define USB_POWER_SOURCE_SELECT_PIN HAL_PIN(8)
#define USB_POWER_POWER_GOOD_PIN HAL_PIN(9)

typedef struct {
    Hal_Ucpd *psController;
    uint32_t uDecision;
    uint32_t uCounter; /* 0 .. USB_POWER_COUNTER_MAX */
    void (*pfnSetState)(uint8_t uValue);
} USB_Power_Port_t;

extern USB_Power_Port_t asPorts[USB_POWER_PORTS]; /* primary first */
extern Hal_Lptim *psUSBPowerTimer;

/* The port controllers as sinks with their CC pins (start-up). */
int USB_Power_iInitControllers(void);

/* The outputs at their start levels: source select low, power good high. */
void USB_Power_vConfigPins(void);

/* Both ports undecided, then the tick started. */
int USB_Power_iInit(Hal_Ucpd *psPrimary, Hal_Ucpd *psAux, Hal_Lptim *psTimer);

/* Type-C event interrupts of both controllers, at priority 2. */
void UCPD_vEnableInterrupts(void);

/* Source select high exactly when the primary port has a source and the
 * auxiliary port has none; power good low exactly when neither has one. */
int USB_Power_iUpdateSourceSelect(void);
int USB_Power_iUpdatePowerGood(void);

#ifdef __cplusplus
}
#endif

#endif
