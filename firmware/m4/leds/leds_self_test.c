#include "leds/leds_self_test.h"

#include <stdbool.h>
#include <string.h>

#include "leds/leds_driver_arch.h"
#include "leds/leds_mapping.h"
#include "port/port.h"

#define LEDS_SELF_TEST_LINE_MS 1u

typedef struct {
  uint8_t uCommand;
  uint8_t uSingleBit; /* single-colour fault */
  uint8_t uRgbShift;  /* RGB fault bits: red at this bit, green and blue above */
} LedsTestKind;

static const LedsTestKind casTests[] = {
    {MBIA128_CMD_OPEN_TEST, LEDS_FAULT_SINGLE_OPEN, 5u},
    {MBIA128_CMD_SHORT_TEST, LEDS_FAULT_SINGLE_SHORT, 1u},
};

static uint8_t aeResult[LEDS_SELF_TEST_RESULTS];
static uint32_t uResultState;

static const LedsMappingEntry *psEntry(uint32_t uIndex) {
  return uIndex < LEDS_COUNT ? LEDs_Mapping_psGetItem(uIndex) : LEDs_Mapping_psGetTwin(uIndex - LEDS_COUNT);
}

/* The nibble of a colour channel (1 red, 2 green, 3 blue); a 0 at a triple's
 * bit is a fault. */
static uint8_t uNibble(const uint8_t auRead[2], uint32_t uChannel) {
  switch (uChannel) {
    case 1:
      return (uint8_t)(auRead[0] >> 4);
    case 2:
      return (uint8_t)(auRead[0] & 15u);
    default:
      return (uint8_t)(auRead[1] & 15u);
  }
}

static bool bFault(const uint8_t auRead[2], uint32_t uChannel, uint32_t uTriple) {
  return (uNibble(auRead, uChannel) & (1u << uTriple)) == 0u;
}

/* Marks the faults of every wiring entry on this chip and scan line. */
static void vCheckEntries(uint32_t uChip, uint32_t uLine, const uint8_t auRead[2], const LedsTestKind *psKind) {
  for (uint32_t i = 0; i < LEDS_SELF_TEST_RESULTS; i++) {
    LedsWiring sWiring;
    LEDs_Mapping_vDecode(psEntry(i), &sWiring);
    bool bSingle = sWiring.uKind == LEDS_KIND_SINGLE || sWiring.uKind == LEDS_KIND_RGB_WHITE;
    bool bRgb = sWiring.uKind == LEDS_KIND_RGB || sWiring.uKind == LEDS_KIND_RGB_WHITE;
    if (bSingle && sWiring.uDriver == uChip && sWiring.uLine == uLine &&
        bFault(auRead, sWiring.uChannel, sWiring.uTriple)) {
      aeResult[i] |= psKind->uSingleBit;
    }
    if (bRgb && sWiring.uRgbDriver == uChip && sWiring.uRgbLine == uLine) {
      for (uint32_t uChannel = 1; uChannel <= 3u; uChannel++) {
        if (bFault(auRead, uChannel, sWiring.uRgbTriple)) {
          aeResult[i] |= (uint8_t)(1u << (psKind->uRgbShift + uChannel - 1u));
        }
      }
    }
  }
}

static void vTestGroup(const LedsDriverGroup *psGroup, const LedsTestKind *psKind) {
  const Mbia128Chip *psFirst = LEDs_DriverArch_psGetChip(psGroup->auChips[0]);
  uint8_t uLinesRegister = 0;
  if (!psFirst->bInitialised || MBIA128_iReadRegister(psFirst, MBIA128_REG_SCAN_LINES, &uLinesRegister) != 0) {
    return;
  }
  uint32_t uLines = (uLinesRegister & 31u) + 1u;
  for (uint32_t uLine = 0; uLine < uLines; uLine++) {
    (void)MBIA128_iSendCommand(psFirst, psKind->uCommand);
    Port_vDelayMs(LEDS_SELF_TEST_LINE_MS);
    (void)MBIA128_iSendCommand(psFirst, MBIA128_CMD_STOP_TEST);
    for (uint32_t c = 0; c < psGroup->uCount; c++) {
      const Mbia128Chip *psChip = LEDs_DriverArch_psGetChip(psGroup->auChips[c]);
      uint8_t auRead[2];
      if (!psChip->bInitialised || MBIA128_iReadRegister(psChip, MBIA128_REG_TEST_RED_GREEN, &auRead[0]) != 0 ||
          MBIA128_iReadRegister(psChip, MBIA128_REG_TEST_BLUE, &auRead[1]) != 0) {
        continue;
      }
      uResultState = LEDS_SELF_TEST_STATE_READABLE;
      vCheckEntries(psChip->uIndex, uLine, auRead, psKind);
    }
  }
}

void LEDs_SelfTest_vRun(void) {
  LEDs_DriverArch_vReInit();
  uResultState = LEDS_SELF_TEST_STATE_RUNNING;
  memset(aeResult, 0, sizeof aeResult);
  for (uint32_t t = 0; t < sizeof casTests / sizeof casTests[0]; t++) {
    for (uint32_t g = 0; g < LEDS_LATCH_GROUPS; g++) {
      vTestGroup(&casDriverGroups[g], &casTests[t]);
    }
  }
}

int32_t LEDs_SelfTest_iGetResult(const uint8_t **ppuResult, uint32_t *puLength, uint32_t *puState) {
  *ppuResult = aeResult;
  *puLength = LEDS_SELF_TEST_RESULTS;
  *puState = uResultState;
  return 0;
}

void LEDs_SelfTest_vResetState(void) {
  memset(aeResult, 0, sizeof aeResult);
  uResultState = LEDS_SELF_TEST_STATE_RUNNING;
}
