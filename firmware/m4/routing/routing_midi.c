/*
 * Hands each UMP directly to the sinks that are due it and folds their answers into one result
 * code. Every entry point first checks bRoutingOn, which ROUTING_MIDI_vInit sets and
 * ROUTING_MIDI_vDeInit clears. As no UMP is kept here, ROUTING_MIDI_eGetStatusBuffersRx lets
 * receivers ask for room before they take the next one.
 */
#include "routing/routing_midi.h"

#include <stdbool.h>

#include "intercore/intercore_midi.h"
#include "midi_embedded/midi_embedded_interface.h"
#include "midi_jack/midi_jack_out_fsm.h"
#include "midi_jack/midi_jack_out_ring.h"
#include "routing/routing.h"
#include "system/trace_log.h"
#include "usb/usbd_midi.h"

static bool bRoutingOn;

void ROUTING_MIDI_vInit(void) { bRoutingOn = true; }

void ROUTING_MIDI_vDeInit(void) { bRoutingOn = false; }

/* A refusal sticks: sink results 0, 1, 0 in a row give 0, 3, 3, so a later success does not hide
   it. */
static int32_t eDeliver(int32_t eResult, int32_t eSinkResult) {
  return eSinkResult != 0 ? ROUTING_MIDI_REFUSED : eResult;
}

/* For MIDI passing through from Linux or the DIN input, a closed USB MIDI
 * function (no computer, or not configured) is no destination: nothing is
 * due there, as for an unset destination bit. */
static int32_t eToUSBHost(const Ump *psUmp) {
  return USBD_MIDI_GetTxState() == USBD_MIDI_TX_CLOSED ? 0 : USBD_MIDI_In_Event_Callback(psUmp);
}

static bool bIsSystemOrMIDI1(const Ump *psUmp) {
  uint32_t uType = UMP_uGetMessageType(psUmp->auWords[0]);
  return uType == UMP_TYPE_SYSTEM || uType == UMP_TYPE_MIDI1_CHANNEL_VOICE || uType == UMP_TYPE_SYSEX7;
}

int32_t ROUTING_MIDI_eUSBRx(const Ump *psUmp) {
  if (!bRoutingOn) {
    return 0;
  }
  /* Linux gets the UMP before type and group are looked at; message types other than the three
     accepted below go nowhere else. */
  int32_t eResult = eDeliver(0, Intercore_MIDI_eRemoteTx(psUmp));
  if (!bIsSystemOrMIDI1(psUmp)) {
    return eResult;
  }
  uint32_t uGroup = UMP_uGetGroup(psUmp->auWords[0]);
  switch (uGroup) {
    case UMP_GROUP_MAIN:
      MIDI_Embedded_vProcessFeedback(psUmp);
      return eResult;
    case UMP_GROUP_DAW:
      return eResult;
    case UMP_GROUP_DIN_OUT:
      return eDeliver(eResult, MIDI_Jack_Out_eQueueTx(psUmp));
    default:
      TraceLog_vWarn("%s: UMP with unknown group number: %ld\n", "ROUTING_MIDI_eUSBRx", (long)uGroup);
      /* A refusal by Linux outranks the unknown group, so 2 also tells that Linux took the UMP. */
      return eResult != 0 ? eResult : ROUTING_MIDI_UNKNOWN_GROUP;
  }
}

int32_t ROUTING_MIDI_eRemoteRx(const Ump *psUmp) {
  if (!bRoutingOn) {
    return 0;
  }
  if (UMP_uGetGroup(psUmp->auWords[0]) == UMP_GROUP_DIN_OUT) {
    return eDeliver(0, MIDI_Jack_Out_eQueueTx(psUmp));
  }
  return eDeliver(0, eToUSBHost(psUmp));
}

int32_t ROUTING_MIDI_eJackExtRx(const Ump *psUmp) {
  return bRoutingOn ? eDeliver(0, eToUSBHost(psUmp)) : 0;
}

int32_t ROUTING_MIDI_eControlTx(const Ump *psUmp, uint32_t uControlGroup) {
  if (!bRoutingOn) {
    return 0;
  }
  if (uControlGroup >= ROUTING_CONTROL_GROUPS) {
    return ROUTING_MIDI_UNKNOWN_GROUP;
  }
  uint8_t uDestination = ROUTING_CONTROLS_uGetDestination(uControlGroup);
  int32_t eResult = 0;
  /* The bits are independent: one UMP can go to several sinks, and a refusal by one does not keep
     it from the next. */
  if ((uDestination & ROUTING_DEST_MIDI_USB) != 0u) {
    eResult = eDeliver(eResult, USBD_MIDI_In_Event_Callback(psUmp));
  }
  if ((uDestination & ROUTING_DEST_MIDI_DIN) != 0u) {
    eResult = eDeliver(eResult, MIDI_Jack_Out_eQueueTx(psUmp));
  }
  if ((uDestination & ROUTING_DEST_MIDI_LINUX) != 0u) {
    Ump sToLinux = *psUmp;
    sToLinux.auWords[0] = UMP_uSetGroup(sToLinux.auWords[0], UMP_GROUP_CONTROL_TO_LINUX);
    eResult = eDeliver(eResult, Intercore_MIDI_eRemoteTx(&sToLinux));
  }
  return eResult;
}

int32_t ROUTING_MIDI_eGetStatusBuffersRx(void) {
  if (!bRoutingOn) {
    return 0;
  }
  /* The first non-zero answer is returned as it is, and the sinks after it are not asked. */
  int32_t eStatus = MIDI_Jack_Out_eGetStatusBuffer();
  if (eStatus == 0) {
    eStatus = MIDI_Embedded_eGetStatusBuffer();
  }
  if (eStatus == 0) {
    eStatus = Intercore_MIDI_eGetStatusBuffer();
  }
  return eStatus;
}
