/*
 * The few processor and board facilities the firmware uses, behind one
 * contract. Three sides implement it: the STM32MP1 Cortex-M4 (stm32mp1/ with
 * the core primitives of cortexm/), the QEMU test board (qemu/ with cortexm/)
 * and the host simulator (sim/). The simulator's USB device controller has a
 * second side, rawgadget/, that shows the device to the Linux USB stack.
 * Nothing above this header touches a CPU register, a peripheral or an
 * address directly.
 *
 * Unless a function says otherwise it may be called from thread mode and
 * from interrupts, with interrupts enabled or disabled.
 */
#ifndef PORT_H
#define PORT_H

#include <stdbool.h>
#include <stdint.h>

#include "system/compiler.h"

/* ---- interrupt mask and context ---------------------------------------- */

/* Disables interrupts and returns the previous mask for Port_vIrqRestore. */
uint32_t Port_uIrqSaveDisable(void);
void Port_vIrqRestore(uint32_t uMask);
void Port_vIrqDisable(void);
void Port_vIrqEnable(void);
/* True while an exception or interrupt handler runs. */
bool Port_bInInterrupt(void);
/* Number of leading zero bits; 32 for 0. */
uint32_t Port_uClz(uint32_t uValue);

/* Disables interrupts and stops the processor for good. */
M4_NORETURN void Port_vStop(void);

/* ---- time -------------------------------------------------------------- */

/* Starts the 1 ms tick (SysTick) and whatever the HAL needs; 0 on success. */
int32_t Port_iHalInit(void);
/* Milliseconds since the tick started. */
uint32_t Port_uGetTickMs(void);
/* The SysTick counter: counts down from 208879 to 0 once per millisecond. */
uint32_t Port_uGetSysTickValue(void);
/* Busy-waits; interrupts keep being served. Thread mode only. */
void Port_vDelayMs(uint32_t uMilliseconds);
/* The free-running 16-bit statistics counter (LPTIM1, 0.613 us a count). */
uint16_t Port_uGetStatsCounter(void);

/* ---- low-power timers -------------------------------------------------- */

typedef enum {
  PORT_TIMER_LPTIM1, /* statistics counter */
  PORT_TIMER_LPTIM2, /* scheduler tick */
  PORT_TIMER_LPTIM3, /* scheduler watchdog */
} PortTimer;

/* PWM mode: the counter runs over 0..uPeriod; with interrupts, every
 * auto-reload match calls SchProj_vTaskTickTimerCallback(eTimer). */
void Port_vTimerStartPwm(PortTimer eTimer, uint32_t uPeriod, uint32_t uPulse, bool bInterrupts);
/* Time-out mode (stops first): after uCompare counts from now, one compare
 * match calls SchProj_vWatchdogTimerCallback(eTimer). */
void Port_vTimerStartTimeout(PortTimer eTimer, uint32_t uPeriod, uint32_t uCompare);
void Port_vTimerStop(PortTimer eTimer);

/* ---- peripherals and interrupt lines ----------------------------------- */

/* Peripherals that main initialises, in its order. */
typedef enum {
  PORT_PERIPHERAL_GPIO,
  PORT_PERIPHERAL_DMA,
  PORT_PERIPHERAL_LPTIM1,
  PORT_PERIPHERAL_SPI5,
  PORT_PERIPHERAL_I2C1,
  PORT_PERIPHERAL_USART3,
  PORT_PERIPHERAL_LPTIM2,
  PORT_PERIPHERAL_USART2,
  PORT_PERIPHERAL_LPTIM3,
  PORT_PERIPHERAL_SPI1,
  PORT_PERIPHERAL_CRC2,
  PORT_PERIPHERAL_SPI3,
} PortPeripheral;

/* 0 on success. */
int32_t Port_iInitPeripheral(PortPeripheral ePeripheral);
/* Clock tree of the engineering boot; 0 on success. */
int32_t Port_iConfigureClocksEngineering(void);
/* Exception priorities and the RCC wake-up interrupt. */
void Port_vInitSystemExceptions(void);

