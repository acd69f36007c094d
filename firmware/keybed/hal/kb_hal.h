/*
 * The keybed controller's peripherals, as the firmware uses them.
 *
 * Two sides implement this contract: g071_*.c drive the STM32G071's registers
 * (the cross build), sim_*.c keep the peripherals' state in plain structs and
 * model the board around them for the host tests (kb_sim.h).
 *
 * Functions that can fail return 0 for success and -1 for failure. Unless a
 * comment says otherwise, every function is called from the main loop or
 * during start-up. The callbacks at the end are implemented by the firmware
 * and called by this layer from interrupt context, at the priority given.
 */
#ifndef KB_HAL_H
#define KB_HAL_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Core ---------------------------------------------------------------- */

/* Flash prefetch on, the 1 ms system tick at the lowest priority (3), clocks of
 * the system configuration and power controllers on. */
int Hal_iInitCore(void);

/* Internal 16 MHz oscillator through the PLL (divide by 1, multiply by 8,
 * divide by 2): 64 MHz for core, buses and peripherals; two flash wait states;
 * core voltage range 1. */
int Hal_iInitSystemClock(void);

/* DMA clock on; the interrupts of DMA channel 1, channels 2-3 and channels 4-7
 * enabled at priority 0. */
int Hal_iInitDma(void);

/* Masks and unmasks all interrupts; calls do not nest. */
void Hal_vDisableIrq(void);
void Hal_vEnableIrq(void);

/* Returns after at least one full system tick (1 ms) has passed. */
void Hal_vWaitFullTick(void);

/* Disables interrupts and stops the program. On the chip it never returns;
 * the host stand-in records the halt and returns, and the caller returns at
 * once. */
void Hal_vHalt(void);

/* ---- GPIO ---------------------------------------------------------------- */

typedef enum {
    HAL_PORT_A,
    HAL_PORT_B,
    HAL_PORT_C,
    HAL_PORT_D,
    HAL_PORT_F,
    HAL_PORT_COUNT
} Hal_ePort;

typedef enum { HAL_PULL_NONE = 0, HAL_PULL_UP = 1, HAL_PULL_DOWN = 2 } Hal_ePull;

#define HAL_PIN(n) (1u << (n))

/* Configure the pins of a mask; the port's clock is switched on as needed.
 * Outputs are push-pull at the lowest speed without pull and keep the level
 * last written to them. */
void Hal_vGpioConfigOutput(Hal_ePort ePort, uint32_t uPins);
void Hal_vGpioConfigInput(Hal_ePort ePort, uint32_t uPins, Hal_ePull ePull);
void Hal_vGpioConfigAnalog(Hal_ePort ePort, uint32_t uPins);

/* Drives the pins of uSetPins high and those of uResetPins low in one write. */
void Hal_vGpioSetReset(Hal_ePort ePort, uint32_t uSetPins, uint32_t uResetPins);

/* The port's input data register: the levels of all 16 pins. */
uint32_t Hal_uGpioRead(Hal_ePort ePort);

static inline void Hal_vGpioSet(Hal_ePort ePort, uint32_t uPins) { Hal_vGpioSetReset(ePort, uPins, 0u); }

static inline void Hal_vGpioReset(Hal_ePort ePort, uint32_t uPins) { Hal_vGpioSetReset(ePort, 0u, uPins); }

/* ---- Scan timer (TIM2) ---------------------------------------------------- */

/* Free-running 32-bit up-counter at 64 MHz / (uPrescaler + 1), auto-reload at
 * the full range with preload, no interrupt, no pin. */
int Hal_iScanTimerInit(uint32_t uPrescaler);
void Hal_vScanTimerStart(void);
uint32_t Hal_uScanTimerCount(void);

/* ---- Event UART (USART1, transmit by DMA) --------------------------------- */

/* Transmitter only, 8N1 at uBaud with 16-times oversampling, single-wire
 * half-duplex on PB6, FIFO thresholds at one eighth, transmission by DMA
 * (memory to peripheral, bytes), UART interrupt at priority 0. */
int Hal_iUartInit(uint32_t uBaud);

/* Starts sending uBytes bytes from pvData by DMA. Returns -1 without doing
 * anything while the previous transmission is still running. The DMA reads
 * the bytes in the background until the transmission ends; the DMA and UART
 * interrupts then mark the UART ready. */
int Hal_iUartTransmitDma(const void *pvData, uint32_t uBytes);

/* True from an accepted transmission until it has ended. */
bool Hal_bUartTxBusy(void);

/* ---- I2C slave (I2C1) ------------------------------------------------------ */

typedef struct Hal_I2c Hal_I2c;
extern Hal_I2c sHalI2c1;

typedef enum { HAL_I2C_MASTER_WRITES = 0, HAL_I2C_MASTER_READS = 1 } Hal_eI2cDirection;

/* Error kinds, as bits of Hal_uI2cError. */
#define HAL_I2C_ERROR_BUS 0x01u
#define HAL_I2C_ERROR_ARBITRATION 0x02u
#define HAL_I2C_ERROR_ACK 0x04u
#define HAL_I2C_ERROR_OVERRUN 0x08u
#define HAL_I2C_ERROR_DMA 0x10u
#define HAL_I2C_ERROR_SIZE 0x20u
#define HAL_I2C_ERROR_DMA_PARAM 0x40u

