/*
 * The ring of four snapshots a K32 control chip's task reads into: the
 * reference (what the report getter gives) and the snapshot being read. A
 * new snapshot is compared with the reference and then becomes it; the very
 * first one only becomes the reference.
 */
#ifndef K32_SNAPSHOT_RING_H
#define K32_SNAPSHOT_RING_H

#include <stdint.h>

#define K32_SNAPSHOT_RING_LENGTH 4u

typedef struct {
  uint8_t *pauSnapshots; /* K32_SNAPSHOT_RING_LENGTH snapshots, uStride bytes apart */
  uint8_t uStride;
  uint8_t uReportId;
  const char *pcName; /* for the overrun message */
  volatile uint8_t uWrite;
  volatile uint8_t uRead;
} K32SnapshotRing;

/* All snapshots zero with their report id. */
void K32Ring_vReset(K32SnapshotRing *psRing);
uint8_t *K32Ring_puReference(const K32SnapshotRing *psRing);
/* The snapshot being read, its id set. */
uint8_t *K32Ring_puWrite(K32SnapshotRing *psRing);
/* Takes the snapshot read: pfCompare(reference, snapshot) when a reference
 * exists, then the snapshot is the reference. */
void K32Ring_vTakeNew(K32SnapshotRing *psRing, void (*pfCompare)(const uint8_t *puReference, uint8_t *puSnapshot));

#endif
