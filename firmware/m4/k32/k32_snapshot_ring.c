/*
 * Passes snapshots from the reading side to the report side with two indices into one flat buffer.
 * A caller fills the slot given by K32Ring_puWrite and then hands it over with K32Ring_vTakeNew,
 * which moves the write index and, after the compare, the read index.
 */
#include "k32/k32_snapshot_ring.h"

#include <string.h>

#include "system/trace_log.h"

static uint8_t *puAt(const K32SnapshotRing *psRing, uint32_t uIndex) {
  return &psRing->pauSnapshots[uIndex * psRing->uStride];
}

void K32Ring_vReset(K32SnapshotRing *psRing) {
  memset(psRing->pauSnapshots, 0, (size_t)K32_SNAPSHOT_RING_LENGTH * psRing->uStride);
  for (uint32_t i = 0; i < K32_SNAPSHOT_RING_LENGTH; i++) {
    puAt(psRing, i)[0] = psRing->uReportId;
  }
  psRing->uWrite = 0;
  psRing->uRead = 0;
}

uint8_t *K32Ring_puReference(const K32SnapshotRing *psRing) { return puAt(psRing, psRing->uRead); }

uint8_t *K32Ring_puWrite(K32SnapshotRing *psRing) {
  uint8_t *puSnapshot = puAt(psRing, psRing->uWrite);
  puSnapshot[0] = psRing->uReportId;
  return puSnapshot;
}

void K32Ring_vTakeNew(K32SnapshotRing *psRing, void (*pfCompare)(const uint8_t *puReference, uint8_t *puSnapshot)) {
  uint8_t *puSnapshot = puAt(psRing, psRing->uWrite);
  psRing->uWrite = (uint8_t)((psRing->uWrite + 1u) % K32_SNAPSHOT_RING_LENGTH);
  /* Adding the length keeps the difference positive after a wrap: write 0 and read 2 give (0 + 4 -
     2) % 4 = 2. After a reset the first take gives 1 and skips the compare. */
  uint32_t uCount = (psRing->uWrite + K32_SNAPSHOT_RING_LENGTH - psRing->uRead) % K32_SNAPSHOT_RING_LENGTH;
  if (uCount == 2u) {
    pfCompare(puAt(psRing, psRing->uRead), puSnapshot);
    psRing->uRead = (uint8_t)((psRing->uRead + 1u) % K32_SNAPSHOT_RING_LENGTH);
  } else if (uCount == 3u) {
    TraceLog_vError("%s: This should not happen! Check implementation.\n", psRing->pcName);
  }
}
