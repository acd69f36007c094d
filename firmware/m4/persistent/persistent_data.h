/*
 * The 512-byte persistent-data image that Linux keeps in the factory
 * partition: a RAM mirror, its items with their apply and default handlers,
 * and its validity state. Little-endian; bytes no item covers are 0xFF once
 * defaults are loaded.
 */
#ifndef PERSISTENT_DATA_H
#define PERSISTENT_DATA_H

#include <stdint.h>

#define PERSISTENT_DATA_SIZE 512u
#define PERSISTENT_DATA_PAGE_SIZE 32u
#define PERSISTENT_DATA_VERSION 0x13000105u
#define PERSISTENT_DATA_CHECK_CODE 0x32337473u /* "st32" */

#define PERSISTENT_DATA_OFFSET_VERSION 256u
#define PERSISTENT_DATA_OFFSET_SERIAL_SEED 260u
#define PERSISTENT_DATA_OFFSET_CHECK_CODE 284u
#define PERSISTENT_DATA_OFFSET_WHEEL_MIN 320u
#define PERSISTENT_DATA_OFFSET_WHEEL_CENTRE 324u
#define PERSISTENT_DATA_OFFSET_WHEEL_MAX 328u
#define PERSISTENT_DATA_OFFSET_POLY_AT 416u

typedef enum {
  PERSISTENT_DATA_STATE_NONE = 0,     /* nothing received */
  PERSISTENT_DATA_STATE_INVALID = 1,  /* an image came with a wrong check code */
  PERSISTENT_DATA_STATE_VALID = 2,
} PersistentDataState;

/* Zero mirror, state 0, sequential offset 0: the state at reset. */
void PERSISTENT_DATA_vResetState(void);

/* Fill the mirror with 0xFF, then run every default handler. */
void PERSISTENT_DATA_vLoadDefaults(void);
/* Decide the state from the check code; apply the items of a valid image. */
void PERSISTENT_DATA_vRefresh(void);

void PERSISTENT_DATA_vWriteSeqInit(void);
/* Appends at the sequential offset, clipped at byte 512; the offset advances
 * by uLength in any case. */
void PERSISTENT_DATA_vWriteSeq(const uint8_t *puBytes, uint32_t uLength);
/* Copies at an offset, clipped at byte 512. */
void PERSISTENT_DATA_vWrite(const uint8_t *puBytes, uint32_t uOffset, uint32_t uLength);

/* For an offset below 512: a pointer into the mirror, the length clipped to
 * 512 - offset, result 0. Otherwise a null pointer, length 0, result 1. */
int32_t PERSISTENT_DATA_iGetPtr(uint8_t **ppuOut, uint32_t uOffset, uint32_t *puLength);
/* The same for offset page x 32 (pages 0..15). */
int32_t PERSISTENT_DATA_iGetPtrPage(uint8_t **ppuOut, uint32_t uPage, uint32_t *puLength);

PersistentDataState PERSISTENT_DATA_eGetState(void);

/* Item handlers: 0 done, 1 refused (length other than 4). */
int32_t PERSISTENT_DATA_iGetVersion(uint8_t *puItem, uint32_t uLength);
int32_t PERSISTENT_DATA_iGetCheckCode(uint8_t *puItem, uint32_t uLength);
/* Sets the state: 2 for "st32", else 1 (result 1). */
int32_t PERSISTENT_DATA_iCheckStructValid(uint8_t *puItem, uint32_t uLength);

#endif
