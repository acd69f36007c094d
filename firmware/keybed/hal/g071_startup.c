/* Chip side: the vector table, the reset handler, and the two memory
 * functions the compiler may call (the image links no C library). */
#include <stddef.h>
#include <stdint.h>

#include "g071_chip.h"

#define CORE_VECTORS 15u
#define IRQ_VECTORS 32u

typedef void (*G071_pfnHandler)(void);

typedef struct {
    uint32_t *puInitialStack;
    G071_pfnHandler apfnCore[CORE_VECTORS];
    G071_pfnHandler apfnIrq[IRQ_VECTORS];
} G071_VectorTable;

/* From the linker script. */
extern uint32_t _estack[];
extern uint32_t _sidata[];
extern uint32_t _sdata[];
extern uint32_t _edata[];
extern uint32_t _sbss[];
extern uint32_t _ebss[];

int main(void);
void G071_vReset(void);

void *memset(void *pvDest, int iValue, size_t uCount)
{
    uint8_t *puDest = pvDest;
    while (uCount-- != 0u) {
        *puDest++ = (uint8_t)iValue;
    }
    return pvDest;
}

void *memcpy(void *pvDest, const void *pvSource, size_t uCount)
{
    uint8_t *puDest = pvDest;
    const uint8_t *puSource = pvSource;
    while (uCount-- != 0u) {
        *puDest++ = *puSource++;
    }
    return pvDest;
}

void G071_vReset(void)
{
    const uint32_t *puSource = _sidata;
    for (uint32_t *puDest = _sdata; puDest < _edata;) {
        *puDest++ = *puSource++;
    }
    for (uint32_t *puDest = _sbss; puDest < _ebss;) {
        *puDest++ = 0;
    }
    (void)main();
    Hal_vHalt();
}

/* Non-maskable interrupt, hard fault and any interrupt nobody expects. */
static void vFault(void) { Hal_vHalt(); }

/* DMA channels 1 to 3: enabled, but no channel of theirs is used. */
static void vNothing(void) {}

__attribute__((section(".isr_vector"), used)) static const G071_VectorTable sVectors = {
    .puInitialStack = _estack,
    .apfnCore = {G071_vReset, vFault, vFault, NULL, NULL, NULL, NULL, NULL, NULL, NULL, vFault, NULL, NULL, vFault,
                 G071_vSysTickIrq},
    .apfnIrq = {vFault, vFault, vFault, vFault, vFault, vFault, vFault, vFault,          /* 0-7 */
                G071_vUcpdIrq, vNothing, vNothing, G071_vDma1Ch4To7Irq,                  /* 8-11 */
                vFault, vFault, vFault, vFault, vFault, G071_vLptim1Irq, vFault, vFault, /* 12-19 */
                vFault, vFault, vFault, G071_vI2c1Irq, vFault, vFault, vFault,           /* 20-26 */
                G071_vUsart1Irq, vFault, vFault, vFault, vFault},                        /* 27-31 */
};
