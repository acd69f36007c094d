/* The host simulator's DIN UART (USART3), behind the port's UART functions. */
#include <stddef.h>

#include "port/port.h"
#include "sim/sim.h"
#include "sim/sim_state.h"

/* Moves single bytes between tests and the firmware's DIN port as timed events. Receiving,
   aborting and sending each add a USART3 event, and SimDin_vService turns the event that fires
   into the matching callback. A receive is armed for one byte; bytes that come while none is armed
   wait in a small FIFO for the next one. Sent bytes are logged with the time each would be
   through. Once the port is stopped, new calls are refused and events are ignored. */
void Port_vUartRegisterCallbacks(PortUart eUart, const PortUartCallbacks *psCallbacks) {
  if (eUart == PORT_UART_DIN) {
    sSim.sDin.sCallbacks = *psCallbacks;
  }
}

static void vSchedule(SimDinEvent eEvent, uint64_t uTimeUs, uint32_t uValue) {
  Sim_vAddEvent((SimEvent){.uTimeUs = uTimeUs, .eIrq = PORT_IRQ_USART3, .eDin = eEvent, .uDinValue = uValue});
}

int32_t Port_iUartReceiveByte(PortUart eUart) {
  if (eUart != PORT_UART_DIN || sSim.sDin.bStopped || sSim.sDin.bRxArmed) {
    return 1;
  }
  /* Armed before a waiting byte is scheduled, as the service would otherwise put that byte back
     into the FIFO. */
  sSim.sDin.bRxArmed = true;
  if (sSim.sDin.uRxFifoCount != 0u) { /* the UART's FIFO hands on what waited */
    uint8_t uByte = sSim.sDin.auRxFifo[0];
    sSim.sDin.uRxFifoCount--;
    /* Closes the gap to keep the order: of three waiting bytes the first is handed on, and the
       second and third move to places 0 and 1. */
    for (uint32_t i = 0; i < sSim.sDin.uRxFifoCount; i++) {
      sSim.sDin.auRxFifo[i] = sSim.sDin.auRxFifo[i + 1u];
    }
    vSchedule(SIM_DIN_RX_BYTE, sSim.uNowUs, uByte);
  }
  return 0;
}

/* The receive is off at once, while the callback follows as an event. Bytes waiting in the FIFO
   stay there. */
int32_t Port_iUartAbortReceive(PortUart eUart) {
  if (eUart != PORT_UART_DIN || sSim.sDin.bStopped) {
    return 1;
  }
  sSim.sDin.bRxArmed = false;
  vSchedule(SIM_DIN_ABORT_COMPLETE, sSim.uNowUs, 0);
  return 0;
}

int32_t Port_iUartTransmit(PortUart eUart, const uint8_t *puBytes, uint32_t uLength) {
  if (eUart != PORT_UART_DIN || sSim.sDin.bStopped || sSim.sDin.bTxBusy || uLength == 0u) {
    return 1;
  }
  sSim.sDin.bTxBusy = true;
  /* Byte i is logged with the end of its own transmission, i + 1 byte times from now. Bytes that
     no longer fit in the log are not recorded, but they still count for the completion time. */
  for (uint32_t i = 0; i < uLength && sSim.sDin.uSentCount < SIM_DIN_SENT_MAX; i++) {
    sSim.sDin.asSent[sSim.sDin.uSentCount++] =
        (SimDinByte){puBytes[i], sSim.uNowUs + (uint64_t)(i + 1u) * SIM_DIN_US_PER_BYTE};
  }
  vSchedule(SIM_DIN_TX_COMPLETE, sSim.uNowUs + (uint64_t)uLength * SIM_DIN_US_PER_BYTE, uLength);
  return 0;
}

/* Events still due arrive with the interrupt off and go unserved. */
int32_t Port_iUartDeInit(PortUart eUart) {
  if (eUart != PORT_UART_DIN) {
    return 1;
  }
  /* From here on, receiving, aborting and sending return 1. */
  sSim.sDin.bStopped = true;
  sSim.sDin.bRxArmed = false;
  sSim.sDin.bTxBusy = false;
  return 0;
}

void SimDin_vService(void) {
  SimDin *psDin = &sSim.sDin;
  if (psDin->bStopped) {
    return;
  }
  switch (psDin->eFiring) {
    case SIM_DIN_RX_BYTE:
      if (!psDin->bRxArmed) {
        /* When the FIFO is full, the new byte is lost and the older ones stay. */
        if (psDin->uRxFifoCount < SIM_DIN_RX_FIFO) {
          psDin->auRxFifo[psDin->uRxFifoCount++] = (uint8_t)psDin->uFiringValue;
        }
        break;
      }
      /* Disarmed before the callback, which can then arm the receive of the next byte. */
      psDin->bRxArmed = false;
      if (psDin->sCallbacks.pfRxComplete != NULL) {
        psDin->sCallbacks.pfRxComplete((uint8_t)psDin->uFiringValue);
      }
      break;
    case SIM_DIN_RX_ERROR:
      /* An error with no receive armed, or with no callback for it, is passed over and leaves the
         receive as it was. */
      if (psDin->bRxArmed && psDin->sCallbacks.pfRxError != NULL) {
        psDin->bRxArmed = false;
        psDin->sCallbacks.pfRxError(psDin->uFiringValue);
      }
      break;
    case SIM_DIN_ABORT_COMPLETE:
      if (psDin->sCallbacks.pfAbortComplete != NULL) {
        psDin->sCallbacks.pfAbortComplete();
      }
      break;
    case SIM_DIN_TX_COMPLETE:
      /* Set free first, so that the callback can send the next block. */
      psDin->bTxBusy = false;
      if (psDin->sCallbacks.pfTxComplete != NULL) {
        psDin->sCallbacks.pfTxComplete(psDin->uFiringValue);
      }
      break;
    default:
      break;
  }
}