/* Peripheral interrupts, in the order of their scheduler statistics records. */
typedef enum {
  PORT_IRQ_LPTIM2,
  PORT_IRQ_USB_OTG,
  PORT_IRQ_I2C1_EV,
  PORT_IRQ_I2C1_ER,
  PORT_IRQ_DMA2_STREAM6,
  PORT_IRQ_USART3,
  PORT_IRQ_USART2,
  PORT_IRQ_SPI1,
  PORT_IRQ_DMA2_STREAM3,
  PORT_IRQ_SPI3,
  PORT_IRQ_SPI5,
  PORT_IRQ_DMA2_STREAM0,
  PORT_IRQ_DMA2_STREAM1,
  PORT_IRQ_IPCC_RX,
  PORT_IRQ_IPCC_TX,
  PORT_IRQ_LPTIM3,
  PORT_IRQ_RCC_WAKEUP,
  PORT_IRQ_COUNT
} PortIrq;

void Port_vEnableIrq(PortIrq eIrq, uint32_t uPriority);
/* The peripheral's own handler; called by the firmware's interrupt wrappers. */
void Port_vServiceIrq(PortIrq eIrq);

/* ---- UARTs --------------------------------------------------------------- */

typedef enum {
  PORT_UART_DIN, /* USART3: the DIN MIDI sockets, 31250 baud, 8N1 */
  PORT_UART_COUNT
} PortUart;

/* Called in the UART's interrupt. */
typedef struct {
  void (*pfRxComplete)(uint8_t uByte);
  void (*pfRxError)(uint32_t uErrorCode);
  void (*pfAbortComplete)(void);
  void (*pfTxComplete)(uint32_t uBytesSent);
} PortUartCallbacks;

void Port_vUartRegisterCallbacks(PortUart eUart, const PortUartCallbacks *psCallbacks);
/* Receives one byte, reported by pfRxComplete or pfRxError; 0 when started. */
int32_t Port_iUartReceiveByte(PortUart eUart);
/* Ends the reception; pfAbortComplete follows. 0 when started. */
int32_t Port_iUartAbortReceive(PortUart eUart);
/* Sends bytes that stay readable until pfTxComplete; 0 when started, not 0
 * while a transmission is under way. */
int32_t Port_iUartTransmit(PortUart eUart, const uint8_t *puBytes, uint32_t uLength);
/* Stops the UART for good (the firmware's shutdown): its pins, interrupt and
 * clock back to reset; nothing more is received, sent or called back. 0 on
 * success. */
int32_t Port_iUartDeInit(PortUart eUart);

/* ---- USART2: the keybed controller link ---------------------------------- */

/* 2,000,000 baud, single-wire half duplex, receive FIFO threshold full. */
/* Called in the USART2 interrupt. */
typedef struct {
  void (*pfRxComplete)(void); /* the receive buffer is filled */
  void (*pfError)(uint32_t uErrorCode);
} PortKeybedUartCallbacks;

/* Each 0 on success. DeInit returns USART2 to its reset state: pins,
 * interrupt and clock. */
int32_t Port_iKeybedUartInit(void);
int32_t Port_iKeybedUartDeInit(void);
void Port_vKeybedUartRegisterCallbacks(const PortKeybedUartCallbacks *psCallbacks);
/* Receives uLength bytes into the buffer by interrupt; 0 when started. An
 * error ends the reception. */
int32_t Port_iKeybedUartReceive(uint8_t *puBuffer, uint32_t uLength);

/* ---- SPI buses of the LED driver chips ------------------------------------ */

typedef enum {
  PORT_SPI3, /* transmit DMA on DMA2 stream 1 */
  PORT_SPI5, /* transmit DMA on DMA2 stream 0 */
  PORT_SPI_COUNT
} PortSpi;

/* Called in the bus's DMA or SPI interrupt. */
typedef struct {
  void (*pfTxComplete)(PortSpi eSpi);
  void (*pfError)(PortSpi eSpi, uint32_t uErrorCode);
} PortSpiCallbacks;

void Port_vSpiRegisterCallbacks(const PortSpiCallbacks *psCallbacks);
/* Blocking transfers (thread mode); chip selects are the caller's. 0 done,
 * not 0 on an error or when the time-out passed. */
int32_t Port_iSpiTransmit(PortSpi eSpi, const uint8_t *puBytes, uint32_t uLength, uint32_t uTimeoutMs);
int32_t Port_iSpiTransmitReceive(PortSpi eSpi, const uint8_t *puTx, uint8_t *puRx, uint32_t uLength,
                                 uint32_t uTimeoutMs);
