/*
 * Carries out the work of each boot stage as callbacks of the main state machine. A stage starts
 * its tasks and drivers in an init callback, then a service callback, run per tick, watches for
 * the condition that ends it. Control moves on by signals posted to the task's own queue, so no
 * stage calls the next one; the engineering boot is the exception and runs three init callbacks in
 * a row. The counters and the last reported USB state are shared by the service callbacks and
 * persist between ticks.
 */
#include "main/main_fsm_callbacks.h"

#include "arbiter/arbiter_i2c.h"
#include "board/board_registers.h"
#include "board/sanity_checkers.h"
#include "buttons/buttons.h"
#include "buttons/buttons_report.h"
#if defined(M4_MODEL_K32)
#include "k32/k32_capsense_copro.h"
#include "k32/k32_main_copro.h"
#include "k32/k32_pitch_mod_copro.h"
#include "k32/k32_touchstrip_copro.h"
#else
#include "erp/erp_copro_fsm.h"
#include "keybed/keybed_copro_fsm.h"
#include "touchstrip/touchstrip_copro_fsm.h"
#endif
#include "intercore/intercore_console.h"
#include "intercore/intercore_control_commands_out.h"
#include "intercore/intercore_control_fsm.h"
#include "intercore/intercore_hid_out_fsm.h"
#include "intercore/intercore_midi.h"
#include "leds/leds_animations.h"
#include "leds/leds_fsm.h"
#include "leds/leds_globals.h"
#include "main/main_fsm.h"
#include "main/main_startup.h"
#include "midi_embedded/midi_embedded_interface.h"
#include "midi_jack/midi_jack_in.h"
#include "midi_jack/midi_jack_out_fsm.h"
#include "odr/intercore_odr_pipes.h"
#include "odr/intercore_odr_streams.h"
#include "openamp/openamp.h"
#include "persistent/persistent_data.h"
#include "port/port.h"
#include "routing/routing.h"
#include "scheduler/scheduler_project.h"
#include "system/error_handler.h"
#include "system/trace_log.h"
#include "usb/usbd_composite.h"
#include "usb/usbd_composite_identity.h"
#include "usb/usbd_midi.h"

/* Ticks of 10 ms. */
#define MAIN_ATTACHED_TICKS 30u
/* 1000 ticks of 10 ms give Linux about 10 s to deliver its data. */
#define MAIN_HANDSHAKE_TIMEOUT_TICKS 1000u
#define MAIN_DFU_CHECK_TICK 51u
/* The start-up animation runs for the first ticks of the attached stage. */
#define MAIN_ATTACHED_ANIMATION_TICKS 20u

#define MAIN_LED_BRIGHTNESS 50u

#define MAIN_USB_PHY_PLL_LOCK_MS 10u
/* Linux needs a moment to take the reboot request before the shutdown. */
#define MAIN_DFU_REQUEST_SETTLE_MS 2u
/* Ticks the device must have been configured before the host counts as
 * connected. */
#define MAIN_USB_DEBOUNCE_TICKS 50u

/* Used by the attached and then the handshake stage; each init callback zeroes it, so the stages
   must not overlap. */
static uint32_t uCounterTicks;
static uint32_t uCounterTicksDFU;
static uint32_t uCounterDebounceUSB;
/* The last state Linux was successfully told of, which can lag behind the real device state. */
static uint8_t uStateUSBReported;

void Main_FSM_vResetCounters(void) {
  uCounterTicks = 0;
  uCounterTicksDFU = 0;
  uCounterDebounceUSB = 0;
  uStateUSBReported = USBD_STATE_DEFAULT;
}

static void vPostToSelf(uint32_t uSignal) { (void)Sch_ePostEvent(MAIN_FSM_PRIORITY, uSignal, 0); }

/* A failed registration is logged but not fatal. */
static void vRegisterTick(const char *pcFunction) {
  if (SchProj_eRegisterTaskTick(MAIN_FSM_PRIORITY, MAIN_FSM_TICK_SLOT) != SCH_OK) {
    TraceLog_vError("%s: Failed to register task tick: %d\n", pcFunction, (int)MAIN_FSM_TICK_SLOT);
  }
}

/* Posts exactly one start signal. The boot pins are tested first, so an engineering boot wins even
   when pin B6 is high. */
void Main_FSM_vInit(SchEvent *psEvent) {
  (void)psEvent;
  if (Port_uReadBootPins() == MAIN_BOOT_PINS_ENGINEERING) {
    vPostToSelf(MAIN_SIGNAL_START_ENGINEERING);
  } else if (Port_bReadPin('B', 6)) {
    vPostToSelf(MAIN_SIGNAL_START_DFU);
  } else {
    vPostToSelf(MAIN_SIGNAL_START_NORMAL);
  }
}

static void vStartLEDs(void) {
  LEDs_FSM_vCreateTask();
  LEDs_Globals_vUpdateBrightness(MAIN_LED_BRIGHTNESS);
}

