/* Chip side: the I2C slave (I2C1 on PB7/PB8), byte by byte in its interrupt. */
#include <stddef.h>

#include "g071_chip.h"

#define I2C1_CR1 G071_REG(G071_I2C1 + 0x00u)
#define I2C1_OAR1 G071_REG(G071_I2C1 + 0x08u)
#define I2C1_OAR2 G071_REG(G071_I2C1 + 0x0Cu)
#define I2C1_TIMINGR G071_REG(G071_I2C1 + 0x10u)
#define I2C1_ISR G071_REG(G071_I2C1 + 0x18u)
#define I2C1_ICR G071_REG(G071_I2C1 + 0x1Cu)
#define I2C1_RXDR G071_REG(G071_I2C1 + 0x24u)
#define I2C1_TXDR G071_REG(G071_I2C1 + 0x28u)

#define I2C_CR1_PE (1u << 0)
#define I2C_CR1_TXIE (1u << 1)
#define I2C_CR1_RXIE (1u << 2)
#define I2C_CR1_ADDRIE (1u << 3)
#define I2C_CR1_NACKIE (1u << 4)
#define I2C_CR1_STOPIE (1u << 5)
#define I2C_CR1_ERRIE (1u << 7)
#define I2C_OAR1_OA1EN (1u << 15)

#define I2C_ISR_TXE (1u << 0)
#define I2C_ISR_TXIS (1u << 1)
#define I2C_ISR_RXNE (1u << 2)
#define I2C_ISR_ADDR (1u << 3)
#define I2C_ISR_NACKF (1u << 4)
#define I2C_ISR_STOPF (1u << 5)
#define I2C_ISR_BERR (1u << 8)
#define I2C_ISR_ARLO (1u << 9)
#define I2C_ISR_OVR (1u << 10)
#define I2C_ISR_DIR (1u << 16)

/* These stay on while waiting for the own address; the transfer interrupts join them at an address
   match, and vStop takes both groups away. */
#define I2C_LISTEN_IRQS (I2C_CR1_ADDRIE | I2C_CR1_NACKIE | I2C_CR1_STOPIE | I2C_CR1_ERRIE)
#define I2C_TRANSFER_IRQS (I2C_CR1_RXIE | I2C_CR1_TXIE)

#define SDA_PIN 7u
#define SCL_PIN 8u
#define I2C_AF 6u

/* Each pointer arms exactly one byte: NULL means nothing is armed, and the interrupt resets it to
   NULL when it uses it. */
struct Hal_I2c {
    volatile uint8_t *puReceive;
    const volatile uint8_t *puTransmit;
    uint32_t uErrors;
};

Hal_I2c sHalI2c1;

int Hal_iI2cInit(Hal_I2c *psI2c, uint8_t uOwnAddress, uint32_t uTiming)
{
    RCC_CCIPR &= ~RCC_CCIPR_I2C1SEL;
    RCC_APBENR1 |= RCC_APBENR1_I2C1;
    G071_vGpioConfigAlternate(HAL_PORT_B, SDA_PIN, I2C_AF, true);
    G071_vGpioConfigAlternate(HAL_PORT_B, SCL_PIN, I2C_AF, true);

    /* Analog filter on, digital filter 0, clock stretching, no general call. */
    I2C1_CR1 = 0;
    /* The timing may be written only while the peripheral is disabled, so I2C_CR1_PE is set after
       it. */
    I2C1_TIMINGR = uTiming;
    /* The address field accepts changes only while its enable bit is clear, hence the write of 0
       first. */
    I2C1_OAR1 = 0;
    /* The 7-bit address sits one bit up: 0x20 gives 0x40, and 0x8040 with the enable bit. */
    I2C1_OAR1 = I2C_OAR1_OA1EN | ((uint32_t)uOwnAddress << 1);
    I2C1_OAR2 = 0;
    I2C1_CR1 = I2C_CR1_PE;
    psI2c->puReceive = NULL;
    psI2c->puTransmit = NULL;
    G071_vEnableIrq(G071_IRQ_I2C1, 3u);
    return 0;
}

int Hal_iI2cListen(Hal_I2c *psI2c)
{
    (void)psI2c;
    I2C1_CR1 |= I2C_LISTEN_IRQS;
    return 0;
}

int Hal_iI2cReceiveByte(Hal_I2c *psI2c, volatile uint8_t *puByte)
{
    /* Only the pointer is kept; the byte arrives in a later interrupt, so the target must still
       exist then. */
    psI2c->puReceive = puByte;
    return 0;
}

int Hal_iI2cTransmitByte(Hal_I2c *psI2c, const volatile uint8_t *puByte)
{
    /* The byte is read when the peripheral asks for it, not here, so a change made before then is
       sent. */
    psI2c->puTransmit = puByte;
    return 0;
}

