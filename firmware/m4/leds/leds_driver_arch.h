/*
 * The LED driver chips on their buses: chip selects on GPIO port E (active
 * low), the common reset line PE12, the latch groups, and each chip's bus
 * functions over the port's SPI3 and SPI5. Thread-mode functions run in the
 * LED task, except the register access and breathing toggle of the vendor
 * requests (USB interrupt).
 */
#ifndef LEDS_DRIVER_ARCH_H
#define LEDS_DRIVER_ARCH_H

#include <stdbool.h>
#include <stdint.h>

#include "leds/leds_model_tables.h"
#include "leds/mbia128.h"

#if defined(M4_MODEL_K32)
#define LEDS_LATCH_GROUPS 2u
#else
#define LEDS_LATCH_GROUPS 3u
#endif
#define LEDS_LATCH_GROUP_CHIPS_MAX 3u
#define LEDS_CHIP_SELECT_PORT 'E'
#define LEDS_RESET_PIN 12u
#define LEDS_SPI_TIMEOUT_MS 1000u
/* A 3-byte register access takes microseconds: the USB interrupt waits no
 * longer than this for it. */
#define LEDS_SPI_REGISTER_TIMEOUT_MS 2u
#define LEDS_RESET_PULSE_MS 2u

typedef struct {
  uint8_t auChips[LEDS_LATCH_GROUP_CHIPS_MAX];
  uint8_t uCount;
} LedsDriverGroup;

/* The chips of each latch group, in sending order. */
extern const LedsDriverGroup casDriverGroups[LEDS_LATCH_GROUPS];

/* Chip selects high as outputs, bus callbacks registered, the reset pulse on
 * PE12, then every chip bound and initialised. */
void LEDs_DriverArch_vInit(void);
/* De-initialises every chip, sends each the reset command, initialises them
 * again. */
void LEDs_DriverArch_vReInit(void);
bool LEDs_DriverArch_bIsInitialised(uint32_t uChip);
const Mbia128Chip *LEDs_DriverArch_psGetChip(uint32_t uChip);

/* Writes the chip's pending gains (a failed write stays pending, logged),
 * then starts its frame by DMA; the completion posts "frame sent" to the LED
 * task. Not 0 when the frame did not start (logged). */
int32_t LEDs_DriverArch_iSendFrame(uint32_t uChip);
/* The latch command to every chip of a group at once. */
int32_t LEDs_DriverArch_iLatchGroup(uint32_t uGroup);
/* Aborts the frame transfer under way, chip select raised; 0 done. */
int32_t LEDs_DriverArch_iAbortTransfer(void);

/* One blocking register access (USB interrupt); -1 for a chip beyond the
 * model's or not bound, or while its bus is busy with a frame or with a
 * transfer of the LED task. */
int32_t LEDs_DriverArch_iReadRegister(uint32_t uChip, uint8_t uRegister, uint8_t *puValue);
int32_t LEDs_DriverArch_iWriteRegister(uint32_t uChip, uint8_t uRegister, uint8_t uValue);
void LEDs_DriverArch_vToggleBreathingModeAll(void);
void LEDs_DriverArch_vResetDriverHWAll(void);
/* Marks every chip's gains for writing before its next frame. */
void LEDs_DriverArch_vForceUpdateGains(void);

void LEDs_DriverArch_vResetState(void);

#endif
