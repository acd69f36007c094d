/*
 * The register file that the coprocessor reads and writes over I2C (see
 * i2c_slave.c) and that the firmware's modules read and write directly. Every
 * register is one byte, written and read whole, so the main loop and the
 * interrupts share it without a lock.
 */
#ifndef KEYBED_REGISTERS_H
#define KEYBED_REGISTERS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    REG_NONE = 0,                  /* no meaning, stays 0 */
    REG_ID = 1,                    /* identification */
    REG_FIRMWARE_VERSION = 2,
    REG_SUPPLY_PRIMARY = 3,        /* 0 a source of 1.5 A or more, 1 none */
    REG_SUPPLY_AUX = 4,            /* same values */
    REG_TEST_STATE = 5,            /* KEYBED_TEST_* */
    REG_TEST_RESULT = 6,           /* 0 no failure seen, 0xFF a failure */
    REG_TEST_FAILED_PIN = 7,       /* identifier of the last faulty pin */
    REG_MODE = 8,                  /* MODE_* */
    REG_AFTERTOUCH_ENABLE = 9,     /* 0 off */
    REG_AFTERTOUCH_DEAD_TIME = 10, /* units of AFTERTOUCH_TIME_UNIT counts */
    REG_AFTERTOUCH_PERIOD = 11,    /* same unit */
    REG_AFTERTOUCH_HYSTERESIS = 12,/* pressure units */
    REG_COUNT = 13
};

/* The registers the coprocessor may write over I2C. */
#define REG_FIRST_WRITABLE REG_MODE
#define REG_LAST_WRITABLE REG_AFTERTOUCH_HYSTERESIS

/* Operating modes; every other value is idle. */
#define MODE_KEY_SCAN 1u
#define MODE_TEST_PATTERN 2u
#define MODE_SELF_TEST 3u

#define KEYBED_FIRMWARE_VERSION 2u

extern volatile uint8_t auRegisters[REG_COUNT];

/* Clears the file and sets the start values. */
void RegItf_vInit(void);

/* Publish a port's supply decision; called from the supervision tick. */
void RegItf_vSetSupplyStatePrimary(uint8_t uValue);
void RegItf_vSetSupplyStateAux(uint8_t uValue);

#ifdef __cplusplus
}
#endif

#endif
