/*
 * Binds bus functions to a driver object and routes register accesses through them, remembering
 * the register of the last successful one. Binding has to come first, since the wrappers call the
 * bound pointers without checking them.
 */
#include "stm32g0.h"

#include <stddef.h>

int32_t STM32G0_RegisterBusIO(STM32G0_Object_t *psObj, const STM32G0_IO_t *psIO)
{
    if (psObj == NULL) {
        return -1;
    }
    psObj->sIO = *psIO;
    psObj->pfnWriteRegWrap = STM32G0_WriteRegWrap;
    psObj->pfnReadRegWrap = STM32G0_ReadRegWrap;
    psObj->psSelf = psObj;
    return psObj->sIO.pfnInit != NULL ? psObj->sIO.pfnInit() : -1;
}

int32_t STM32G0_Init(STM32G0_Object_t *psObj)
{
    /* STM32G0_RegisterBusIO leaves this flag alone, so the object must start zeroed. */
    if (psObj->uInitialized != 0u) {
        return -1;
    }
    psObj->uInitialized = 1u;
    psObj->uLastReg = 0u;
    return 0;
}

int32_t STM32G0_ReadRegWrap(STM32G0_Object_t *psObj, uint16_t uReg, uint8_t *puData, uint16_t uLength)
{
    const int32_t iResult = psObj->sIO.pfnReadReg(psObj->sIO.uAddress, uReg, puData, uLength);
    if (iResult == 0) {
        /* Keeps the low byte only: register 0x0105 would be remembered as 0x05. */
        psObj->uLastReg = (uint8_t)uReg;
    }
    return iResult;
}

int32_t STM32G0_WriteRegWrap(STM32G0_Object_t *psObj, uint16_t uReg, uint8_t *puData, uint16_t uLength)
{
    const int32_t iResult = psObj->sIO.pfnWriteReg(psObj->sIO.uAddress, uReg, puData, uLength);
    if (iResult == 0) {
        psObj->uLastReg = (uint8_t)uReg;
    }
    return iResult;
}
