/*
 * Models I2C chips as tables of registers with stored bytes. SimCopro_vReset fills asChips and
 * hands the bus bWrite and bRead with a pointer to the chip's entry. A write picks a register by
 * its first byte and may fill it; a later read answers from the register last picked. Tests reach
 * the same bytes through SimCopro_puRegister, so what they set is what the firmware reads next.
 */
#include "sim/sim_copro.h"

#include <stddef.h>
#include <string.h>

#include "sim/sim.h"
#include "sim/sim_i2c.h"
#include "sim/sim_state.h"

/* Must cover the longest register table, casGd32 with 13 rows, because a row's index is also its
   index in aauValues. */
#define SIM_COPRO_REGISTERS_MAX 13u
/* Must be no less than the largest uLength in the tables (48, register 6 of casSamd20), as bWrite
   and bRead check lengths against the table alone. */
#define SIM_COPRO_REGISTER_BYTES 64u
/* The K32 build fills all four entries; a fifth vAttach call needs a larger value. */
#define SIM_COPRO_CHIPS_MAX 4u
#define SIM_COPRO_CONTROL_REGISTER 5u

/* uLength limits the data bytes a write may carry and is also how many stored bytes a read can
   return. */
typedef struct {
  uint8_t uRegister;
  uint8_t uLength;
  bool bWritable;
} SimCoproRegister;

typedef struct {
  uint8_t uAddress;
  char cResetPort;
  uint8_t uResetPin;
  /* Can be shared between chips, as casMt6611 is by two; the values stay separate in aauValues. */
  const SimCoproRegister *pasRegisters;
  uint32_t uRegisterCount;
  uint8_t aauValues[SIM_COPRO_REGISTERS_MAX][SIM_COPRO_REGISTER_BYTES];
  int32_t iPointer; /* index of the register, -1 none */
  uint8_t auLog[SIM_COPRO_LOG_MAX];
  uint32_t uLogCount;
  uint32_t uControlReads;
} SimCoproChip;

#if defined(M4_MODEL_K32)
/* Identity, version, primary and auxiliary supply; the settings; the
 * control block (bytes 1-22 of report 0x02). */
static const SimCoproRegister casGd32[] = {
    {1, 1, false}, {2, 1, false}, {3, 1, false}, {4, 1, false}, {5, 1, true},  {6, 1, true},   {7, 1, true},
    {8, 1, true},  {9, 1, true},  {10, 1, true}, {11, 1, true}, {12, 2, true}, {16, 22, false},
};

/* Key state; the 16 sensitivities and their sum. */
static const SimCoproRegister casBs83b16a[] = {{8, 2, false}, {216, 17, true}};

/* The positions from the first (big-endian), the second alone; the
 * sensitivity. */
static const SimCoproRegister casMt6611[] = {{3, 4, false}, {5, 2, false}, {224, 1, true}};
#else
static const SimCoproRegister casSamd20[] = {
    {1, 1, false}, {2, 1, false}, {5, 27, false}, {6, 48, false},
    {112, 4, true}, {113, 4, true}, {114, 2, true}, {115, 2, true},
};

static const SimCoproRegister casCy8c4245axi[] = {
    {1, 1, false}, {2, 1, false}, {5, 11, false}, {6, 13, false}, {112, 2, true},
};

static const SimCoproRegister casStm32g0[] = {
    {1, 1, false}, {2, 1, false}, {5, 1, false}, {6, 1, false}, {7, 1, false},
    {8, 1, true},  {9, 1, true},  {10, 1, true}, {11, 1, true}, {12, 1, true},
};
#endif

static SimCoproChip asChips[SIM_COPRO_CHIPS_MAX];
static uint32_t uChipCount;

static SimCoproChip *psChip(uint8_t uAddress) {
  for (uint32_t i = 0; i < uChipCount; i++) {
    if (asChips[i].uAddress == uAddress) {
      return &asChips[i];
    }
  }
  return NULL;
}

/* Gives the row in the chip's table, not the register number: register 8 in casStm32g0 is row 5,
   and register 3 gives -1. */
static int32_t iIndex(const SimCoproChip *psFound, uint8_t uRegister) {
  for (uint32_t i = 0; i < psFound->uRegisterCount; i++) {
    if (psFound->pasRegisters[i].uRegister == uRegister) {
      return (int32_t)i;
    }
  }
  return -1;
}

/* The pin is looked up at each transfer, so a chip falls silent while its line is low; its values
   and pointer survive that. */
static bool bSilent(const SimCoproChip *psFound) { return !Sim_bReadPin(psFound->cResetPort, psFound->uResetPin); }

/* All checks come before any change, so a refused write leaves values, pointer and log as they
   were. For the two-byte register 112 of casCy8c4245axi, 3 bytes in all are accepted and 4 are
   refused. */
