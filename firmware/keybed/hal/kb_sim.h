/*
 * The host stand-in of the keybed controller's peripherals (kb_hal.h) and the
 * board around them, for the tests: the key matrix of 88 keys with two
 * contacts each, driven by per-key timelines, the pressure sensors behind the
 * multiplexer, the CC levels of the two USB-C ports, an I2C master, and the
 * UART's far end.
 *
 * Time is virtual. A test runs loop cycles as
 *     KbSim_vBeginCycle(); Main_vCycle(); KbSim_vEndCycle();
 * BeginCycle applies the contact timelines due at the current cycle number;
 * EndCycle ends UART transmissions whose busy time is over and completes
 * ADC conversions, calling the firmware's callbacks as the real interrupts
 * would, then counts the cycle. The scan timer advances by a set step at
 * every read; a wait for a full system tick returns at once and is counted.
 */
#ifndef KB_SIM_H
#define KB_SIM_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "kb_hal.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Back to power-up: every peripheral in its reset state, all keys up, no
 * shorts, unloaded sensors, no source on either USB-C port. */
void KbSim_vReset(void);

/* ---- Start-up and core ----------------------------------------------------- */

typedef enum {
    KB_SIM_CORE,
    KB_SIM_CLOCK,
    KB_SIM_DMA,
    KB_SIM_UCPD,
    KB_SIM_ADC,
    KB_SIM_I2C,
    KB_SIM_UART,
    KB_SIM_LPTIM,
    KB_SIM_SCAN_TIMER,
    KB_SIM_PERIPHERAL_COUNT
} KbSim_ePeripheral;

/* The peripheral's next initialisation fails. */
void KbSim_vFailInit(KbSim_ePeripheral ePeripheral);

bool KbSim_bHalted(void);
bool KbSim_bIrqEnabled(void);
uint32_t KbSim_uFullTicksWaited(void);

/* ---- Loop cycles ------------------------------------------------------------ */

void KbSim_vBeginCycle(void);
void KbSim_vEndCycle(void);
uint32_t KbSim_uCycle(void);

/* ---- Scan timer -------------------------------------------------------------- */

/* Counts added at each read of the running timer (default 1). */
void KbSim_vSetScanTimerStep(uint32_t uStep);

/* ---- GPIO -------------------------------------------------------------------- */

typedef enum { KB_SIM_ANALOG, KB_SIM_INPUT, KB_SIM_OUTPUT } KbSim_eMode;

KbSim_eMode KbSim_eGpioMode(Hal_ePort ePort, unsigned uPin);
Hal_ePull KbSim_eGpioPull(Hal_ePort ePort, unsigned uPin);

/* The levels last written to the port's outputs. */
uint32_t KbSim_uGpioOutputLevels(Hal_ePort ePort);

/* ---- Keys and shorts ----------------------------------------------------------- */

typedef enum { KB_SIM_FIRST_CONTACT, KB_SIM_SECOND_CONTACT } KbSim_eContact;

#define KB_SIM_NEVER UINT32_MAX

/* Opens or closes a contact now; drops the key's timeline. */
void KbSim_vSetContact(unsigned uKey, KbSim_eContact eContact, bool bClosed);

/* The key's timeline: the first contact is closed in the cycles
 * [uFirstClose, uFirstOpen), the second in [uSecondClose, uSecondOpen). */
void KbSim_vPlanKey(unsigned uKey, uint32_t uFirstClose, uint32_t uSecondClose, uint32_t uSecondOpen,
                    uint32_t uFirstOpen);

/* Connects two pins: an input reads low while the other one drives low. */
void KbSim_vShort(Hal_ePort ePortA, unsigned uPinA, Hal_ePort ePortB, unsigned uPinB);

/* ---- Event UART ------------------------------------------------------------------ */

/* Loop cycles a transmission keeps the UART busy (default 1: it ends with the
 * cycle that started it). The bytes are taken from memory when it ends, as
 * the DMA reads them in the background. */
void KbSim_vSetUartBusyCycles(uint32_t uCycles);

/* Keeps the UART busy for the next uCycles cycles at least. */
void KbSim_vKeepUartBusy(uint32_t uCycles);

/* Everything sent since the reset. */
const uint8_t *KbSim_puUartBytes(void);
size_t KbSim_uUartByteCount(void);
uint32_t KbSim_uUartTransmissions(void);

/* ---- I2C master ------------------------------------------------------------------- */

/* One transaction to the 7-bit address: -1 when no slave acknowledges the
 * address, else the number of written bytes the slave stored, or 0 for a read. */
int KbSim_iI2cWrite(uint8_t uAddress, const uint8_t *puBytes, size_t uCount);
int KbSim_iI2cRead(uint8_t uAddress, uint8_t *puBytes, size_t uCount);

/* Reports a bus error of the given kinds (HAL_I2C_ERROR_*) to the slave. */
void KbSim_vI2cError(uint32_t uErrors);

/* ---- Pressure sensors --------------------------------------------------------------- */

#define KB_SIM_MUX_POSITIONS 12u
#define KB_SIM_ADC_INPUTS 8u
#define KB_SIM_UNLOADED 65520u

void KbSim_vSetSensor(unsigned uPosition, unsigned uInput, uint16_t uReading);
uint32_t KbSim_uAdcStarts(void);

/* ---- Supply supervision --------------------------------------------------------------- */

/* Sets the CC states of a controller (0 primary, 1 auxiliary); a line whose
 * state changes raises its Type-C event. */
void KbSim_vSetCc(unsigned uController, uint32_t uCc1, uint32_t uCc2);

/* Raises a Type-C event on CC1 without a change of level. */
void KbSim_vRaiseTypeCEvent(unsigned uController);

/* Runs the low-power timer's interrupt uTicks times, while it is running. */
void KbSim_vSupplyTicks(uint32_t uTicks);

#ifdef __cplusplus
}
#endif

#endif
