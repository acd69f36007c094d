/*
 * Runs each peripheral's service routine between two short bookkeeping sections that tell the
 * scheduler which context is active. The entry section pauses the measurement of the interrupted
 * context and starts this one's; the exit section does the reverse. Both I2C1 vectors also clear
 * leftover status flags after the driver has run.
 */
#include "board/stm32mp1xx_it.h"

#include "board/board_registers.h"
#include "port/port.h"
#include "scheduler/scheduler_core.h"
#include "system/trace_log.h"

static void vRunWrapped(PortIrq eIrq) {
  /* Interrupts are off during the bookkeeping, so a nested handler cannot see it half done, and on
     again during the service, so nesting stays possible. */
  Port_vIrqDisable();
  /* Kept on the stack, one per nesting level. If SPI1 interrupts I2C1, which interrupted a task,
     SPI1 puts back I2C1's context and I2C1 then the task's. */
  uint32_t uKept = Sch_uGetPrioTaskCurrent();
  Sch_vUpdateStatsPreempt();
  Sch_vSetPrioTaskCurrent(SCH_CTX_IRQ_FIRST + (uint32_t)eIrq);
  Sch_vUpdateStatsEnter();
  Port_vIrqEnable();

  Port_vServiceIrq(eIrq);
  if (eIrq == PORT_IRQ_I2C1_EV || eIrq == PORT_IRQ_I2C1_ER) {
    vHandleErrorI2CCustom();
  }

  Port_vIrqDisable();
  /* The measurement is closed while this context is still the current one; only then is the
     interrupted one put back and resumed. */
  Sch_vUpdateStatsExit();
  Sch_vSetPrioTaskCurrent(uKept);
  Sch_vUpdateStatsRestore();
  Port_vIrqEnable();
}

void vHandleErrorI2CCustom(void) {
  /* Both flags are judged from one reading. The clear register acts on the bits written as 1, so
     each write leaves the other flags alone. */
  uint32_t uStatus = Port_uReadReg32(BOARD_I2C1_ISR);
  if ((uStatus & BOARD_I2C_FLAG_BERR) != 0u) {
    Port_vWriteReg32(BOARD_I2C1_ICR, BOARD_I2C_FLAG_BERR);
    TraceLog_vError("%s: Manually took care of BERR\n", "vHandleErrorI2CCustom");
  }
  if ((uStatus & BOARD_I2C_FLAG_STOPF) != 0u) {
    Port_vWriteReg32(BOARD_I2C1_ICR, BOARD_I2C_FLAG_STOPF);
    TraceLog_vError("%s: Manually took care of STOPF\n", "vHandleErrorI2CCustom");
  }
}

void LPTIM2_IRQHandler(void) { vRunWrapped(PORT_IRQ_LPTIM2); }
void OTG_IRQHandler(void) { vRunWrapped(PORT_IRQ_USB_OTG); }
void I2C1_EV_IRQHandler(void) { vRunWrapped(PORT_IRQ_I2C1_EV); }
void I2C1_ER_IRQHandler(void) { vRunWrapped(PORT_IRQ_I2C1_ER); }
void DMA2_Stream6_IRQHandler(void) { vRunWrapped(PORT_IRQ_DMA2_STREAM6); }
void USART3_IRQHandler(void) { vRunWrapped(PORT_IRQ_USART3); }
void USART2_IRQHandler(void) { vRunWrapped(PORT_IRQ_USART2); }
void SPI1_IRQHandler(void) { vRunWrapped(PORT_IRQ_SPI1); }
void DMA2_Stream3_IRQHandler(void) { vRunWrapped(PORT_IRQ_DMA2_STREAM3); }
void SPI3_IRQHandler(void) { vRunWrapped(PORT_IRQ_SPI3); }
void SPI5_IRQHandler(void) { vRunWrapped(PORT_IRQ_SPI5); }
void DMA2_Stream0_IRQHandler(void) { vRunWrapped(PORT_IRQ_DMA2_STREAM0); }
void DMA2_Stream1_IRQHandler(void) { vRunWrapped(PORT_IRQ_DMA2_STREAM1); }
void IPCC_RX1_IRQHandler(void) { vRunWrapped(PORT_IRQ_IPCC_RX); }
void IPCC_TX1_IRQHandler(void) { vRunWrapped(PORT_IRQ_IPCC_TX); }
void LPTIM3_IRQHandler(void) { vRunWrapped(PORT_IRQ_LPTIM3); }
void RCC_WAKEUP_IRQHandler(void) { vRunWrapped(PORT_IRQ_RCC_WAKEUP); }
