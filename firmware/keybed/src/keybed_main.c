/*
 * Brings the chip up in a fixed order, then does one mode's work per loop cycle. The mode comes
 * from the register file, which the I2C interrupt writes, and the words a mode appends to the
 * event ring are offered to the UART at the end of the cycle.
 */
#include "keybed_main.h"

#include "aftertouch.h"
#include "event_ring.h"
#include "heartbeat.h"
#include "i2c_slave.h"
#include "kb_hal.h"
#include "key_scan.h"
#include "keybed_test.h"
#include "registers.h"
#include "usb_power.h"

void MX_GPIO_Init(void)
{
    KeyScan_vConfigPins();
    Aftertouch_vConfigPins();
    USB_Power_vConfigPins();
}

void vReInitPinsKeybed(void)
{
    MX_GPIO_Init();
    /* The self test has turned the pressure inputs into digital inputs, so the ADC is set up
       again. */
    if (MX_ADC1_Init() != 0) {
        Hal_vHalt();
    }
}

static int iInitPeripherals(void)
{
    if (Hal_iInitCore() != 0 || Hal_iInitSystemClock() != 0 || USB_Power_iInitControllers() != 0) {
        return -1;
    }
    MX_GPIO_Init();
    if (Hal_iInitDma() != 0 || MX_ADC1_Init() != 0 ||
        Hal_iI2cInit(&sHalI2c1, I2C_SLAVE_ADDRESS, I2C_SLAVE_TIMING) != 0 || Hal_iUartInit(EVENT_UART_BAUD) != 0 ||
        Hal_iLptimInit(&sHalLptim1) != 0 || Hal_iScanTimerInit(SCAN_TIMER_PRESCALER) != 0) {
        return -1;
    }
    return 0;
}

void Main_vInit(void)
{
    if (iInitPeripherals() != 0) {
        Hal_vHalt();
        return;
    }
    /* The file is cleared before the I2C slave listens; later, this would wipe what the
       coprocessor has written. */
    RegItf_vInit();
    EventRing_vInit();
    Heartbeat_vInit();

    if (USB_Power_iInit(&sHalUcpd1, &sHalUcpd2, &sHalLptim1) != 0) {
        Hal_vHalt();
        return;
    }
    I2C_Slave_Init(&sHalI2c1);
    UCPD_vEnableInterrupts();
    Hal_vScanTimerStart();

    KeyScan_vInit();
    Aftertouch_vInit(&sHalAdc1);
    KeybedTest_vInit(vReInitPinsKeybed);
}

void Main_vCycle(void)
{
    /* Read once per cycle, so a mode written meanwhile takes effect in the next one. */
    switch (auRegisters[REG_MODE]) {
    case MODE_KEY_SCAN:
        KeyScan_vCycle();
        if (auRegisters[REG_AFTERTOUCH_ENABLE] != 0u) {
            Aftertouch_vService(Hal_uScanTimerCount());
        }
        Heartbeat_vCountCycle(false);
        EventRing_vTransmit();
        break;
    case MODE_TEST_PATTERN:
        Heartbeat_vCountCycle(true);
        EventRing_vTransmit();
        break;
    case MODE_SELF_TEST:
        Heartbeat_vCountCycle(false);
        KeybedTest_vService();
        EventRing_vTransmit();
        break;
    default:
        break;
    }
}
