/* Handlers of the Cortex-M4 system exceptions, for the boards' vector tables. */
#ifndef STARTUP_H
#define STARTUP_H

extern unsigned long _estack;

void Reset_Handler(void);
void Default_Handler(void);
void NMI_Handler(void);
void HardFault_Handler(void);
void MemManage_Handler(void);
void BusFault_Handler(void);
void UsageFault_Handler(void);
void SVC_Handler(void);
void DebugMon_Handler(void);
void PendSV_Handler(void);
void SysTick_Handler(void);

#endif