/* Sends bytes by DMA that stay readable until pfTxComplete (or pfError);
 * 0 when started, not 0 while the bus is busy. */
int32_t Port_iSpiTransmitDma(PortSpi eSpi, const uint8_t *puBytes, uint32_t uLength);
/* Ends a DMA transfer without its callback; 0 when the bus is idle again. */
int32_t Port_iSpiAbort(PortSpi eSpi);

/* ---- SPI1: the button shift registers (receive only) ------------------- */

/* Called in the SPI1 or its DMA interrupt. */
typedef struct {
  void (*pfRxComplete)(void);
  void (*pfError)(uint32_t uErrorCode);
} PortSpi1Callbacks;

void Port_vSpi1RegisterCallbacks(const PortSpi1Callbacks *psCallbacks);
/* Blocking read (thread mode): 0 done, not 0 on an error or time-out. */
int32_t Port_iSpi1Receive(uint8_t *puBytes, uint32_t uLength, uint32_t uTimeoutMs);
/* A read by DMA into bytes that stay untouched until pfRxComplete or
 * pfError; 0 when started, not 0 while a read is under way. */
int32_t Port_iSpi1ReceiveDma(uint8_t *puBytes, uint32_t uLength);

/* ---- I2C1: the bus of the control coprocessors ------------------------- */

/* Results of the bus functions. */
#define PORT_I2C_OK 0
#define PORT_I2C_ERROR 1
#define PORT_I2C_BUSY 2
#define PORT_I2C_TIMEOUT 3

/* Error codes the bus keeps until it is initialised again. */
#define PORT_I2C_ERROR_BERR 0x01u
#define PORT_I2C_ERROR_ARLO 0x02u
#define PORT_I2C_ERROR_AF 0x04u /* not acknowledged */
#define PORT_I2C_ERROR_OVR 0x08u
#define PORT_I2C_ERROR_DMA 0x10u
#define PORT_I2C_ERROR_TIMEOUT 0x20u

/* Called in the I2C1 or its DMA interrupt. */
typedef struct {
  void (*pfTxComplete)(void);
  void (*pfRxComplete)(void);
  void (*pfError)(uint32_t uErrorCode);
} PortI2cCallbacks;

/* (Re)initialises I2C1 (clears the error code) and registers the callbacks;
 * thread mode. 0 on success. */
int32_t Port_iI2cInit(const PortI2cCallbacks *psCallbacks);
/* Returns I2C1 to its reset state: pins, receive DMA, both interrupts and
 * clock. */
int32_t Port_iI2cDeInit(void);
/* The error code left by the last transfer; 0 when none. */
uint32_t Port_uI2cGetError(void);
/* Blocking transfers (thread mode) to a 7-bit address; the register number
 * goes first, one byte. */
int32_t Port_iI2cReadRegister(uint8_t uAddress, uint8_t uRegister, uint8_t *puBytes, uint32_t uLength,
                              uint32_t uTimeoutMs);
int32_t Port_iI2cWriteRegister(uint8_t uAddress, uint8_t uRegister, const uint8_t *puBytes, uint32_t uLength,
                               uint32_t uTimeoutMs);
int32_t Port_iI2cTransmit(uint8_t uAddress, const uint8_t *puBytes, uint32_t uLength, uint32_t uTimeoutMs);
/* A plain read by DMA: the result says whether it started; the end comes as
 * pfRxComplete or pfError. */
int32_t Port_iI2cReceiveDma(uint8_t uAddress, uint8_t *puBytes, uint32_t uLength);

/* ---- USB OTG HS device controller --------------------------------------- */

typedef enum {
  PORT_USB_SPEED_HIGH,
  PORT_USB_SPEED_FULL,
} PortUsbSpeed;

/* Endpoint addresses: bit 7 set for IN. Types as in the endpoint
 * descriptor. */
#define PORT_USB_EP_IN 0x80u
#define PORT_USB_EP_TYPE_CONTROL 0u
#define PORT_USB_EP_TYPE_BULK 2u
#define PORT_USB_EP_TYPE_INTERRUPT 3u
#define PORT_USB_EP0_MAX_PACKET 64u

