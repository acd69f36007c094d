/*
 * Opens a stream for a channel in fixed steps: initialise it, register the callbacks that are set,
 * then register the idle function that services it. Failures are logged and the later steps still
 * run.
 */
#include "intercore/intercore_stream.h"

#include <stdbool.h>
#include <stddef.h>

#include "system/trace_log.h"

static bool bRegister(VirtStreamRecord *psStream, VirtStreamCallbackId eId, bool bSet, VirtStreamCallback uCallback) {
  /* A callback that is not used counts as registered, so a NULL entry is no failure. */
  return !bSet || VIRT_STREAM_eRegisterCallback(psStream, eId, uCallback) == 0;
}

void Intercore_vOpenStream(VirtStreamRecord *psStream, const VirtStreamConfig *psConfig,
                           const IntercoreStreamCallbacks *psCallbacks, SchIdleCallback pfService,
                           const char *pcChannel) {
  if (VIRT_STREAM_eInit(psStream, psConfig) != 0) {
    TraceLog_vError("Intercore %s Stream initialisation failed.\r\n", pcChannel);
  }
  /* The chain stops at the first refusal: if the data callback is refused, neither level callback
     is tried. */
  bool bRegistered =
      bRegister(psStream, VIRT_STREAM_CALLBACK_OPEN, psCallbacks->pfOpen != NULL,
                (VirtStreamCallback){.pfOpen = psCallbacks->pfOpen}) &&
      bRegister(psStream, VIRT_STREAM_CALLBACK_DATA, psCallbacks->pfData != NULL,
                (VirtStreamCallback){.pfData = psCallbacks->pfData}) &&
      bRegister(psStream, VIRT_STREAM_CALLBACK_TX_CRITICAL, psCallbacks->pfTxCritical != NULL,
                (VirtStreamCallback){.pfLevel = psCallbacks->pfTxCritical}) &&
      bRegister(psStream, VIRT_STREAM_CALLBACK_TX_LOW, psCallbacks->pfTxLow != NULL,
                (VirtStreamCallback){.pfLevel = psCallbacks->pfTxLow});
  if (!bRegistered) {
    TraceLog_vError("Intercore %s Stream callback registration failed.\r\n", pcChannel);
  }
  if (Sch_eRegisterCallbackIdle(pfService) != SCH_OK) {
    TraceLog_vError("%s called.\n", "vErrorHandler");
  }
}
