/* The host simulator's I2C1 (sim/sim_i2c.h), behind the port's I2C functions. */
#include <stddef.h>
#include <string.h>

#include "port/port.h"
#include "sim/sim_i2c.h"
#include "sim/sim_state.h"

/* Plays an I2C bus whose chips are pairs of read and write functions, kept in slots by address.
   Blocking transfers pass through iBegin, which turns a busy bus, an injected fault or an absent
   chip into a result code, and then call the chip directly. A DMA read just notes its buffer and
   schedules the stream's interrupt; SimI2c_vServiceDma later fetches the bytes and reports through
   the callbacks. A slot's fault holds for as many transfers as its count says. The port must be
   initialised before it transfers anything, and a DMA read under way makes it answer busy. */
typedef struct {
  uint8_t uAddress;
  SimI2cChip sChip;
  SimI2cFault eFault;
  uint32_t uFaultCount;
} SimI2cSlot;

static struct {
  SimI2cSlot asSlots[SIM_I2C_CHIPS_MAX];
  uint32_t uSlotCount;
  PortI2cCallbacks sCallbacks;
  bool bInitialised;
  uint32_t uErrorCode;
  uint32_t uInits;
  bool bDmaBusy;
  uint32_t uDmaGeneration; /* a completion of an aborted read is stale */
  /* The generation of the read whose completion was scheduled last; SimI2c_vServiceDma serves it
     just while this equals uDmaGeneration. */
  uint32_t uDmaDueGeneration;
  uint8_t uDmaAddress;
  uint8_t *puDmaBuffer;
  uint32_t uDmaLength;
  /* The next stream interrupt stands for SimI2c_vRaiseRxComplete and not for the end of a read. */
  bool bRaiseLate;
} sI2c;

/* Also forgets the attached chips and the callbacks, so chips are attached after it and the port
   is initialised anew. */
void SimI2c_vReset(void) { memset(&sI2c, 0, sizeof sI2c); }

static SimI2cSlot *psSlot(uint8_t uAddress) {
  for (uint32_t i = 0; i < sI2c.uSlotCount; i++) {
    if (sI2c.asSlots[i].uAddress == uAddress) {
      return &sI2c.asSlots[i];
    }
  }
  return NULL;
}

/* Attaching at an address in use replaces the chip and drops its remaining faults, which keeps
   each address in one slot. With all slots taken, a new address is not added. */
void SimI2c_vAttach(uint8_t uAddress, const SimI2cChip *psChip) {
  SimI2cSlot *psFound = psSlot(uAddress);
  if (psFound == NULL && sI2c.uSlotCount < SIM_I2C_CHIPS_MAX) {
    psFound = &sI2c.asSlots[sI2c.uSlotCount++];
  }
  if (psFound != NULL) {
    *psFound = (SimI2cSlot){.uAddress = uAddress, .sChip = *psChip};
  }
}

void SimI2c_vInjectFault(uint8_t uAddress, SimI2cFault eFault, uint32_t uCount) {
  SimI2cSlot *psFound = psSlot(uAddress);
  if (psFound == NULL) {
    /* A chip without functions holds the fault for an empty address; once the faults are used up,
       iBegin treats it as absent. Attaching the real chip later clears the fault, so attach first
       and inject after. */
    SimI2c_vAttach(uAddress, &(SimI2cChip){0});
    psFound = psSlot(uAddress);
  }
  if (psFound != NULL) {
    psFound->eFault = eFault;
    psFound->uFaultCount = uCount;
  }
}

/* Replaces the whole error code, while failing transfers add their bits to it. */
void SimI2c_vSetError(uint32_t uErrorCode) { sI2c.uErrorCode = uErrorCode; }

uint32_t SimI2c_uGetInits(void) { return sI2c.uInits; }

/* Brings a receive-complete callback at the current time without a read behind it; a read under
   way stays busy. */
void SimI2c_vRaiseRxComplete(void) {
  sI2c.bRaiseLate = true;
  Sim_vScheduleIrq(sSim.uNowUs, PORT_IRQ_DMA2_STREAM6);
}

int32_t Port_iI2cInit(const PortI2cCallbacks *psCallbacks) {
  sI2c.sCallbacks = *psCallbacks;
  sI2c.bInitialised = true;
  sI2c.uErrorCode = 0;
  sI2c.bDmaBusy = false;
  sI2c.uInits++;
  return 0;
}

