/* State of the simulated board, shared by the simulator and its port side. */
#ifndef SIM_STATE_H
#define SIM_STATE_H

#include <setjmp.h>
#include <stdbool.h>
#include <stdint.h>

#include "port/port.h"
#include "sim/sim.h"

#define SIM_REGISTERS_MAX 64u
#define SIM_EVENTS_MAX 256u
#define SIM_DIN_SENT_MAX 4096u
#define SIM_DIN_RX_FIFO 8u
/* 10 bits at 31250 baud. */
#define SIM_DIN_US_PER_BYTE 320u
#define SIM_TRACE_CAPTURE_SIZE 65536u
#define SIM_PORTS 11u /* A..I, Z and one spare */
#define SIM_TIMERS 3u

typedef struct {
  uint32_t uAddress;
  uint32_t uValue;
} SimRegister;

/* What a DIN UART event does in the USART3 interrupt. */
typedef enum {
  SIM_DIN_NONE,
  SIM_DIN_RX_BYTE,
  SIM_DIN_RX_ERROR,
  SIM_DIN_ABORT_COMPLETE,
  SIM_DIN_TX_COMPLETE,
} SimDinEvent;

typedef struct {
  uint64_t uTimeUs;
  PortIrq eIrq;
  uint32_t uIpccChannel; /* 0: a plain interrupt line */
  SimDinEvent eDin;
  uint32_t uDinValue; /* the byte, the error code, or the bytes sent */
} SimEvent;

/* The DIN UART: a byte takes SIM_DIN_US_PER_BYTE to leave or arrive. */
typedef struct {
  PortUartCallbacks sCallbacks;
  bool bStopped; /* de-initialised: no interrupt, no transfer */
  bool bRxArmed;
  uint8_t auRxFifo[SIM_DIN_RX_FIFO]; /* bytes that arrived while not armed */
  uint32_t uRxFifoCount;
  bool bTxBusy;
  SimDinByte asSent[SIM_DIN_SENT_MAX];
  uint32_t uSentCount;
  SimDinEvent eFiring;
  uint32_t uFiringValue;
} SimDin;

typedef struct {
  bool bRunning;
  bool bPeriodic;
  uint64_t uPeriodUs;
  uint64_t uNextUs;
} SimTimer;

typedef struct {
  uint64_t uNowUs;
  bool bIrqDisabled;
  uint32_t uInterruptDepth;
  void (*pfIrqOnEnable)(void);

  SimTimer asTimers[SIM_TIMERS];
  SimEvent asEvents[SIM_EVENTS_MAX];
  uint32_t uEventCount;
  void (*apfIrqService[PORT_IRQ_COUNT])(void);
  uint32_t auIrqPriority[PORT_IRQ_COUNT];

  SimRegister asRegisters[SIM_REGISTERS_MAX];
  uint32_t uRegisterCount;
  bool aabPins[SIM_PORTS][16];
  uint32_t uBootPins;
  uint32_t auUniqueId[3];

  PortIpccCallback apfIpcc[4];
  bool abIpccMasked[4];
  bool abIpccPending[4];
  bool abIpccAcknowledged[4];
  bool abIpccTakenOver[4];
  uint32_t auIpccNotifications[4];

  SimDin sDin;

  bool bHalted;
  bool bJumpArmed;
  jmp_buf sHaltJump;

  char acTrace[SIM_TRACE_CAPTURE_SIZE];
  uint32_t uTraceLength;

  uint8_t auSharedMemory[SIM_SHARED_MEMORY_SIZE];
} SimState;

extern SimState sSim;

/* Fires the earliest event due at or before uLimitUs (only while interrupts
 * are enabled); false when none is due. */
bool Sim_bFireNextDue(uint64_t uLimitUs);
void Sim_vAddEvent(SimEvent sEvent);
/* Runs an interrupt line's handler now, through the firmware's wrapper
 * (guarded: a fatal stop inside it halts the simulator). */
void Sim_vRunIrqNow(PortIrq eIrq);
/* The USB host (port/sim/port_sim_usb.c). */
void SimUsb_vReset(void);
void SimUsb_vService(void);
/* The DIN UART's part of the USART3 interrupt. */
void SimDin_vService(void);

/* The button shift registers (port/sim/port_sim_spi1.c). */
void SimButtons_vReset(void);
void SimButtons_vServiceSpi(void);

/* The coprocessor chips on I2C1 (sim/sim_copro.c), after the bus. */
void SimCopro_vReset(void);

/* The keybed controller's UART side (sim/sim_keybed.c) and USART2
 * (port/sim/port_sim_usart2.c). */
void SimKeybed_vReset(void);
void SimKeybed_vServiceUart(void);
void SimUsart2_vReset(void);
/* In the USART2 interrupt: false when no reception runs (the word is lost). */
bool SimUsart2_bArrive(const uint8_t *puBytes, uint32_t uLength);
void SimUsart2_vError(uint32_t uErrorCode);

/* The I2C1 bus (port/sim/port_sim_i2c.c). */
void SimI2c_vReset(void);
void SimI2c_vServiceDma(void);

/* The LED driver chips' side of the SPI port (sim/sim_leds.c). */
void SimLeds_vReset(void);
int32_t SimLeds_iTransfer(PortSpi eSpi, const uint8_t *puTx, uint8_t *puRx, uint32_t uLength);
int32_t SimLeds_iStartDma(PortSpi eSpi, const uint8_t *puBytes, uint32_t uLength);
int32_t SimLeds_iAbort(PortSpi eSpi);
void SimLeds_vRegisterCallbacks(const PortSpiCallbacks *psCallbacks);
void SimLeds_vServiceDma(PortSpi eSpi);
void SimLeds_vServiceSpi(PortSpi eSpi);
/* Before the pin takes its new level. */
void SimLeds_vPinWritten(char cPort, uint32_t uPin, bool bLevel);

#endif
