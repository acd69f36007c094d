/*
 * Keeps a byte image in RAM and hands its fields to the modules through a table of offsets and
 * handlers. Writes change only the bytes; PERSISTENT_DATA_vRefresh then checks the code and, if it
 * matches, runs the apply handlers. Loading defaults runs the table's other handlers but does not
 * refresh, so the state stays undecided by it until the next refresh.
 */
#include "persistent/persistent_data.h"

#include <stdbool.h>
#include <stddef.h>
#include <string.h>

#include "keybed/keybed_polyat_compensation.h"
#include "midi_embedded/midi_embedded_calibration.h"
#include "system/byte_order.h"
#include "system/serial_number.h"
#include "usb/usbd_composite_identity.h"

/* Serves both directions, reading an item to apply it or filling it with a default, hence the
   writable pointer. */
typedef int32_t (*PersistentDataHandler)(uint8_t *puItem, uint32_t uLength);

typedef struct {
  uint32_t uOffset;
  uint32_t uLength;
  /* Either handler may be NULL, which skips the item in that direction: the version has a default
     but is never applied. */
  PersistentDataHandler pfApply;
  PersistentDataHandler pfDefault;
} PersistentDataItem;

/* Items are visited in this order. Entries without handlers only mark their bytes as used. A new
   entry also needs a larger array bound. */
static const PersistentDataItem asPersistentDataItems[10] = {
    {PERSISTENT_DATA_OFFSET_VERSION, 4, NULL, PERSISTENT_DATA_iGetVersion},
    {PERSISTENT_DATA_OFFSET_SERIAL_SEED, 4, USBD_COMPOSITE_iSetUSBSerialNumber, iGetSerialNumber},
    {264, 8, NULL, NULL}, /* information block 0 */
    {272, 1, NULL, NULL},
    {PERSISTENT_DATA_OFFSET_CHECK_CODE, 4, PERSISTENT_DATA_iCheckStructValid, PERSISTENT_DATA_iGetCheckCode},
    {288, 32, NULL, NULL}, /* factory serial */
    {PERSISTENT_DATA_OFFSET_WHEEL_MIN, 4, MIDI_Embedded_iSetWheelMin, MIDI_Embedded_iGetWheelMinDefault},
    {PERSISTENT_DATA_OFFSET_WHEEL_CENTRE, 4, MIDI_Embedded_iSetWheelCenter, MIDI_Embedded_iGetWheelCenterDefault},
    {PERSISTENT_DATA_OFFSET_WHEEL_MAX, 4, MIDI_Embedded_iSetWheelMax, MIDI_Embedded_iGetWheelMaxDefault},
    {PERSISTENT_DATA_OFFSET_POLY_AT, KEYBED_POLYAT_ITEM_LENGTH, Keybed_PolyAT_iSetCompensation,
     Keybed_PolyAT_iGetCompensationDefault},
};

static uint8_t auPersistentDataSRAMMirror[PERSISTENT_DATA_SIZE];
static PersistentDataState ePersistentDataState;
static uint32_t uPersistentDataWriteSeqOffsetCurr;

void PERSISTENT_DATA_vResetState(void) {
  memset(auPersistentDataSRAMMirror, 0, sizeof auPersistentDataSRAMMirror);
  ePersistentDataState = PERSISTENT_DATA_STATE_NONE;
  uPersistentDataWriteSeqOffsetCurr = 0;
}

static void vWalkItems(bool bDefaults) {
  for (uint32_t i = 0; i < sizeof asPersistentDataItems / sizeof asPersistentDataItems[0]; i++) {
    const PersistentDataItem *psItem = &asPersistentDataItems[i];
    PersistentDataHandler pfHandler = bDefaults ? psItem->pfDefault : psItem->pfApply;
    /* The offset is tested first so that the subtraction cannot wrap. An item that does not fit is
       skipped whole, not clipped: at offset 416 at most 96 bytes fit. */
    if (pfHandler != NULL && psItem->uOffset < PERSISTENT_DATA_SIZE &&
        psItem->uLength <= PERSISTENT_DATA_SIZE - psItem->uOffset) {
      (void)pfHandler(&auPersistentDataSRAMMirror[psItem->uOffset], psItem->uLength);
    }
  }
}

void PERSISTENT_DATA_vLoadDefaults(void) {
  /* Must precede the walk, or it would erase what the handlers wrote. */
  memset(auPersistentDataSRAMMirror, 0xFF, sizeof auPersistentDataSRAMMirror);
  vWalkItems(true);
}