/* 7-bit own address, timing register value, analog filter on, digital filter
 * 0, clock stretching, no general call, no second address; PB7 and PB8 open
 * drain; interrupt priority 3. */
int Hal_iI2cInit(Hal_I2c *psI2c, uint8_t uOwnAddress, uint32_t uTiming);

/* Listens for the own address with interrupts; after the end of every
 * transaction the layer stops listening and calls HAL_I2C_ListenCpltCallback. */
int Hal_iI2cListen(Hal_I2c *psI2c);

/* Within a transaction: the next byte from the master is stored at puByte
 * (then HAL_I2C_SlaveRxCpltCallback), or the next byte to the master is taken
 * from puByte (then HAL_I2C_SlaveTxCpltCallback). A byte the master writes
 * with no receive armed is dropped; a byte it reads with no transmit armed is
 * 0xFF. Called from the I2C callbacks. */
int Hal_iI2cReceiveByte(Hal_I2c *psI2c, volatile uint8_t *puByte);
int Hal_iI2cTransmitByte(Hal_I2c *psI2c, const volatile uint8_t *puByte);

/* The error kinds of the last error, called from HAL_I2C_ErrorCallback. */
uint32_t Hal_uI2cError(Hal_I2c *psI2c);

/* ---- ADC with DMA ---------------------------------------------------------- */

typedef struct Hal_Adc Hal_Adc;
extern Hal_Adc sHalAdc1;

typedef void (*Hal_pfnAdcCallback)(Hal_Adc *psAdc);

/* System clock undivided, 12 bits right aligned, 16-times oversampling without
 * shift, 39.5 cycles sampling; one software-started, non-continuous sequence
 * of the channels in uChannels in ascending order; on overrun the old data
 * stays. DMA of half-words with memory increment, normal mode, low priority. */
int Hal_iAdcInit(Hal_Adc *psAdc, uint32_t uChannels);

/* The callback runs in the DMA interrupt (priority 0) when a transfer of
 * Hal_iAdcStartDma is complete. */
void Hal_vAdcRegisterConvCpltCallback(Hal_Adc *psAdc, Hal_pfnAdcCallback pfnCallback);

/* Starts one sequence; the DMA stores the first uCount results at puResults. */
int Hal_iAdcStartDma(Hal_Adc *psAdc, volatile uint16_t *puResults, uint32_t uCount);

/* ---- Low-power timer (LPTIM1) ---------------------------------------------- */

typedef struct Hal_Lptim Hal_Lptim;
extern Hal_Lptim sHalLptim1;

/* Peripheral clock divided by 64, software trigger, auto-reload-match
 * interrupt at priority 1. */
int Hal_iLptimInit(Hal_Lptim *psTimer);

/* Starts counting in PWM mode: HAL_LPTIM_AutoReloadMatchCallback every
 * uPeriod + 1 counts. */
int Hal_iLptimStartPwm(Hal_Lptim *psTimer, uint32_t uPeriod, uint32_t uCompare);

/* ---- USB Type-C port controllers (UCPD1, UCPD2) ---------------------------- */

typedef struct Hal_Ucpd Hal_Ucpd;
extern Hal_Ucpd sHalUcpd1;
extern Hal_Ucpd sHalUcpd2;

typedef enum { HAL_CC1 = 0, HAL_CC2 = 1 } Hal_eCcLine;

/* CC voltage states. */
#define HAL_CC_NONE 0u
#define HAL_CC_DEFAULT 1u
#define HAL_CC_1A5 2u
#define HAL_CC_3A0 3u

/* Clock on, enabled as a sink with both CC lines active, the chip's
 * dead-battery pull-downs handed over to the controller. The CC pins are set
 * up by the caller. */
int Hal_iUcpdInitSink(Hal_Ucpd *psUcpd);

/* The CC voltage state of one line. Called from the supervision tick. */
uint32_t Hal_uUcpdCcState(const Hal_Ucpd *psUcpd, Hal_eCcLine eLine);

/* True while a Type-C event on CC1 or CC2 is pending. Called from
 * USB_Power_vUCPDEventCallback. */
bool Hal_bUcpdTypeCEvent(const Hal_Ucpd *psUcpd);

/* Unmasks the Type-C event interrupts of CC1 and CC2 of one controller. */
void Hal_vUcpdEnableTypeCInterrupts(Hal_Ucpd *psUcpd);

/* Enables the controllers' shared interrupt. Its handler calls
 * USB_Power_vUCPDEventCallback and then clears every pending Type-C event of
 * both controllers. */
void Hal_vUcpdEnableIrq(uint32_t uPriority);

/* ---- Callbacks implemented by the firmware --------------------------------- */

/* I2C interrupt, priority 3. */
void HAL_I2C_AddrCallback(Hal_I2c *psI2c, Hal_eI2cDirection eDirection);
void HAL_I2C_SlaveRxCpltCallback(Hal_I2c *psI2c);
void HAL_I2C_SlaveTxCpltCallback(Hal_I2c *psI2c);
void HAL_I2C_ListenCpltCallback(Hal_I2c *psI2c);
void HAL_I2C_ErrorCallback(Hal_I2c *psI2c);

/* Low-power timer interrupt, priority 1. */
void HAL_LPTIM_AutoReloadMatchCallback(Hal_Lptim *psTimer);

/* Type-C event interrupt, priority 2. */
void USB_Power_vUCPDEventCallback(void);

#ifdef __cplusplus
}
#endif

#endif
