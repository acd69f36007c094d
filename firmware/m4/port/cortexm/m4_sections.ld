/* Sections of a Cortex-M4 image, for the regions VECTORS, CODE and DATA that
 * the board's script names. The loader places every loadable section; start-up
 * clears .bss. The stack ends DATA. */
SECTIONS
{
  .isr_vector :
  {
    KEEP(*(.isr_vector))
  } > VECTORS

  .text :
  {
    *(.text .text.*)
    *(.rodata .rodata.*)
    KEEP(*(.init))
    KEEP(*(.fini))
    . = ALIGN(4);
  } > CODE

  .ARM.exidx :
  {
    *(.ARM.exidx .ARM.exidx.*)
  } > CODE

  .resource_table :
  {
    KEEP(*(.resource_table))
  } > DATA

  .data :
  {
    . = ALIGN(4);
    *(.data .data.*)
    . = ALIGN(4);
  } > DATA

  .bss (NOLOAD) :
  {
    . = ALIGN(4);
    _sbss = .;
    *(.bss .bss.*)
    *(COMMON)
    . = ALIGN(4);
    _ebss = .;
  } > DATA

  .stack (NOLOAD) :
  {
    . = ALIGN(8);
    . += _stack_size;
  } > DATA

  ASSERT(. <= _estack, "the stack does not fit")
}