void PERSISTENT_DATA_vRefresh(void) {
  /* An image with a wrong check code is not applied: its serial seed and
   * calibration would reach the modules until the defaults replace it. */
  (void)PERSISTENT_DATA_iCheckStructValid(&auPersistentDataSRAMMirror[PERSISTENT_DATA_OFFSET_CHECK_CODE], 4u);
  if (ePersistentDataState == PERSISTENT_DATA_STATE_VALID) {
    vWalkItems(false);
  }
}

/* Needed before the first piece of each new image; otherwise that piece lands where the last one
   ended. */
void PERSISTENT_DATA_vWriteSeqInit(void) { uPersistentDataWriteSeqOffsetCurr = 0; }

void PERSISTENT_DATA_vWriteSeq(const uint8_t *puBytes, uint32_t uLength) {
  PERSISTENT_DATA_vWrite(puBytes, uPersistentDataWriteSeqOffsetCurr, uLength);
  /* Advancing by the full length keeps surplus pieces out: at offset 500, 20 bytes store 12 and
     move the offset to 520, so the next write is ignored. */
  uPersistentDataWriteSeqOffsetCurr += uLength;
}

/* Does not touch the state, which still describes the earlier contents until a refresh. */
void PERSISTENT_DATA_vWrite(const uint8_t *puBytes, uint32_t uOffset, uint32_t uLength) {
  if (uOffset >= PERSISTENT_DATA_SIZE) {
    return;
  }
  uint32_t uRoom = PERSISTENT_DATA_SIZE - uOffset;
  memcpy(&auPersistentDataSRAMMirror[uOffset], puBytes, uLength < uRoom ? uLength : uRoom);
}

/* *puLength is also an input, the length wanted: 32 at offset 500 becomes 12. The pointer leads
   into the live mirror, so it shows later writes. */
int32_t PERSISTENT_DATA_iGetPtr(uint8_t **ppuOut, uint32_t uOffset, uint32_t *puLength) {
  if (uOffset >= PERSISTENT_DATA_SIZE) {
    *ppuOut = NULL;
    *puLength = 0;
    return 1;
  }
  uint32_t uRoom = PERSISTENT_DATA_SIZE - uOffset;
  *ppuOut = &auPersistentDataSRAMMirror[uOffset];
  if (*puLength > uRoom) {
    *puLength = uRoom;
  }
  return 0;
}

/* Page 15 gives offset 480; page 16 and above give 512, which PERSISTENT_DATA_iGetPtr refuses. */
int32_t PERSISTENT_DATA_iGetPtrPage(uint8_t **ppuOut, uint32_t uPage, uint32_t *puLength) {
  /* Checked before multiplying, so that no large page wraps into the image. */
  uint32_t uOffset = uPage < PERSISTENT_DATA_SIZE / PERSISTENT_DATA_PAGE_SIZE ? uPage * PERSISTENT_DATA_PAGE_SIZE
                                                                              : PERSISTENT_DATA_SIZE;
  return PERSISTENT_DATA_iGetPtr(ppuOut, uOffset, puLength);
}

PersistentDataState PERSISTENT_DATA_eGetState(void) { return ePersistentDataState; }

int32_t PERSISTENT_DATA_iGetVersion(uint8_t *puItem, uint32_t uLength) {
  if (uLength != 4u) {
    return 1;
  }
  ByteOrder_vPutU32(puItem, PERSISTENT_DATA_VERSION);
  return 0;
}

int32_t PERSISTENT_DATA_iGetCheckCode(uint8_t *puItem, uint32_t uLength) {
  if (uLength != 4u) {
    return 1;
  }
  ByteOrder_vPutU32(puItem, PERSISTENT_DATA_CHECK_CODE);
  return 0;
}

/* Only reads the item, but sets the module's state as a side effect. A wrong length counts as
   invalid too, and so does the zeroed mirror after a reset. */
int32_t PERSISTENT_DATA_iCheckStructValid(uint8_t *puItem, uint32_t uLength) {
  if (uLength == 4u && ByteOrder_uGetU32(puItem) == PERSISTENT_DATA_CHECK_CODE) {
    ePersistentDataState = PERSISTENT_DATA_STATE_VALID;
    return 0;
  }
  ePersistentDataState = PERSISTENT_DATA_STATE_INVALID;
  return 1;
}
