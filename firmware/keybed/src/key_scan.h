/*
 * The key scan of operating mode 1: 11 groups of eight keys, each key with a
 * first contact (closes first going down, opens last coming up) and a second
 * contact. A group has one drive line per contact kind; its eight keys share
 * the sense lines PC0..PC7. A drive line rests high and is driven low to
 * select it; a closed contact then reads 0.
 *
 * Each scan step reads one group while the group before it is evaluated, so
 * the drive line settles without a wait. A key-down word carries the time
 * from the first to the second contact closing, a key-up word the time from
 * the second to the first contact opening, in scan-timer counts.
 */
#ifndef KEYBED_KEY_SCAN_H
#define KEYBED_KEY_SCAN_H

#include <stdint.h>

#include "kb_hal.h"

#ifdef __cplusplus
extern "C" {
#endif

#define KEY_SCAN_GROUPS 11u
#define KEYS_PER_GROUP 8u
#define KEY_COUNT 88u

typedef struct {
    Hal_ePort eSecondPort;
    Hal_ePort eFirstPort;
    uint32_t uSecondPin;
    uint32_t uFirstPin;
    uint32_t uSecondReading;  /* sense lines while the second-contact line was low */
    uint32_t uFirstReading;
    uint32_t uSecondChanges;  /* last reading XOR the one before */
    uint32_t uFirstChanges;
    uint32_t uKeysDown;       /* bit i set while the key of sense bit i is down */
    uint32_t auKeyIndex[KEYS_PER_GROUP];
    uint32_t auStartTime[KEYS_PER_GROUP]; /* when the press or release began */
    uint32_t uScanTime;       /* scan timer when this group's step began */
} KeyScan_Group_t;

extern KeyScan_Group_t asKeyScanData[KEY_SCAN_GROUPS];
extern KeyScan_Group_t *psKeyScanCurr; /* the group being read */
extern KeyScan_Group_t *psKeyScanPrev; /* the group being evaluated */

/* 1 from a key's key-down word to its key-up word; read by the pressure scan. */
extern uint8_t aeStateKeys[KEY_COUNT];

/* The drive lines and sense lines as outputs high and inputs. */
void KeyScan_vConfigPins(void);

/* Releases every drive line and takes the baseline reading of every group, a
 * full tick per line: a key already down is reported only after it has been
 * released and pressed again. */
void KeyScan_vInit(void);

/* One scan cycle over the 11 groups. */
void KeyScan_vCycle(void);

#ifdef __cplusplus
}
#endif

#endif
