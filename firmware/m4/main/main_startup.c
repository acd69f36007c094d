/*
 * Takes the chip from reset to a scheduler that is ready to run, with the main task created.
 * Peripherals and their interrupts come from one table, walked in order. After start-up, the
 * mailbox interrupts reach the state machine only as events posted to its queue.
 */
#include "main/main_startup.h"

#include "main/main_fsm.h"
#include "port/port.h"
#include "scheduler/scheduler_project.h"
#include "system/error_handler.h"

/* A lower priority number is more urgent, as usual for the NVIC. */
typedef struct {
  PortIrq eIrq; /* PORT_IRQ_COUNT: none */
  uint32_t uPriority;
} MainIrq;

/* Four slots, as many as the DMA entry needs. */
typedef struct {
  PortPeripheral ePeripheral;
  MainIrq asIrqs[4];
} MainPeripheral;

/* Unused slots must be written out: an omitted one would be filled with zeros, which is not the
   "none" value, and would be enabled. */
#define MAIN_NO_IRQ {PORT_IRQ_COUNT, 0}

/* In main's order, with their interrupts and NVIC priorities; the peripheral
 * drivers add theirs at their places. */
static const MainPeripheral casPeripherals[] = {
    {PORT_PERIPHERAL_GPIO, {MAIN_NO_IRQ, MAIN_NO_IRQ, MAIN_NO_IRQ, MAIN_NO_IRQ}},
    {PORT_PERIPHERAL_DMA,
     {{PORT_IRQ_DMA2_STREAM0, 5}, {PORT_IRQ_DMA2_STREAM1, 5}, {PORT_IRQ_DMA2_STREAM3, 7}, {PORT_IRQ_DMA2_STREAM6, 9}}},
    {PORT_PERIPHERAL_LPTIM1, {MAIN_NO_IRQ, MAIN_NO_IRQ, MAIN_NO_IRQ, MAIN_NO_IRQ}},
    {PORT_PERIPHERAL_SPI5, {{PORT_IRQ_SPI5, 6}, MAIN_NO_IRQ, MAIN_NO_IRQ, MAIN_NO_IRQ}},
    {PORT_PERIPHERAL_I2C1, {{PORT_IRQ_I2C1_EV, 9}, {PORT_IRQ_I2C1_ER, 9}, MAIN_NO_IRQ, MAIN_NO_IRQ}},
    {PORT_PERIPHERAL_USART3, {{PORT_IRQ_USART3, 8}, MAIN_NO_IRQ, MAIN_NO_IRQ, MAIN_NO_IRQ}},
    {PORT_PERIPHERAL_LPTIM2, {{PORT_IRQ_LPTIM2, 14}, MAIN_NO_IRQ, MAIN_NO_IRQ, MAIN_NO_IRQ}},
    {PORT_PERIPHERAL_USART2, {{PORT_IRQ_USART2, 8}, MAIN_NO_IRQ, MAIN_NO_IRQ, MAIN_NO_IRQ}},
    {PORT_PERIPHERAL_LPTIM3, {{PORT_IRQ_LPTIM3, 1}, MAIN_NO_IRQ, MAIN_NO_IRQ, MAIN_NO_IRQ}},
    {PORT_PERIPHERAL_SPI1, {{PORT_IRQ_SPI1, 7}, MAIN_NO_IRQ, MAIN_NO_IRQ, MAIN_NO_IRQ}},
    {PORT_PERIPHERAL_CRC2, {MAIN_NO_IRQ, MAIN_NO_IRQ, MAIN_NO_IRQ, MAIN_NO_IRQ}},
    {PORT_PERIPHERAL_SPI3, {{PORT_IRQ_SPI3, 6}, MAIN_NO_IRQ, MAIN_NO_IRQ, MAIN_NO_IRQ}},
};

/* More urgent than every interrupt in the table except LPTIM3, which has priority 1. */
#define MAIN_IPCC_IRQ_PRIORITY 2u

/* Static because the task goes on using it after start-up returns. */
static SchEvent asQueueMainFSM[MAIN_FSM_QUEUE_LENGTH];

/* Runs in the interrupt, so it only posts; the stage's work is done in the main task. */
void vIPCCAttachedCallback(void) { (void)Sch_ePostEvent(MAIN_FSM_PRIORITY, MAIN_SIGNAL_LINUX_ATTACHED, 0); }

void vIPCCShutdownCallback(void) { (void)Sch_ePostEvent(MAIN_FSM_PRIORITY, MAIN_SIGNAL_SHUT_DOWN, 0); }

void Main_vStartUp(void) {
  if (Port_iHalInit() != 0) {
    Error_Handler();
  }
  Port_vInitSystemExceptions();
  if (Port_uReadBootPins() == MAIN_BOOT_PINS_ENGINEERING) {
    if (Port_iConfigureClocksEngineering() != 0) {
      Error_Handler();
    }
  } else {
    if (Port_iIpccInit(vIPCCAttachedCallback, vIPCCShutdownCallback) != 0) {
      Error_Handler();
    }
    /* Enabled only after the mailbox has been given its callbacks. */
    Port_vEnableIrq(PORT_IRQ_IPCC_RX, MAIN_IPCC_IRQ_PRIORITY);
    Port_vEnableIrq(PORT_IRQ_IPCC_TX, MAIN_IPCC_IRQ_PRIORITY);
  }
  for (uint32_t i = 0; i < sizeof casPeripherals / sizeof casPeripherals[0]; i++) {
    if (Port_iInitPeripheral(casPeripherals[i].ePeripheral) != 0) {
      Error_Handler();
    }
    for (uint32_t j = 0; j < sizeof casPeripherals[i].asIrqs / sizeof casPeripherals[i].asIrqs[0]; j++) {
      const MainIrq *psIrq = &casPeripherals[i].asIrqs[j];
      /* Each interrupt is enabled after its own peripheral has been initialised. */
      if (psIrq->eIrq != PORT_IRQ_COUNT) {
        Port_vEnableIrq(psIrq->eIrq, psIrq->uPriority);
      }
    }
  }
  /* Must follow the loop, which initialises the three low-power timers handed over here. */
  SchProj_vInit(PORT_TIMER_LPTIM2, PORT_TIMER_LPTIM3, PORT_TIMER_LPTIM1);
  if (Sch_eCreateTask(vMainFSMTask, MAIN_FSM_PRIORITY, asQueueMainFSM, MAIN_FSM_QUEUE_LENGTH, SCH_SIGNAL_INIT, 0) !=
      SCH_OK) {
    Error_Handler();
  }
}
