/*
 * Answers the coprocessor's register accesses byte by byte from interrupt callbacks. The address
 * callback arms the first transfer of a transaction, the receive callback arms the next byte when
 * the register takes data, and the end of the transaction starts listening again. uLastReg in
 * sDriverObj carries the register number from a write to a later read. Callbacks for a peripheral
 * other than the bound one are counted and otherwise ignored.
 */
#include "i2c_slave.h"

#include <string.h>

#include "registers.h"

STM32G0_Object_t sDriverObj;
Hal_I2c *psPeripheral;
uint8_t auBufferI2CRx[1];
uint8_t auBufferI2CTx[1];

uint16_t uAddrCbkCount, uRxCbkCount, uTxCbkCount, uCpltCbkCount, uErrorCbkCount;
uint16_t uBERRCount, uARLOCount, uAFCount, uOVRCount, uDMACount, uSIZECount, uDMAPARAMCount;

static int bIsRegister(uint16_t uReg) { return uReg < REG_COUNT; }

static int bIsWritable(uint16_t uReg) { return uReg >= REG_FIRST_WRITABLE && uReg <= REG_LAST_WRITABLE; }

void I2C_Slave_Init(Hal_I2c *psI2c)
{
    static const STM32G0_IO_t sBusIO = {
        .pfnInit = NULL,
        .pfnDeInit = NULL,
        .uAddress = I2C_SLAVE_ADDRESS,
        .pfnWriteReg = I2C_Slave_WriteReg,
        .pfnReadReg = I2C_Slave_ReadReg,
        .pfnSend = NULL,
        .pfnReceiveIT = NULL,
    };

    /* Bound before listening starts, because the callbacks compare their peripheral with it and
       would ignore the first transaction otherwise. */
    psPeripheral = psI2c;
    /* Clearing has to come before the registration, which it would wipe. It also puts the register
       pointer at 0, so a read before any write returns register 0. */
    memset(&sDriverObj, 0, sizeof sDriverObj);
    auBufferI2CTx[0] = 0;
    /* Fails by design: there is no init function to run. */
    (void)STM32G0_RegisterBusIO(&sDriverObj, &sBusIO);
    (void)STM32G0_Init(&sDriverObj);
    (void)Hal_iI2cListen(psI2c);
}

int32_t I2C_Slave_ReadReg(uint16_t uAddress, uint16_t uReg, uint8_t *puData, uint16_t uLength)
{
    (void)uAddress;
    /* A refused read leaves *puData untouched; resending the previous byte depends on that. */
    if (!bIsRegister(uReg) || uLength != 1u) {
        return -1;
    }
    *puData = auRegisters[uReg];
    return 0;
}

int32_t I2C_Slave_WriteReg(uint16_t uAddress, uint16_t uReg, uint8_t *puData, uint16_t uLength)
{
    (void)uAddress;
    /* Admits the whole file, 0 to 12. The narrower range 8 to 12 is checked in the receive
       callback, which stores without coming through here. */
    if (!bIsRegister(uReg) || uLength != 1u) {
        return -1;
    }
    auRegisters[uReg] = *puData;
    return 0;
}

void I2C_Slave_AddrCallback(Hal_I2c *psI2c, Hal_eI2cDirection eDirection)
{
    uAddrCbkCount++;
    if (psI2c != psPeripheral) {
        return;
    }
    if (eDirection == HAL_I2C_MASTER_WRITES) {
        (void)Hal_iI2cReceiveByte(psI2c, auBufferI2CRx);
    } else {
        /* Past the file the read fails and the previous byte goes out again. */
        (void)STM32G0_ReadRegWrap(&sDriverObj, sDriverObj.uLastReg, auBufferI2CTx, 1u);
        (void)Hal_iI2cTransmitByte(psI2c, auBufferI2CTx);
    }
}

/* auBufferI2CRx keeps the register number: data bytes go straight into the
 * register. */
void I2C_Slave_RxCpltCallback(Hal_I2c *psI2c)
{
    uRxCbkCount++;
    if (psI2c != psPeripheral) {
        return;
    }
    const uint8_t uReg = auBufferI2CRx[0];
    /* Example: the bytes 8, 1, 3 arrive. The 8 arms a receive straight into auRegisters[8]; the 1
       lands there and this runs again with the same uReg, so the 3 replaces it. After a 5 nothing
       is armed and no data byte is stored. */
    if (bIsWritable(uReg)) {
        (void)Hal_iI2cReceiveByte(psI2c, &auRegisters[uReg]);
    }
    sDriverObj.uLastReg = uReg;
}

/* Arms nothing further, which limits a read to one byte. */
void I2C_Slave_TxCpltCallback(Hal_I2c *psI2c)
{
    (void)psI2c;
    uTxCbkCount++;
}

void I2C_Slave_ListenCpltCallback(Hal_I2c *psI2c)
{
    /* Listening has ended with the transaction; unless it is started again the slave would not
       answer the next one. */
    uCpltCbkCount++;
    if (psI2c != psPeripheral) {
        return;
    }
    (void)Hal_iI2cListen(psI2c);
}

void I2C_Slave_ErrorCallback(Hal_I2c *psI2c)
{
    uErrorCbkCount++;
    if (psI2c != psPeripheral) {
        return;
    }
    static const struct {
        uint32_t uError;
        uint16_t *puCount;
    } asCounters[] = {
        {HAL_I2C_ERROR_BUS, &uBERRCount},     {HAL_I2C_ERROR_ARBITRATION, &uARLOCount},
        {HAL_I2C_ERROR_ACK, &uAFCount},       {HAL_I2C_ERROR_OVERRUN, &uOVRCount},
        {HAL_I2C_ERROR_DMA, &uDMACount},      {HAL_I2C_ERROR_SIZE, &uSIZECount},
        {HAL_I2C_ERROR_DMA_PARAM, &uDMAPARAMCount},
    };
    /* The error value is a bit mask, so one callback can raise several counters. */
    const uint32_t uErrors = Hal_uI2cError(psI2c);
    for (unsigned uKind = 0; uKind < sizeof asCounters / sizeof asCounters[0]; uKind++) {
        if (uErrors & asCounters[uKind].uError) {
            (*asCounters[uKind].puCount)++;
        }
    }
}

void HAL_I2C_AddrCallback(Hal_I2c *psI2c, Hal_eI2cDirection eDirection) { I2C_Slave_AddrCallback(psI2c, eDirection); }

void HAL_I2C_SlaveRxCpltCallback(Hal_I2c *psI2c) { I2C_Slave_RxCpltCallback(psI2c); }

void HAL_I2C_SlaveTxCpltCallback(Hal_I2c *psI2c) { I2C_Slave_TxCpltCallback(psI2c); }

void HAL_I2C_ListenCpltCallback(Hal_I2c *psI2c) { I2C_Slave_ListenCpltCallback(psI2c); }

void HAL_I2C_ErrorCallback(Hal_I2c *psI2c) { I2C_Slave_ErrorCallback(psI2c); }
