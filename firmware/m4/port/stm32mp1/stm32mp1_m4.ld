/* Memory of the STM32MP1's Cortex-M4 as remoteproc loads it: the vector table
 * at the start of RETRAM, code and constants in SRAM1, data in SRAM2 (SRAM3
 * stays for the intercore shared memory). Everything is static: no heap. */
ENTRY(Reset_Handler)

MEMORY
{
  RETRAM_VECTORS (rx) : ORIGIN = 0x00000000, LENGTH = 0x00000298
  SRAM1_CODE (rx)     : ORIGIN = 0x10000000, LENGTH = 128K
  SRAM2_DATA (rw)     : ORIGIN = 0x10020000, LENGTH = 128K
}

_estack = ORIGIN(SRAM2_DATA) + LENGTH(SRAM2_DATA);
_stack_size = 0x2000;

REGION_ALIAS("VECTORS", RETRAM_VECTORS);
REGION_ALIAS("CODE", SRAM1_CODE);
REGION_ALIAS("DATA", SRAM2_DATA);

INCLUDE m4_sections.ld
