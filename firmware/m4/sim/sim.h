/*
 * Host simulator of the coprocessor: a deterministic discrete-event loop in
 * virtual microseconds. It runs the firmware's start-up and idle loop,
 * drives the scheduler's timers, injects interrupts through the firmware's
 * own handler wrappers (with "in interrupt" true), models the registers the
 * firmware reads, and captures every log line.
 *
 * One simulated processor per test process; not thread-safe.
 */
#ifndef SIM_H
#define SIM_H

#include <stdbool.h>
#include <stdint.h>

#include "port/port.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Power-on reset: virtual time 0, every firmware module and the simulated
 * board (pins low, registers as Linux configures them) in reset state. */
void Sim_vPowerOn(void);

void Sim_vSetBootPins(uint32_t uValue);
void Sim_vSetPin(char cPort, uint32_t uPin, bool bLevel);
bool Sim_bReadPin(char cPort, uint32_t uPin);
void Sim_vSetRegister(uint32_t uAddress, uint32_t uValue);
uint32_t Sim_uGetRegister(uint32_t uAddress);
void Sim_vSetUniqueId(const uint32_t auWords[3]);

/* Runs main's start-up and the first scheduler run of the idle loop.
 * False when the firmware stopped. */
bool Sim_bBoot(void);
/* Runs the idle loop and every event due up to the given virtual time. */
void Sim_vRunUntil(uint64_t uTimeUs);
uint64_t Sim_uGetNowUs(void);

/* Linux notifies on a mailbox channel at the given time. */
void Sim_vScheduleIpcc(uint64_t uTimeUs, uint32_t uChannel);
bool Sim_bIpccAcknowledged(uint32_t uChannel);
/* Raises an interrupt line at the given time; its service is the function
 * set for it (peripheral models), or nothing. */
void Sim_vScheduleIrq(uint64_t uTimeUs, PortIrq eIrq);
void Sim_vSetIrqService(PortIrq eIrq, void (*pfService)(void));
/* Runs pfIrq once as an interrupt, the next time interrupts come back on
 * (as a pending one would). */
void Sim_vInterruptWhenEnabled(void (*pfIrq)(void));
uint32_t Sim_uGetIrqPriority(PortIrq eIrq); /* as enabled; 0xFF when not */

bool Sim_bTimerRunning(PortTimer eTimer);

/* Runs a function; false when the firmware stopped inside it. */
bool Sim_bRunGuarded(void (*pfFunction)(void));
bool Sim_bHalted(void);

/* A byte arrives on the DIN MIDI input at the given time (its last bit),
 * or a receive error with the UART's error code. */
void Sim_vDinReceive(uint64_t uTimeUs, uint8_t uByte);
void Sim_vDinReceiveError(uint64_t uTimeUs, uint32_t uErrorCode);
/* The bytes sent on the DIN MIDI output since power-on, each with the time
 * at which it has left (320 us a byte). */
typedef struct {
  uint8_t uByte;
  uint64_t uTimeUs;
} SimDinByte;
const SimDinByte *Sim_psDinGetSent(uint32_t *puCount);
/* Whether the firmware has de-initialised the DIN UART. */
bool Sim_bDinStopped(void);

/* Every line logged since power-on, in order. */
const char *Sim_pcGetTrace(void);

/* The memory window Linux shares with the coprocessor (the buffers it lends
 * for the Async OUT pipe): its bytes at an address inside the window, NULL
 * outside. Zero at power-on. */
#define SIM_SHARED_MEMORY_BASE 0x10050000u
#define SIM_SHARED_MEMORY_SIZE 0x10000u
uint8_t *Sim_puSharedMemory(uint32_t uAddress);

#ifdef __cplusplus
}
#endif

#endif