void Main_FSM_vInitStageDetached(SchEvent *psEvent) {
  (void)psEvent;
  ROUTING_vInit();
  Buttons_vCreateTask(); /* its first reading is taken at once */
  vStartLEDs();
  /* Reads the shift state from the first button reading, so the button task must already exist.
     Holding shift at power-up selects the test animation. */
  if (Buttons_eGetShiftState() != 0) {
    LEDs_Animations_vInitTest();
  } else {
    LEDs_Animations_vInitRainbow();
  }
  /* The attached, handshake and main stages register no tick of their own, so their service
     callbacks depend on this registration. */
  vRegisterTick("Main_FSM_vInitStageDetached");
}

void Main_FSM_vServiceDetached(SchEvent *psEvent) {
  (void)psEvent;
  LEDs_Animations_vStep();
}

/* Brings the PHY up in order: its clock first, since its registers need it, then the PLL settings
   with the PLL still off, then the same word with the enable bit added. It blocks the caller for
   the 10 ms lock time. */
static void vSwitchOnUsbPhy(void) {
  Port_vWriteReg32(BOARD_RCC_MC_APB4ENSETR, BOARD_RCC_APB4_USBPHYEN);
  Port_vWriteReg32(BOARD_USBPHYC_PLL, BOARD_USBPHYC_PLL_WORD);
  Port_vWriteReg32(BOARD_USBPHYC_MISC, 0u);
  Port_vWriteReg32(BOARD_USBPHYC_TUNE2, BOARD_USBPHYC_TUNE2_WORD);
  Port_vWriteReg32(BOARD_USBPHYC_PLL, BOARD_USBPHYC_PLL_WORD | BOARD_USBPHYC_PLL_EN);
  Port_vDelayMs(MAIN_USB_PHY_PLL_LOCK_MS);
}

/* The PHY is running before the USB MIDI task is created, but the USB device itself starts only in
   the main stage. */
void Main_FSM_vInitStageAttached(SchEvent *psEvent) {
  (void)psEvent;
  uCounterTicks = 0;
  vSwitchOnUsbPhy();
  ArbiterI2C_vCreateTask();
  MIDI_Embedded_vCreateTask();
  MIDI_Jack_In_vCreateTask();
  MIDI_Jack_Out_vCreateTask();
  USBD_MIDI_vCreateTask();
#if defined(M4_MODEL_K32)
  K32_Capsense_Copro_vCreateTask();
  K32_Touchstrip_Copro_vCreateTask();
  K32_Pitch_Mod_Copro_vCreateTask();
  K32_Main_Copro_vCreateTask();
#else
  Keybed_Copro_vCreateTask();
  ERP_Copro_vCreateTask();
  Touchstrip_Copro_vCreateTask();
#endif
}

void Main_FSM_vServiceAttached(SchEvent *psEvent) {
  (void)psEvent;
  if (uCounterTicks < MAIN_ATTACHED_ANIMATION_TICKS) {
    LEDs_Animations_vStep();
  }
  /* Tested for equality, so the signal is posted once even if more ticks come before the
     transition. The counter starts at 0: ticks 1 to 20 step the animation and tick 31 posts. */
  if (uCounterTicks == MAIN_ATTACHED_TICKS) {
    vPostToSelf(MAIN_SIGNAL_ATTACHED_DONE);
  }
  uCounterTicks++;
}

/* The channels are created, and take their addresses, in the order
 * rpmsg-vq-odr, rpmsg-sdb-channel, rpmsg-vq-ctrl, rpmsg-vq-hid,
 * rpmsg-vq-midi, rpmsg-tty-channel (the control and HID output tasks open
 * theirs in their init events). */
void Main_FSM_vInitStageHandshake(SchEvent *psEvent) {
  (void)psEvent;
  uCounterTicks = 0;
  /* Comes first because the streams and channels opened below run over this link. */
  if (OPENAMP_iInit() != 0) {
    Error_Handler();
  }
  ODR_vCreateTasks();
  ODR_Sync_vOpenStream();
  ODR_Async_vOpenStream();
  Intercore_Control_vCreateTask();
  Intercore_HID_Out_vCreateTask();
  Intercore_MIDI_vInit();
  Intercore_Console_vInit();
  /* Polling for messages is registered last, after the streams and channels have been set up. */
  if (Sch_eRegisterCallbackIdle(OPENAMP_check_for_message) != SCH_OK) {
    Error_Handler();
  }
}

void Main_FSM_vServiceHandshake(SchEvent *psEvent) {
  (void)psEvent;
  /* Both items must have arrived. Any persistent state but NONE ends the wait, even one that is
     not valid, because the main stage then loads defaults. Data is tested before the timeout, so
     it still counts when it arrives on the last tick. */
  if (PERSISTENT_DATA_eGetState() != PERSISTENT_DATA_STATE_NONE &&
      USBD_COMPOSITE_eGetStateBCDDevice() != USBD_COMPOSITE_BCD_NOT_RECEIVED) {
    vPostToSelf(MAIN_SIGNAL_REMOTE_DATA_RECEIVED);
  } else if (uCounterTicks >= MAIN_HANDSHAKE_TIMEOUT_TICKS) {
    TraceLog_vError("Remote data RX timeout.\n");
    vPostToSelf(MAIN_SIGNAL_REMOTE_DATA_TIMEOUT);
  } else {
    uCounterTicks++;
  }
}