/* Gives up a read under way: with busy off and the generation moved on, its interrupt does nothing
   if it comes before another read is started. */
int32_t Port_iI2cDeInit(void) {
  sI2c.bInitialised = false;
  sI2c.bDmaBusy = false;
  sI2c.uDmaGeneration++;
  return 0;
}

uint32_t Port_uI2cGetError(void) { return sI2c.uErrorCode; }

/* The fault of a transfer to the address, counted down; PORT_I2C_OK when
 * none. */
static int32_t iTakeFault(SimI2cSlot *psFound, SimI2cFault *peFault) {
  if (psFound == NULL || psFound->uFaultCount == 0u) {
    return PORT_I2C_OK;
  }
  /* A count of 2 fails the next two transfers and lets the third through. */
  psFound->uFaultCount--;
  *peFault = psFound->eFault;
  return 1;
}

/* A blocking transfer's start: busy, injected faults, an absent chip. */
static int32_t iBegin(uint8_t uAddress, uint32_t uTimeoutMs, SimI2cSlot **ppsFound) {
  /* Checked before the fault is taken, so a transfer refused here does not use one up. */
  if (!sI2c.bInitialised || sI2c.bDmaBusy) {
    return PORT_I2C_BUSY;
  }
  SimI2cSlot *psFound = psSlot(uAddress);
  *ppsFound = psFound;
  SimI2cFault eFault;
  if (iTakeFault(psFound, &eFault) != 0) {
    switch (eFault) {
      case SIM_I2C_FAULT_BUSY:
        return PORT_I2C_BUSY;
      case SIM_I2C_FAULT_TIMEOUT:
        /* The whole timeout passes in simulated time, so other events that fall due meanwhile are
           fired before this returns. */
        Port_vDelayMs(uTimeoutMs);
        sI2c.uErrorCode |= PORT_I2C_ERROR_TIMEOUT;
        return PORT_I2C_TIMEOUT;
      case SIM_I2C_FAULT_NACK:
      /* A blocking transfer has no stream that could hang, so this fault counts as a missing
         acknowledge here. */
      case SIM_I2C_FAULT_DMA_NEVER_ENDS:
      default:
        sI2c.uErrorCode |= PORT_I2C_ERROR_AF;
        return PORT_I2C_ERROR;
    }
  }
  /* The write function decides whether a chip is there. Port_iI2cReadRegister relies on this check
     and then calls the read function too, so a chip with registers to read needs both. */
  if (psFound == NULL || psFound->sChip.pfWrite == NULL) {
    sI2c.uErrorCode |= PORT_I2C_ERROR_AF;
    return PORT_I2C_ERROR;
  }
  return PORT_I2C_OK;
}

static int32_t iAcknowledged(bool bAcknowledged) {
  if (!bAcknowledged) {
    sI2c.uErrorCode |= PORT_I2C_ERROR_AF;
    return PORT_I2C_ERROR;
  }
  return PORT_I2C_OK;
}

/* Sends the register number as a write and then reads; when the chip refuses the number, the
   buffer stays untouched. */
int32_t Port_iI2cReadRegister(uint8_t uAddress, uint8_t uRegister, uint8_t *puBytes, uint32_t uLength,
                              uint32_t uTimeoutMs) {
  SimI2cSlot *psFound = NULL;
  int32_t iResult = iBegin(uAddress, uTimeoutMs, &psFound);
  if (iResult != PORT_I2C_OK) {
    return iResult;
  }
  iResult = iAcknowledged(psFound->sChip.pfWrite(psFound->sChip.pvChip, &uRegister, 1u));
  if (iResult == PORT_I2C_OK) {
    iResult = iAcknowledged(psFound->sChip.pfRead(psFound->sChip.pvChip, puBytes, uLength));
  }
  return iResult;
}

int32_t Port_iI2cWriteRegister(uint8_t uAddress, uint8_t uRegister, const uint8_t *puBytes, uint32_t uLength,
                               uint32_t uTimeoutMs) {
  SimI2cSlot *psFound = NULL;
  int32_t iResult = iBegin(uAddress, uTimeoutMs, &psFound);
  if (iResult != PORT_I2C_OK) {
    return iResult;
  }
  uint8_t auBytes[256];
  /* The register number takes the first of the 256 bytes, so 255 data bytes fit and 256 are
     refused. */
  if (uLength + 1u > sizeof auBytes) {
    return PORT_I2C_ERROR;
  }
  auBytes[0] = uRegister;
  /* A write without data sends the register number alone, and puBytes may then be NULL. */
  if (uLength != 0u) {
    memcpy(&auBytes[1], puBytes, uLength);
  }
  return iAcknowledged(psFound->sChip.pfWrite(psFound->sChip.pvChip, auBytes, uLength + 1u));
}

