/* The simulator's side of the keybed controller link (USART2): the
 * keybed controller model (sim/sim_keybed.c) hands over its words in the
 * USART2 interrupt. */
#include <stddef.h>
#include <string.h>

#include "port/port.h"
#include "sim/sim_keybed.h"
#include "sim/sim_state.h"

/* Holds one armed receive of the keybed link, which the keybed model completes with
   SimUsart2_bArrive or ends with SimUsart2_vError. The firmware initialises the port, registers
   its callbacks and arms a buffer; each completion or error disarms it, so the firmware arms again
   for the next words. The count of initialisations lets a test see a restart of the link. */
typedef struct {
  PortKeybedUartCallbacks sCallbacks;
  uint8_t *puBuffer;
  uint32_t uLength;
  bool bInitialised;
  bool bArmed;
  uint32_t uInits;
} SimUsart2;

static SimUsart2 sUsart2;

void SimUsart2_vReset(void) { memset(&sUsart2, 0, sizeof sUsart2); }

int32_t Port_iKeybedUartInit(void) {
  sUsart2.bInitialised = true;
  sUsart2.uInits++;
  return 0;
}

/* Drops an armed receive without a callback; the registered callbacks and the count stay. */
int32_t Port_iKeybedUartDeInit(void) {
  sUsart2.bInitialised = false;
  sUsart2.bArmed = false;
  return 0;
}

void Port_vKeybedUartRegisterCallbacks(const PortKeybedUartCallbacks *psCallbacks) {
  sUsart2.sCallbacks = *psCallbacks;
}

/* Keeps the pointer, so the buffer must stay valid until the words arrive, an error ends the
   receive or the port is shut down. A second receive while one is armed is refused. */
int32_t Port_iKeybedUartReceive(uint8_t *puBuffer, uint32_t uLength) {
  if (!sUsart2.bInitialised || sUsart2.bArmed || puBuffer == NULL || uLength == 0u) {
    return 1;
  }
  sUsart2.puBuffer = puBuffer;
  sUsart2.uLength = uLength;
  sUsart2.bArmed = true;
  return 0;
}

/* False tells the model that no receive was armed and the words were not taken. */
bool SimUsart2_bArrive(const uint8_t *puBytes, uint32_t uLength) {
  if (!sUsart2.bArmed) {
    return false;
  }
  /* Copies the shorter of both lengths; the receive completes even when fewer bytes came than were
     asked for. */
  memcpy(sUsart2.puBuffer, puBytes, uLength < sUsart2.uLength ? uLength : sUsart2.uLength);
  /* Comes before the callback, so that the callback can arm the next receive. */
  sUsart2.bArmed = false;
  if (sUsart2.sCallbacks.pfRxComplete != NULL) {
    sUsart2.sCallbacks.pfRxComplete();
  }
  return true;
}

/* Ends the armed receive with the error callback; with none armed the error goes unnoticed. */
void SimUsart2_vError(uint32_t uErrorCode) {
  if (!sUsart2.bArmed) {
    return;
  }
  sUsart2.bArmed = false;
  if (sUsart2.sCallbacks.pfError != NULL) {
    sUsart2.sCallbacks.pfError(uErrorCode);
  }
}

uint32_t SimKeybed_uGetUartInits(void) { return sUsart2.uInits; }
