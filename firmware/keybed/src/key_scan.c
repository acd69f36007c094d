/*
 * Turns the contact matrix into timed key-down and key-up words in the event ring. Each step
 * stores one group's two readings with their changes, and the following step evaluates them,
 * across the end of a cycle too. uKeysDown decides which edges count: while a key is up, its first
 * contact closing starts the time and its second ends it; while it is down, the second contact
 * opening starts it and the first ends it. KeyScan_vInit must run before KeyScan_vCycle, since
 * edges are found by comparison with the reading before.
 */
#include "key_scan.h"

#include "event_ring.h"
#include "keybed/event_word.h"

#define SENSE_PORT HAL_PORT_C
#define SENSE_PINS 0xFFu

/* The second contact's line comes first in the arguments. A key's index is 8 times the group plus
   its sense bit: group 10, bit 7 is key 87, the last one. */
#define GROUP(g, eSecond, uSecond, eFirst, uFirst)                                                     \
    {                                                                                                   \
        .eSecondPort = (eSecond), .eFirstPort = (eFirst), .uSecondPin = HAL_PIN(uSecond),               \
        .uFirstPin = HAL_PIN(uFirst),                                                                   \
        .auKeyIndex = {8 * (g), 8 * (g) + 1, 8 * (g) + 2, 8 * (g) + 3, 8 * (g) + 4, 8 * (g) + 5,        \
                       8 * (g) + 6, 8 * (g) + 7},                                                       \
    }

KeyScan_Group_t asKeyScanData[KEY_SCAN_GROUPS] = {
    GROUP(0, HAL_PORT_F, 0, HAL_PORT_A, 11),
    GROUP(1, HAL_PORT_A, 12, HAL_PORT_A, 15),
    GROUP(2, HAL_PORT_B, 9, HAL_PORT_B, 10),
    GROUP(3, HAL_PORT_B, 11, HAL_PORT_B, 12),
    GROUP(4, HAL_PORT_B, 13, HAL_PORT_B, 14),
    GROUP(5, HAL_PORT_C, 8, HAL_PORT_C, 9),
    GROUP(6, HAL_PORT_C, 10, HAL_PORT_C, 11),
    GROUP(7, HAL_PORT_C, 12, HAL_PORT_C, 13),
    GROUP(8, HAL_PORT_C, 14, HAL_PORT_C, 15),
    GROUP(9, HAL_PORT_F, 1, HAL_PORT_D, 4),
    GROUP(10, HAL_PORT_D, 5, HAL_PORT_D, 6),
};

static KeyScan_Group_t *const psLastGroup = &asKeyScanData[KEY_SCAN_GROUPS - 1u];

KeyScan_Group_t *psKeyScanCurr = asKeyScanData;
KeyScan_Group_t *psKeyScanPrev = asKeyScanData;

uint8_t aeStateKeys[KEY_COUNT];

/* The mask is needed because PC8 to PC15 on the same port are drive lines. */
static uint32_t uReadSense(void) { return Hal_uGpioRead(SENSE_PORT) & SENSE_PINS; }

/* The XOR must be taken before the old reading is replaced. From 0xFF to 0xFB the changes are
   0x04, and as the new bit 2 is 0, that contact has closed. */
static void vStoreReading(uint32_t *puReading, uint32_t *puChanges, uint32_t uNew)
{
    *puChanges = *puReading ^ uNew;
    *puReading = uNew;
}

/* Both times are step starts of the same group, so the delay until the evaluation does not count.
   The result is capped to 16 bits: 70,000 counts are reported as 65,535. */
static uint16_t uContactTime(const KeyScan_Group_t *psGroup, uint32_t uBit)
{
    const uint32_t uElapsed = psGroup->uScanTime - psGroup->auStartTime[uBit];
    return uElapsed > 0xFFFFu ? 0xFFFFu : (uint16_t)uElapsed;
}

static void vAppendKeyWord(const KeyScan_Group_t *psGroup, uint32_t uBit, uint8_t uType)
{
    EventRing_vAppend(KeybedEvent_uMake(uType, (uint8_t)psGroup->auKeyIndex[uBit], uContactTime(psGroup, uBit)));
}

/* One start time per key serves press and release, as a key is either up or down. A bouncing
   contact restarts it, so the last starting edge counts. */
static void vStartTimes(KeyScan_Group_t *psGroup, uint32_t uBits)
{
    for (uint32_t uBit = 0; uBits != 0u; uBit++, uBits >>= 1) {
        if (uBits & 1u) {
            psGroup->auStartTime[uBit] = psGroup->uScanTime;
        }
    }
}

/* First contacts that closed on keys that are up start a press. */
static void vStartPresses(KeyScan_Group_t *psGroup)
{
    vStartTimes(psGroup, psGroup->uFirstChanges & ~psGroup->uFirstReading & ~psGroup->uKeysDown & SENSE_PINS);
}

/* Second contacts that closed on keys that are up end a press. */
static void vReportKeyDowns(KeyScan_Group_t *psGroup)
{
    const uint32_t uClosed = psGroup->uSecondChanges & ~psGroup->uSecondReading & SENSE_PINS;
    /* A second contact that closes again before the first has opened finds its key still down and
       gives no second word. */
    uint32_t uDowns = uClosed & ~psGroup->uKeysDown;
    for (uint32_t uBit = 0; uDowns != 0u; uBit++, uDowns >>= 1) {
        if (uDowns & 1u) {
            aeStateKeys[psGroup->auKeyIndex[uBit]] = 1u;
            vAppendKeyWord(psGroup, uBit, KEYBED_EVENT_KEY_DOWN);
        }
    }
    psGroup->uKeysDown |= uClosed;
}