int32_t Port_iI2cTransmit(uint8_t uAddress, const uint8_t *puBytes, uint32_t uLength, uint32_t uTimeoutMs) {
  SimI2cSlot *psFound = NULL;
  int32_t iResult = iBegin(uAddress, uTimeoutMs, &psFound);
  if (iResult != PORT_I2C_OK) {
    return iResult;
  }
  return iAcknowledged(psFound->sChip.pfWrite(psFound->sChip.pvChip, puBytes, uLength));
}

/* Returns at once; the bytes arrive in the stream's interrupt, so the buffer must stay valid until
   a callback or Port_iI2cDeInit. */
int32_t Port_iI2cReceiveDma(uint8_t uAddress, uint8_t *puBytes, uint32_t uLength) {
  if (!sI2c.bInitialised || sI2c.bDmaBusy) {
    return PORT_I2C_BUSY;
  }
  if (uLength == 0u) {
    return PORT_I2C_ERROR;
  }
  SimI2cSlot *psFound = psSlot(uAddress);
  SimI2cFault eFault = SIM_I2C_FAULT_NACK;
  bool bFault = iTakeFault(psFound, &eFault) != 0;
  /* Returns before the bus is marked busy, so that a later try can succeed. */
  if (bFault && eFault == SIM_I2C_FAULT_BUSY) {
    return PORT_I2C_BUSY;
  }
  sI2c.bDmaBusy = true;
  sI2c.uDmaAddress = uAddress;
  sI2c.puDmaBuffer = puBytes;
  sI2c.uDmaLength = uLength;
  /* Nothing is scheduled and the bus stays busy until Port_iI2cDeInit or Port_iI2cInit. */
  if (bFault && eFault == SIM_I2C_FAULT_DMA_NEVER_ENDS) {
    return PORT_I2C_OK; /* the stream waits for bytes that never come */
  }
  if (bFault) {
    /* The failure shows at the end of the read: SimI2c_vServiceDma looks for this address, finds
       no chip as long as none is attached there, and calls the error callback. */
    sI2c.uDmaAddress = 0xFFu; /* the address phase fails */
  }
  sI2c.uDmaDueGeneration = sI2c.uDmaGeneration;
  /* One byte time is added for the address, so a read of 6 bytes ends after 7. */
  Sim_vScheduleIrq(sSim.uNowUs + (uint64_t)(uLength + 1u) * SIM_I2C_US_PER_BYTE, PORT_IRQ_DMA2_STREAM6);
  return PORT_I2C_OK;
}

/* DMA2 stream 6: the end of a plain read. */
void SimI2c_vServiceDma(void) {
  if (sI2c.bRaiseLate) {
    /* Used up by this one interrupt, and the return keeps a real read waiting for its own. */
    sI2c.bRaiseLate = false;
    if (sI2c.sCallbacks.pfRxComplete != NULL) {
      sI2c.sCallbacks.pfRxComplete();
    }
    return;
  }
  if (!sI2c.bDmaBusy || sI2c.uDmaDueGeneration != sI2c.uDmaGeneration) {
    return;
  }
  /* Set free before the callbacks, so that a callback can start the next read at once. */
  sI2c.bDmaBusy = false;
  sI2c.uDmaGeneration++;
  SimI2cSlot *psFound = psSlot(sI2c.uDmaAddress);
  /* The chip is read now and not at the start, so the buffer gets the chip's state at the end of
     the transfer. */
  bool bAcknowledged = psFound != NULL && psFound->sChip.pfRead != NULL &&
                       psFound->sChip.pfRead(psFound->sChip.pvChip, sI2c.puDmaBuffer, sI2c.uDmaLength);
  if (!bAcknowledged) {
    sI2c.uErrorCode |= PORT_I2C_ERROR_AF;
    if (sI2c.sCallbacks.pfError != NULL) {
      sI2c.sCallbacks.pfError(sI2c.uErrorCode);
    }
  } else if (sI2c.sCallbacks.pfRxComplete != NULL) {
    sI2c.sCallbacks.pfRxComplete();
  }
}