uint32_t Hal_uI2cError(Hal_I2c *psI2c) { return psI2c->uErrors; }

static void vErrors(Hal_I2c *psI2c, uint32_t uIsr)
{
    /* Replaces the kinds of the previous error instead of adding to them. */
    psI2c->uErrors = ((uIsr & I2C_ISR_BERR) ? HAL_I2C_ERROR_BUS : 0u) |
                     ((uIsr & I2C_ISR_ARLO) ? HAL_I2C_ERROR_ARBITRATION : 0u) |
                     ((uIsr & I2C_ISR_OVR) ? HAL_I2C_ERROR_OVERRUN : 0u);
    /* The clear bits have the same positions as the status bits, so the masked status can be
       written back as it is. */
    I2C1_ICR = uIsr & (I2C_ISR_BERR | I2C_ISR_ARLO | I2C_ISR_OVR);
    HAL_I2C_ErrorCallback(psI2c);
}

/* The clock is stretched while ADDR is set: the callback arms the first byte
 * before the master goes on. */
static void vAddressMatch(Hal_I2c *psI2c, uint32_t uIsr)
{
    const bool bMasterReads = (uIsr & I2C_ISR_DIR) != 0u;
    /* A pointer left from an earlier transaction must not catch a byte of this one. */
    psI2c->puReceive = NULL;
    psI2c->puTransmit = NULL;
    if (bMasterReads) {
        I2C1_ISR = I2C_ISR_TXE; /* flush a byte left from before */
    }
    I2C1_CR1 |= I2C_TRANSFER_IRQS;
    HAL_I2C_AddrCallback(psI2c, bMasterReads ? HAL_I2C_MASTER_READS : HAL_I2C_MASTER_WRITES);
    /* This releases the clock. Done before the callback, it could let the first byte come with
       nothing armed, to be dropped or answered with 0xFF. */
    I2C1_ICR = I2C_ISR_ADDR;
}

static void vReceive(Hal_I2c *psI2c)
{
    /* Reading the register clears the receive flag, so it happens even when no byte is armed;
       otherwise the interrupt would repeat without end. */
    const uint8_t uByte = (uint8_t)I2C1_RXDR;
    volatile uint8_t *puTarget = psI2c->puReceive;
    if (puTarget != NULL) {
        /* Disarmed before the callback, which may arm the next byte; clearing afterwards would
           wipe that out. */
        psI2c->puReceive = NULL;
        *puTarget = uByte;
        HAL_I2C_SlaveRxCpltCallback(psI2c);
    }
}

static void vTransmit(Hal_I2c *psI2c)
{
    const volatile uint8_t *puSource = psI2c->puTransmit;
    if (puSource == NULL) {
        /* Something must be written, or the request stays pending and the clock stays stretched. */
        I2C1_TXDR = 0xFFu;
        return;
    }
    psI2c->puTransmit = NULL;
    I2C1_TXDR = *puSource;
    /* This runs when the byte is handed to the transmit register, before the master has received
       it. */
    HAL_I2C_SlaveTxCpltCallback(psI2c);
}

/* End of the transaction: listening stops until the callback asks again. */
static void vStop(Hal_I2c *psI2c)
{
    I2C1_ICR = I2C_ISR_STOPF;
    /* The interrupts go off before the callback, so that a call of Hal_iI2cListen inside it stays
       in effect. */
    I2C1_CR1 &= ~(I2C_LISTEN_IRQS | I2C_TRANSFER_IRQS);
    psI2c->puReceive = NULL;
    psI2c->puTransmit = NULL;
    HAL_I2C_ListenCpltCallback(psI2c);
}

/* Errors go to the error callback alone; the slave stays listening. */
void G071_vI2c1Irq(void)
{
    Hal_I2c *psI2c = &sHalI2c1;
    const uint32_t uIsr = I2C1_ISR;

    if (uIsr & (I2C_ISR_BERR | I2C_ISR_ARLO | I2C_ISR_OVR)) {
        vErrors(psI2c, uIsr);
        /* Other flags of this snapshot are not lost: they stay set in the peripheral and raise the
           interrupt again. */
        return;
    }
    if (uIsr & I2C_ISR_ADDR) {
        vAddressMatch(psI2c, uIsr);
    }
    if (uIsr & I2C_ISR_RXNE) {
        vReceive(psI2c);
    }
    if (uIsr & I2C_ISR_TXIS) {
        vTransmit(psI2c);
    }
    if (uIsr & I2C_ISR_NACKF) {
        I2C1_ICR = I2C_ISR_NACKF; /* the master's last-byte not-acknowledge */
    }
    /* The stop comes last, so that a final byte pending together with it is stored before vStop
       disarms the pointers. */
    if (uIsr & I2C_ISR_STOPF) {
        vStop(psI2c);
    }
}
