/* Chip side: GPIO ports A, B, C, D and F. */
#include "g071_chip.h"

/* These are indexes in 32-bit words, not byte offsets: GPIO_BSRR 6 is byte offset 0x18. */
#define GPIO_MODER 0u
#define GPIO_OTYPER 1u
#define GPIO_OSPEEDR 2u
#define GPIO_PUPDR 3u
#define GPIO_IDR 4u
#define GPIO_BSRR 6u
#define GPIO_AFRL 8u

#define MODE_INPUT 0u
#define MODE_OUTPUT 1u
#define MODE_ALTERNATE 2u
#define MODE_ANALOG 3u

/* Port base offsets from GPIOA and their clock-enable bits. */
static const uint32_t auPortOffset[HAL_PORT_COUNT] = {0x000u, 0x400u, 0x800u, 0xC00u, 0x1400u};
/* HAL_PORT_F has the value 4 but clock bit 5, so the bit cannot be had by shifting with the port
   number. */
static const uint32_t auPortClock[HAL_PORT_COUNT] = {1u << 0, 1u << 1, 1u << 2, 1u << 3, 1u << 5};

static volatile uint32_t *puPort(Hal_ePort ePort) { return (volatile uint32_t *)(G071_GPIOA + auPortOffset[ePort]); }

volatile uint32_t *G071_puGpio(Hal_ePort ePort)
{
    /* The clock comes first because a port without it ignores register writes. */
    RCC_IOPENR |= auPortClock[ePort];
    return puPort(ePort);
}

/* Replaces one pin's field and keeps the others: pin 7 with 2 bits gives shift 14 and mask 0xC000.
   uValue must fit in uBits. The read and the write are separate steps, so an interrupt must not
   change the same register in between. */
static void vSetField(volatile uint32_t *puReg, uint32_t uPin, uint32_t uBits, uint32_t uValue)
{
    const uint32_t uShift = uPin * uBits;
    const uint32_t uMask = ((1u << uBits) - 1u) << uShift;
    *puReg = (*puReg & ~uMask) | (uValue << uShift);
}

static void vConfigure(Hal_ePort ePort, uint32_t uPins, uint32_t uMode, Hal_ePull ePull)
{
    volatile uint32_t *puGpio = G071_puGpio(ePort);
    for (uint32_t uPin = 0; uPin < 16u; uPin++) {
        if (uPins & (1u << uPin)) {
            vSetField(&puGpio[GPIO_OTYPER], uPin, 1u, 0u);
            vSetField(&puGpio[GPIO_OSPEEDR], uPin, 2u, 0u);
            vSetField(&puGpio[GPIO_PUPDR], uPin, 2u, (uint32_t)ePull);
            /* The mode is set last, so that the pin takes up its new role with type, speed and
               pull already in place. */
            vSetField(&puGpio[GPIO_MODER], uPin, 2u, uMode);
        }
    }
}

void Hal_vGpioConfigOutput(Hal_ePort ePort, uint32_t uPins) { vConfigure(ePort, uPins, MODE_OUTPUT, HAL_PULL_NONE); }

void Hal_vGpioConfigInput(Hal_ePort ePort, uint32_t uPins, Hal_ePull ePull) { vConfigure(ePort, uPins, MODE_INPUT, ePull); }

void Hal_vGpioConfigAnalog(Hal_ePort ePort, uint32_t uPins) { vConfigure(ePort, uPins, MODE_ANALOG, HAL_PULL_NONE); }

void G071_vGpioConfigAlternate(Hal_ePort ePort, uint32_t uPin, uint32_t uFunction, bool bOpenDrain)
{
    volatile uint32_t *puGpio = G071_puGpio(ePort);
    /* Eight pins of 4 bits fill a register: pin 7 uses word 8 at shift 28, pin 8 uses word 9 at
       shift 0. */
    vSetField(&puGpio[GPIO_AFRL + uPin / 8u], uPin % 8u, 4u, uFunction);
    vSetField(&puGpio[GPIO_OTYPER], uPin, 1u, bOpenDrain ? 1u : 0u);
    vSetField(&puGpio[GPIO_OSPEEDR], uPin, 2u, 0u);
    vSetField(&puGpio[GPIO_PUPDR], uPin, 2u, HAL_PULL_NONE);
    vSetField(&puGpio[GPIO_MODER], uPin, 2u, MODE_ALTERNATE);
}

void Hal_vGpioSetReset(Hal_ePort ePort, uint32_t uSetPins, uint32_t uResetPins)
{
    /* The low half sets pins, the high half resets them, and zero bits change nothing. With no
       read beforehand, an interrupt cannot upset the other pins. The port must have been
       configured before, since puPort does not switch its clock on. */
    puPort(ePort)[GPIO_BSRR] = (uSetPins & 0xFFFFu) | ((uResetPins & 0xFFFFu) << 16);
}

uint32_t Hal_uGpioRead(Hal_ePort ePort)
{
    return puPort(ePort)[GPIO_IDR] & 0xFFFFu;
}
