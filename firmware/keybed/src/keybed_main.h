/*
 * Start-up and the super loop of the keybed controller. The loop runs one
 * cycle after another; each cycle reads the operating mode (REG_MODE) and
 *   - key scan: scans the keys, runs a pressure-scan step while aftertouch is
 *     on, counts the cycle, transmits;
 *   - test pattern: counts the cycle with its test pattern, transmits;
 *   - self test: counts the cycle, runs a self-test step, transmits;
 *   - any other mode: does nothing at all, not even a heartbeat.
 */
#ifndef KEYBED_MAIN_H
#define KEYBED_MAIN_H

#ifdef __cplusplus
extern "C" {
#endif

#define SCAN_TIMER_PRESCALER 3200u
#define EVENT_UART_BAUD 2000000u

/* Sets up the chip, the peripherals and the firmware's state. A failed
 * peripheral set-up halts (Hal_vHalt). */
void Main_vInit(void);

/* One loop cycle. */
void Main_vCycle(void);

/* Every output at its start level, the sense lines as inputs. */
void MX_GPIO_Init(void);

/* Returns every pin to its start-up set-up; ends the self test. */
void vReInitPinsKeybed(void);

#ifdef __cplusplus
}
#endif

#endif