void Main_FSM_vInitStageMain(SchEvent *psEvent) {
  (void)psEvent;
  /* Does not rely on the handshake having succeeded: without valid data the defaults take over, so
     later code finds usable settings. */
  if (PERSISTENT_DATA_eGetState() != PERSISTENT_DATA_STATE_VALID) {
    TraceLog_vWarn("Initialising persistent data with default values...\n");
    PERSISTENT_DATA_vLoadDefaults();
    PERSISTENT_DATA_vRefresh();
  }
  /* A missing bcdDevice is only logged; the USB device starts all the same. Both checks precede
     the USB start because a host may read the descriptors as soon as the device appears. */
  if (USBD_COMPOSITE_eGetStateBCDDevice() != USBD_COMPOSITE_BCD_SET) {
    TraceLog_vError("Initialising USB descriptor bcdDevice failed.\n");
  }
  (void)Sanity_Checker_eVerifyRegistersApplication();
  MX_USB_DEVICE_Init();
  /* The watchdog timer is reset from the idle callback, so tasks that leave no idle time also hold
     up the reset. */
  if (Sch_eRegisterCallbackIdle(SchProj_vResetTimerWatchdog) != SCH_OK) {
    Error_Handler();
  }
}

/* The host counts as connected after the device has been configured for 50
 * ticks, and as gone at the first tick it is not; Linux and the host-data
 * pipes learn of each change once Linux has taken the report (a failed
 * report is tried again at the next tick). */
void Main_FSM_vServiceMain(SchEvent *psEvent) {
  (void)psEvent;
  uint8_t uState = MX_USB_DEVICE_uGetDeviceState();
  if (uStateUSBReported != USBD_STATE_CONFIGURED) {
    if (uState != USBD_STATE_CONFIGURED) {
      return;
    }
    /* The count stops at 50. The first report is tried on the 50th configured tick, and a failed
       one is retried on the next tick without a new wait. */
    if (uCounterDebounceUSB < MAIN_USB_DEBOUNCE_TICKS) {
      uCounterDebounceUSB++;
    }
    /* The debounce test stands first, so Linux is not notified before the count is complete. */
    if (uCounterDebounceUSB >= MAIN_USB_DEBOUNCE_TICKS && Intercore_Control_eNotifyHostConnection(1u) == 0) {
      uStateUSBReported = USBD_STATE_CONFIGURED;
      ODR_vNotifyHostConnection(true);
    }
  } else if (uState != USBD_STATE_CONFIGURED && Intercore_Control_eNotifyHostConnection(0u) == 0) {
    uStateUSBReported = uState;
    /* Cleared only once the loss has been reported, so the next connection needs the full 50 ticks
       again. */
    uCounterDebounceUSB = 0;
    ODR_vNotifyHostConnection(false);
  }
}

/* If the request fails, no shutdown is posted and the firmware keeps running. */
void Main_FSM_vDetachDFU(SchEvent *psEvent) {
  (void)psEvent;
  if (Intercore_Control_eRequestRebootForDFU() != 0) {
    TraceLog_vError("Request reboot for DFU failed.\n");
    return;
  }
  Port_vDelayMs(MAIN_DFU_REQUEST_SETTLE_MS);
  vPostToSelf(MAIN_SIGNAL_SHUT_DOWN);
}

void Main_FSM_vShutdown(SchEvent *psEvent) {
  (void)psEvent;
  MX_USB_DEVICE_DeInit();
  ROUTING_vDeInit();
  /* Nothing is routed to the DIN sockets any more: their UART stops. */
  (void)Port_iUartDeInit(PORT_UART_DIN);
  SchProj_vStop();
  /* Acknowledged last: the mailbox callback leaves the message pending, so Linux sees the channel
     freed only after USB, routing, UART and scheduler have stopped. */
  Port_vIpccAcknowledge(MAIN_IPCC_CHANNEL_SHUTDOWN);
}

void Main_FSM_vInitDFU(SchEvent *psEvent) {
  (void)psEvent;
  ROUTING_vInit();
  vStartLEDs();
  LEDs_Animations_vInitKnightRider();
  vRegisterTick("Main_FSM_vInitDFU");
}

void Main_FSM_vServiceDFU(SchEvent *psEvent) {
  (void)psEvent;
  uCounterTicksDFU++;
  /* The registers are checked once, on tick 51, about half a second into the stage. A failure only
     changes the animation, which takes its first step in this same call. */
  if (uCounterTicksDFU == MAIN_DFU_CHECK_TICK && Sanity_Checker_eVerifyRegistersDFU() != SANITY_CHECK_PASSED) {
    LEDs_Animations_vInitError();
  }
  LEDs_Animations_vStep();
}

/* Runs the stages back to back without the handshake, so no link to Linux is opened. The order
   matters: the attached stage switches on the USB PHY that the main stage's USB start needs. */
void Main_FSM_vInitEngineering(SchEvent *psEvent) {
  Main_FSM_vInitStageDetached(psEvent);
  Main_FSM_vInitStageAttached(psEvent);
  Main_FSM_vInitStageMain(psEvent);
}