/* Called in the USB interrupt. */
typedef struct {
  /* Bus reset at the speed the host chose; endpoint 0 is open, every other
   * endpoint closed, the address 0. */
  void (*pfReset)(PortUsbSpeed eSpeed);
  /* A SETUP packet (8 bytes); it ends any stall of endpoint 0. */
  void (*pfSetup)(const uint8_t *puSetup);
  /* The OUT transfer armed on the endpoint ended: uLength bytes landed
   * (fewer than armed after a short packet). */
  void (*pfDataOut)(uint8_t uEndpoint, uint32_t uLength);
  /* The host acknowledged the IN transfer of the endpoint. */
  void (*pfDataIn)(uint8_t uEndpoint);
  /* The host did not acknowledge an IN packet of the endpoint in time; after
   * the endpoint's pfDataIn when both were flagged together. */
  void (*pfInTimeout)(uint8_t uEndpoint);
  void (*pfDisconnect)(void);
} PortUsbCallbacks;

/* Initialises the controller and shows the device to the host (pull-up on);
 * thread mode. 0 on success. */
int32_t Port_iUsbStart(const PortUsbCallbacks *psCallbacks);
/* Hides the device and stops the controller. */
void Port_vUsbStop(void);
void Port_vUsbSetAddress(uint8_t uAddress);
int32_t Port_iUsbOpenEndpoint(uint8_t uAddress, uint8_t uType, uint16_t uMaxPacket);
void Port_vUsbCloseEndpoint(uint8_t uAddress);
/* Starts an IN transfer of bytes that stay readable until pfDataIn; a
 * length of 0 sends a zero-length packet. Endpoint 0 sends at most one
 * packet a transfer. 0 when started. */
int32_t Port_iUsbTransmit(uint8_t uAddress, const uint8_t *puBytes, uint32_t uLength);
/* Arms an OUT endpoint for up to uLength bytes into puBytes; until then the
 * host's packets are NAKed. Endpoint 0 takes at most one packet. */
int32_t Port_iUsbReceive(uint8_t uAddress, uint8_t *puBytes, uint32_t uLength);
void Port_vUsbStall(uint8_t uAddress);
void Port_vUsbClearStall(uint8_t uAddress);
/* Drops what an IN endpoint has queued. */
void Port_vUsbFlush(uint8_t uAddress);

/* ---- registers, pins, mailbox, identity -------------------------------- */

uint32_t Port_uReadReg32(uint32_t uAddress);
void Port_vWriteReg32(uint32_t uAddress, uint32_t uValue);

/* The boot pins (SYSCFG boot register, low three bits). */
uint32_t Port_uReadBootPins(void);
/* Level of a pin: port letter 'A'..'I' or 'Z', pin 0..15. */
bool Port_bReadPin(char cPort, uint32_t uPin);
/* Makes a pin a push-pull output, or drives it. */
void Port_vConfigureOutput(char cPort, uint32_t uPin);
void Port_vWritePin(char cPort, uint32_t uPin, bool bLevel);

/* Mailbox receive callbacks run in the IPCC interrupt with their channel
 * masked; 0 on success. */
typedef void (*PortIpccCallback)(void);
int32_t Port_iIpccInit(PortIpccCallback pfChannel1, PortIpccCallback pfChannel3);
/* Acknowledges the receive side of a channel. */
void Port_vIpccAcknowledge(uint32_t uChannel);
/* The rpmsg link takes a channel over (thread mode): from now on each
 * notification on it is acknowledged at once and pfCallback runs in the
 * interrupt; a notification still pending is served that way too. */
void Port_vIpccTakeOver(uint32_t uChannel, PortIpccCallback pfCallback);
/* Notifies Linux on a channel (its transmit side). */
void Port_vIpccNotify(uint32_t uChannel);

/* ---- memory Linux lends ------------------------------------------------ */

/* Where the coprocessor may write the uSize bytes Linux lent it at the
 * address uAddress; NULL when the range is empty or leaves the memory window
 * Linux shares with the coprocessor. */
uint8_t *Port_puMapSharedBuffer(uint32_t uAddress, uint32_t uSize);

/* The standard CRC-32 of the chip's 96-bit unique id, in memory order. */
uint32_t Port_uCrcUniqueId(void);

/* Every log line, after it went into the trace ring. */
void Port_vTraceWrite(const char *pcText, uint32_t uLength);

#endif