/* Second contacts that opened on keys that are down start a release. */
static void vStartReleases(KeyScan_Group_t *psGroup)
{
    vStartTimes(psGroup, psGroup->uSecondChanges & psGroup->uSecondReading & psGroup->uKeysDown);
}

/* First contacts that opened on keys that are down end a release. */
static void vReportKeyUps(KeyScan_Group_t *psGroup)
{
    uint32_t uUps = psGroup->uFirstChanges & psGroup->uFirstReading & psGroup->uKeysDown;
    /* Done before the loop, which shifts uUps down to zero. */
    psGroup->uKeysDown &= ~uUps;
    for (uint32_t uBit = 0; uUps != 0u; uBit++, uUps >>= 1) {
        if (uUps & 1u) {
            aeStateKeys[psGroup->auKeyIndex[uBit]] = 0u;
            vAppendKeyWord(psGroup, uBit, KEYBED_EVENT_KEY_UP);
        }
    }
}

/* Reads psCurr while evaluating psPrev from the readings of its own step. */
static void vScanStep(KeyScan_Group_t *psCurr, KeyScan_Group_t *psPrev)
{
    psCurr->uScanTime = Hal_uScanTimerCount();
    Hal_vGpioReset(psCurr->eSecondPort, psCurr->uSecondPin);

    /* This work gives the line just driven low its time to settle, so it stays between the reset
       and the read. Starting comes before reporting: if both contacts closed since the last scan,
       the reported time is 0 instead of one measured from an old start. */
    vStartPresses(psPrev);
    vReportKeyDowns(psPrev);

    vStoreReading(&psCurr->uSecondReading, &psCurr->uSecondChanges, uReadSense());
    /* The second-contact line goes high before the other goes low; with both low, a closed contact
       of either kind would read 0. */
    Hal_vGpioSet(psCurr->eSecondPort, psCurr->uSecondPin);
    Hal_vGpioReset(psCurr->eFirstPort, psCurr->uFirstPin);

    vStartReleases(psPrev);
    vReportKeyUps(psPrev);

    vStoreReading(&psCurr->uFirstReading, &psCurr->uFirstChanges, uReadSense());
    Hal_vGpioSet(psCurr->eFirstPort, psCurr->uFirstPin);
}

void KeyScan_vCycle(void)
{
    /* psKeyScanPrev is not reset here, so the first step evaluates group 10 from the cycle before. */
    for (psKeyScanCurr = asKeyScanData; psKeyScanCurr <= psLastGroup; psKeyScanCurr++) {
        vScanStep(psKeyScanCurr, psKeyScanPrev);
        psKeyScanPrev = psKeyScanCurr;
    }
}

void KeyScan_vConfigPins(void)
{
    /* The level is set before the pin becomes an output, so that no drive line starts low and
       selects its contacts. */
    for (const KeyScan_Group_t *psGroup = asKeyScanData; psGroup <= psLastGroup; psGroup++) {
        Hal_vGpioSet(psGroup->eSecondPort, psGroup->uSecondPin);
        Hal_vGpioSet(psGroup->eFirstPort, psGroup->uFirstPin);
        Hal_vGpioConfigOutput(psGroup->eSecondPort, psGroup->uSecondPin);
        Hal_vGpioConfigOutput(psGroup->eFirstPort, psGroup->uFirstPin);
    }
    Hal_vGpioConfigInput(SENSE_PORT, SENSE_PINS, HAL_PULL_NONE);
}

static uint32_t uReadLine(Hal_ePort ePort, uint32_t uPin)
{
    Hal_vGpioReset(ePort, uPin);
    /* No evaluation runs here to cover the settling, hence the wait. */
    Hal_vWaitFullTick();
    const uint32_t uReading = uReadSense();
    Hal_vGpioSet(ePort, uPin);
    return uReading;
}

void KeyScan_vInit(void)
{
    KeyScan_Group_t *psGroup;

    /* All lines must be high first, or one left low would mix its closed contacts into the
       baseline of the others. */
    for (psGroup = asKeyScanData; psGroup <= psLastGroup; psGroup++) {
        Hal_vGpioSet(psGroup->eSecondPort, psGroup->uSecondPin);
        Hal_vGpioSet(psGroup->eFirstPort, psGroup->uFirstPin);
    }
    /* The change bits of the baseline equal the readings: keys already down
     * read 0 and so show no change. */
    for (psGroup = asKeyScanData; psGroup <= psLastGroup; psGroup++) {
        psGroup->uSecondReading = psGroup->uSecondChanges = uReadLine(psGroup->eSecondPort, psGroup->uSecondPin);
        psGroup->uFirstReading = psGroup->uFirstChanges = uReadLine(psGroup->eFirstPort, psGroup->uFirstPin);
        psGroup->uKeysDown = 0;
        psGroup->uScanTime = 0;
        for (uint32_t uBit = 0; uBit < KEYS_PER_GROUP; uBit++) {
            psGroup->auStartTime[uBit] = 0;
            aeStateKeys[psGroup->auKeyIndex[uBit]] = 0;
        }
    }
    /* The first step then both reads and evaluates group 0; with uKeysDown 0 and no closing edge
       in the baseline it reports nothing. */
    psKeyScanCurr = asKeyScanData;
    psKeyScanPrev = asKeyScanData;
}
