/*
 * Copies two named data sections of the running program to the heap and writes them back on
 * request. The first take looks up where the sections lie by reading the program's own ELF file,
 * and keeps the addresses and sizes in a static table. Later takes and every restore use that
 * table, so a restore needs a successful take before it.
 */
#define _GNU_SOURCE /* dl_iterate_phdr */
#include "firmware_snapshot.h"

#include <elf.h>
#include <link.h>
#include <stddef.h>
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { SECTION_COUNT = 2 };

typedef struct {
  uint8_t *puStart;
  size_t uSize;
} Section;

struct FirmwareSnapshot {
  /* Same index order as capcNames and asSections; each buffer belongs to the snapshot. */
  uint8_t *apuKept[SECTION_COUNT];
};

static Section asSections[SECTION_COUNT];
static const char *const capcNames[SECTION_COUNT] = {".vq_firmware.data", ".vq_firmware.bss"};

static int iTakeMainBase(struct dl_phdr_info *psInfo, size_t uSize, void *pvBase) {
  (void)uSize;
  *(uintptr_t *)pvBase = (uintptr_t)psInfo->dlpi_addr;
  /* Any nonzero value ends the iteration, so later shared objects cannot overwrite the base. */
  return 1; /* the program itself comes first */
}

/* The sections' places in memory, from the program file's section headers. */
static bool bFindSections(void) {
  uintptr_t uBase = 0;
  (void)dl_iterate_phdr(iTakeMainBase, &uBase);
  FILE *psFile = fopen("/proc/self/exe", "rb");
  if (psFile == NULL) {
    return false;
  }
  bool bFound = false;
  Elf64_Ehdr sHeader;
  Elf64_Shdr *psHeaders = NULL;
  char *pcNames = NULL;
  /* Entries are read as an Elf64_Shdr array, so their size must match, and the name table's index
     must lie within that array. */
  if (fread(&sHeader, sizeof sHeader, 1, psFile) == 1 && sHeader.e_shentsize == sizeof(Elf64_Shdr) &&
      sHeader.e_shstrndx < sHeader.e_shnum) {
    psHeaders = calloc(sHeader.e_shnum, sizeof *psHeaders);
    if (psHeaders != NULL && fseek(psFile, (long)sHeader.e_shoff, SEEK_SET) == 0 &&
        fread(psHeaders, sizeof *psHeaders, sHeader.e_shnum, psFile) == sHeader.e_shnum) {
      const Elf64_Shdr *psNames = &psHeaders[sHeader.e_shstrndx];
      /* The extra zero byte ends the last name even if the table read from the file does not,
         which strcmp relies on. */
      pcNames = calloc(psNames->sh_size + 1u, 1u);
      if (pcNames != NULL && fseek(psFile, (long)psNames->sh_offset, SEEK_SET) == 0 &&
          fread(pcNames, 1u, psNames->sh_size, psFile) == psNames->sh_size) {
        for (uint32_t i = 0; i < sHeader.e_shnum; i++) {
          if (psHeaders[i].sh_name >= psNames->sh_size) {
            continue;
          }
          for (uint32_t s = 0; s < SECTION_COUNT; s++) {
            /* vCopy works in 8-byte words, so a section at an unaligned address counts as not
               found. */
            if (strcmp(&pcNames[psHeaders[i].sh_name], capcNames[s]) == 0 && psHeaders[i].sh_addr % 8u == 0u) {
              /* Header addresses are link-time ones; a position-independent program is shifted by
                 its load base. */
              asSections[s].puStart = (uint8_t *)(uBase + psHeaders[i].sh_addr);
              asSections[s].uSize = psHeaders[i].sh_size;
            }
          }
        }
        bFound = asSections[0].puStart != NULL && asSections[1].puStart != NULL;
      }
    }
  }
  free(pcNames);
  free(psHeaders);
  fclose(psFile);
  return bFound;
}

/* A copy that AddressSanitizer does not check: the sections hold the
 * redzones it keeps between the variables (never written, so copied as they
 * are). No memcpy call either, which it would check. Word by word: the
 * sections and the copies are aligned to words. */
__attribute__((no_sanitize("address"), no_builtin("memcpy"))) static void vCopy(uint8_t *puTo, const uint8_t *puFrom,
                                                                             size_t uSize) {
  uint64_t *puToWords = (uint64_t *)(void *)puTo;
  const uint64_t *puFromWords = (const uint64_t *)(const void *)puFrom;
  for (size_t i = 0; i < uSize / 8u; i++) {
    puToWords[i] = puFromWords[i];
  }
  /* The tail that fills no whole word: of 21 bytes, two words cover 0 to 15 and this loop copies
     16 to 20. */
  for (size_t i = uSize & ~(size_t)7u; i < uSize; i++) {
    puTo[i] = puFrom[i];
  }
}

FirmwareSnapshot *FirmwareSnapshot_psTake(void) {
  if (asSections[0].puStart == NULL && !bFindSections()) {
    return NULL;
  }
  FirmwareSnapshot *psSnapshot = calloc(1u, sizeof *psSnapshot);
  for (uint32_t s = 0; psSnapshot != NULL && s < SECTION_COUNT; s++) {
    /* One byte more keeps the request nonzero for an empty section, so NULL can only mean that
       memory ran out. */
    psSnapshot->apuKept[s] = malloc(asSections[s].uSize + 1u);
    if (psSnapshot->apuKept[s] == NULL) {
      /* Only the buffers before s were allocated. */
      for (uint32_t t = 0; t < s; t++) {
        free(psSnapshot->apuKept[t]);
      }
      free(psSnapshot);
      return NULL;
    }
    vCopy(psSnapshot->apuKept[s], asSections[s].puStart, asSections[s].uSize);
  }
  return psSnapshot;
}

void FirmwareSnapshot_vRestore(const FirmwareSnapshot *psSnapshot) {
  for (uint32_t s = 0; s < SECTION_COUNT; s++) {
    vCopy(asSections[s].puStart, psSnapshot->apuKept[s], asSections[s].uSize);
  }
}
