/* Start-up of the firmware up to the scheduler, and the mailbox callbacks. */
#ifndef MAIN_STARTUP_H
#define MAIN_STARTUP_H

#define MAIN_BOOT_PINS_ENGINEERING 4u
#define MAIN_IPCC_CHANNEL_ATTACH 1u
#define MAIN_IPCC_CHANNEL_SHUTDOWN 3u

/* Initialises the HAL, the mailbox (normal boot) or the clock tree
 * (engineering boot) and the peripherals, hands the timers to the scheduler
 * and creates the main task. Any failure is fatal. main then calls Sch_vRun. */
void Main_vStartUp(void);

/* Mailbox receive callbacks (IPCC interrupt): Linux attached on channel 1,
 * shutdown requested on channel 3. Neither acknowledges its message. */
void vIPCCAttachedCallback(void);
void vIPCCShutdownCallback(void);

#endif
