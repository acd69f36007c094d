/* vq-m4-raw-gadget-K61 (rawgadget/firmware_raw_gadget.h) with a Linux that
 * attaches and says nothing. */
#include <stddef.h>

#include "main/main_startup.h"
#include "rawgadget/firmware_raw_gadget.h"
#include "sim/sim.h"

static bool bBootAttached(void *pvContext) {
  (void)pvContext;
  Sim_vPowerOn();
  /* Scheduled after power-on but before the boot, so the attach signal is already arranged when
     the firmware starts. */
  Sim_vScheduleIpcc(1, MAIN_IPCC_CHANNEL_ATTACH);
  return Sim_bBoot();
}

/* The loop calls this hook unconditionally, so it can't be NULL. */
static void vSilent(void *pvContext) { (void)pvContext; }

int main(int argc, char **argv) {
  const RawGadgetLinuxSide sLinux = {bBootAttached, vSilent, NULL};
  return RawGadgetFirmware_iRun(argc, argv, &sLinux);
}
