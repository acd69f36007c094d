/*
 * The register-driver interface of the keybed controller: the coprocessor
 * drives this chip through the same object as I2C master. The controller
 * binds local functions in place of bus transfers (i2c_slave.c), and the
 * object's last-register field serves as the slave's register pointer.
 */
#ifndef KEYBED_STM32G0_H
#define KEYBED_STM32G0_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t (*STM32G0_pfnInit)(void);
typedef int32_t (*STM32G0_pfnRegAccess)(uint16_t uAddress, uint16_t uReg, uint8_t *puData, uint16_t uLength);
typedef int32_t (*STM32G0_pfnTransfer)(uint16_t uAddress, uint8_t *puData, uint16_t uLength);

/* The bus functions a driver object is bound to. */
typedef struct {
    STM32G0_pfnInit pfnInit;
    STM32G0_pfnInit pfnDeInit;
    uint16_t uAddress;
    STM32G0_pfnRegAccess pfnWriteReg;
    STM32G0_pfnRegAccess pfnReadReg;
    STM32G0_pfnTransfer pfnSend;
    STM32G0_pfnTransfer pfnReceiveIT;
} STM32G0_IO_t;

typedef struct STM32G0_Object STM32G0_Object_t;
typedef int32_t (*STM32G0_pfnRegWrap)(STM32G0_Object_t *psObj, uint16_t uReg, uint8_t *puData, uint16_t uLength);

struct STM32G0_Object {
    STM32G0_IO_t sIO;
    STM32G0_pfnRegWrap pfnWriteRegWrap;
    STM32G0_pfnRegWrap pfnReadRegWrap;
    STM32G0_Object_t *psSelf;
    uint8_t uInitialized;
    uint8_t uLastReg;
};

/* Binds the bus functions; returns the init function's result, -1 when there
 * is none or psObj is missing. */
int32_t STM32G0_RegisterBusIO(STM32G0_Object_t *psObj, const STM32G0_IO_t *psIO);

/* 0 on the first call (the last register becomes 0), -1 after that. */
int32_t STM32G0_Init(STM32G0_Object_t *psObj);

/* Call the bound function with the object's address; on success the register
 * becomes the last register. */
int32_t STM32G0_ReadRegWrap(STM32G0_Object_t *psObj, uint16_t uReg, uint8_t *puData, uint16_t uLength);
int32_t STM32G0_WriteRegWrap(STM32G0_Object_t *psObj, uint16_t uReg, uint8_t *puData, uint16_t uLength);

#ifdef __cplusplus
}
#endif

#endif