static bool bWrite(void *pvChip, const uint8_t *puBytes, uint32_t uLength) {
  SimCoproChip *psFound = pvChip;
  if (bSilent(psFound) || uLength == 0u) {
    return false;
  }
  int32_t iRegister = iIndex(psFound, puBytes[0]);
  if (iRegister < 0) {
    return false;
  }
  const SimCoproRegister *psRegister = &psFound->pasRegisters[iRegister];
  /* A lone register number only moves the pointer, which is how a read starts; it works on
     read-only registers and is not logged. */
  if (uLength > 1u) {
    if (!psRegister->bWritable || uLength - 1u > psRegister->uLength) {
      return false;
    }
    /* A write shorter than the register replaces its first bytes and keeps the rest. */
    memcpy(psFound->aauValues[iRegister], &puBytes[1], uLength - 1u);
    if (psFound->uLogCount < SIM_COPRO_LOG_MAX) {
      psFound->auLog[psFound->uLogCount++] = puBytes[0];
    }
  }
  psFound->iPointer = iRegister;
  return true;
}

static bool bRead(void *pvChip, uint8_t *puBytes, uint32_t uLength) {
  SimCoproChip *psFound = pvChip;
  if (bSilent(psFound) || psFound->iPointer < 0) {
    return false;
  }
  const SimCoproRegister *psRegister = &psFound->pasRegisters[psFound->iPointer];
  /* Clearing first makes bytes beyond the register read as 0: 4 bytes from a two-byte register are
     two values and two zeros. */
  memset(puBytes, 0, uLength);
  memcpy(puBytes, psFound->aauValues[psFound->iPointer], uLength < psRegister->uLength ? uLength : psRegister->uLength);
  if (psRegister->uRegister == SIM_COPRO_CONTROL_REGISTER) {
    psFound->uControlReads++;
  }
  return true;
}

static void vAttach(uint8_t uAddress, char cResetPort, uint8_t uResetPin, const SimCoproRegister *pasRegisters,
                    uint32_t uCount) {
  /* The bus keeps psNew for its callbacks, so entries must not move while attached. The pointer
     starts at -1, so a read before any write is refused. */
  SimCoproChip *psNew = &asChips[uChipCount++];
  *psNew = (SimCoproChip){.uAddress = uAddress, .cResetPort = cResetPort, .uResetPin = uResetPin,
                          .pasRegisters = pasRegisters, .uRegisterCount = uCount, .iPointer = -1};
  SimI2c_vAttach(uAddress, &(SimI2cChip){bWrite, bRead, psNew});
}

void SimCopro_vReset(void) {
  memset(asChips, 0, sizeof asChips);
  uChipCount = 0;
#if defined(M4_MODEL_K32)
  vAttach(SIM_COPRO_BS83B16A, 'F', 3, casBs83b16a, sizeof casBs83b16a / sizeof casBs83b16a[0]);
  vAttach(SIM_COPRO_MT6611_STRIP, 'D', 13, casMt6611, sizeof casMt6611 / sizeof casMt6611[0]);
  vAttach(SIM_COPRO_MT6611_PITCH_MOD, 'D', 11, casMt6611, sizeof casMt6611 / sizeof casMt6611[0]);
  /* The GD32 has to be attached before its supplies are set, since SimCopro_puRegister gives NULL
     for an unknown address. */
  vAttach(SIM_COPRO_GD32, 'A', 13, casGd32, sizeof casGd32 / sizeof casGd32[0]);
  /* Both supplies good and the power-good line high. */
  SimCopro_puRegister(SIM_COPRO_GD32, 3)[0] = 1;
  SimCopro_puRegister(SIM_COPRO_GD32, 4)[0] = 1;
  Sim_vSetPin('I', 8, true);
#else
  vAttach(SIM_COPRO_SAMD20, 'A', 13, casSamd20, sizeof casSamd20 / sizeof casSamd20[0]);
  vAttach(SIM_COPRO_CY8C4245AXI, 'F', 3, casCy8c4245axi, sizeof casCy8c4245axi / sizeof casCy8c4245axi[0]);
  vAttach(SIM_COPRO_STM32G0, 'I', 6, casStm32g0, sizeof casStm32g0 / sizeof casStm32g0[0]);
#endif
}

/* Points into the chip's own storage: changes made through it bypass the read-only check, the
   reset line and the log. */
uint8_t *SimCopro_puRegister(uint8_t uAddress, uint8_t uRegister) {
  SimCoproChip *psFound = psChip(uAddress);
  int32_t iRegister = psFound != NULL ? iIndex(psFound, uRegister) : -1;
  return iRegister < 0 ? NULL : psFound->aauValues[iRegister];
}

/* Copies at most uMax numbers but returns the full logged count: with 5 logged and uMax 3, it
   copies 3 and returns 5. The log stops growing at SIM_COPRO_LOG_MAX. */
uint32_t SimCopro_uGetWrites(uint8_t uAddress, uint8_t *puRegisters, uint32_t uMax) {
  const SimCoproChip *psFound = psChip(uAddress);
  if (psFound == NULL) {
    return 0;
  }
  uint32_t uCount = psFound->uLogCount < uMax ? psFound->uLogCount : uMax;
  memcpy(puRegisters, psFound->auLog, uCount);
  return psFound->uLogCount;
}

uint32_t SimCopro_uGetControlReads(uint8_t uAddress) {
  const SimCoproChip *psFound = psChip(uAddress);
  return psFound != NULL ? psFound->uControlReads : 0u;
}
