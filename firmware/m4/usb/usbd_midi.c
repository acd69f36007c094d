#include "usb/usbd_midi.h"

#include <string.h>

#include "midi/midi1_to_ump.h"
#include "midi/ump_to_midi1.h"
#include "port/port.h"
#include "routing/routing_midi.h"
#include "system/error_handler.h"
#include "system/trace_log.h"
#include "usb/usbd_core.h"
#include "usb/usbd_midi_burst.h"

#define USBD_MIDI_CABLES 3u
#define USBD_MIDI_GROUPS_OUT 5u

/* Reception states. */
#define USBD_MIDI_RX_CLOSED 0u
#define USBD_MIDI_RX_ARMED 1u
#define USBD_MIDI_RX_WAITING 2u

static uint8_t uOpMode;
static struct {
  uint8_t uTxState;
  uint8_t uAltSetting;
  uint8_t uRxState;
  uint32_t uTxLength; /* of the IN transfer under way */
} hMIDI;
static uint8_t auBufferRx[USBD_MIDI_BULK_SIZE];
static Midi1ToUmp asCableToUmp[USBD_MIDI_CABLES];
static UmpToMidi1 asGroupToCable[USBD_MIDI_GROUPS_OUT];
static SchEvent asQueueUSBDMidi[USBD_MIDI_QUEUE_LENGTH];

static const uint8_t cauCableGroup[USBD_MIDI_CABLES] = {UMP_GROUP_MAIN, UMP_GROUP_DAW, UMP_GROUP_DIN_OUT};
static const uint8_t cauGroupCable[USBD_MIDI_GROUPS_OUT] = {0, 1, 2, 0, 0};

void USBD_MIDI_vResetState(void) {
  uOpMode = USBD_MIDI_OP_MODE_MIDI1;
  memset(&hMIDI, 0, sizeof hMIDI);
  USBD_MIDI_Burst_vFlush();
}

void USBD_MIDI_vSetOpMode(uint8_t uMode) {
  if (uMode <= USBD_MIDI_OP_MODE_MIDI2) {
    uOpMode = uMode;
  }
}

uint8_t USBD_MIDI_uGetOpMode(void) { return uOpMode; }

uint8_t USBD_MIDI_GetAltSetting(void) { return hMIDI.uAltSetting; }

uint8_t USBD_MIDI_GetTxState(void) { return hMIDI.uTxState; }

void USBD_MIDI_vSetAltSetting(uint8_t uAltSetting) { hMIDI.uAltSetting = uAltSetting; }

/* ---- to the host ---------------------------------------------------------- */

static int32_t eAppendPacket(const uint8_t *puPacket) { return USBD_MIDI_Burst_eAppend(puPacket, 4u); }

/* Takes the next chunk when the transmitter is idle, marking it busy in the
 * same step, so no two callers take one and no taken chunk stays unsent. */
static int32_t eStartNextChunk(void) {
  const uint8_t *puChunk = NULL;
  uint32_t uMask = Port_uIrqSaveDisable();
  if (hMIDI.uTxState != USBD_MIDI_TX_IDLE) {
    Port_vIrqRestore(uMask);
    return 0;
  }
  uint32_t uLength = USBD_MIDI_Burst_uTakeChunk(&puChunk);
  if (uLength != 0u) {
    hMIDI.uTxState = USBD_MIDI_TX_BUSY;
    hMIDI.uTxLength = uLength;
  }
  Port_vIrqRestore(uMask);
  if (uLength == 0u) {
    return 0;
  }
  return USBD_eTransmit(USBD_MIDI_IN_ENDPOINT, puChunk, uLength) == USBD_OK ? 0 : USBD_MIDI_RESULT_REFUSED;
}

void MIDI_TransmitCplt_HS(void) {
  if (hMIDI.uTxState != USBD_MIDI_TX_BUSY) {
    return;
  }
  if (hMIDI.uTxLength != 0u && hMIDI.uTxLength % USBD_MIDI_BULK_SIZE == 0u) {
    /* The host learns that a transfer of whole packets ended. */
    hMIDI.uTxLength = 0;
    (void)USBD_eTransmit(USBD_MIDI_IN_ENDPOINT, NULL, 0);
    return;
  }
  hMIDI.uTxState = USBD_MIDI_TX_IDLE;
  (void)eStartNextChunk();
}

int32_t USBD_MIDI_In_Event_Callback(const Ump *psUmp) {
  int32_t eResult;
  if (hMIDI.uTxState == USBD_MIDI_TX_CLOSED) {
    return USBD_MIDI_RESULT_REFUSED;
  }
  if (hMIDI.uAltSetting == 0u) {
    uint32_t uGroup = UMP_uGetGroup(psUmp->auWords[0]);
    eResult = uGroup < USBD_MIDI_GROUPS_OUT ? UMP_TO_MIDI1_eConvertUMP(&asGroupToCable[uGroup], psUmp)
                                            : USBD_MIDI_RESULT_REFUSED;
  } else if (hMIDI.uAltSetting == 1u) {
    eResult = USBD_MIDI_Burst_eAppend(psUmp->auWords, UMP_uGetWordCount(psUmp->auWords[0]) * 4u);
  } else {
    eResult = USBD_MIDI_RESULT_REFUSED;
  }
  int32_t eStart = eStartNextChunk();
  return eStart != 0 ? eStart : eResult;
}

void MIDI_Flush_HS(void) { USBD_MIDI_Burst_vDiscardQueued(); }

/* ---- from the host -------------------------------------------------------- */

static void vArmReception(void) {
  hMIDI.uRxState = USBD_MIDI_RX_ARMED;
  if (USBD_ePrepareReceive(USBD_MIDI_OUT_ENDPOINT, auBufferRx, sizeof auBufferRx) != USBD_OK) {
    TraceLog_vError("USB MIDI: Receive start failed.\n");
  }
}

static void vService(void) {
  if (hMIDI.uRxState == USBD_MIDI_RX_WAITING && ROUTING_MIDI_eGetStatusBuffersRx() == 0) {
    vArmReception();
  }
}

void MIDI_Init_HS(void) {
  USBD_MIDI_Burst_vFlush();
  for (uint32_t i = 0; i < USBD_MIDI_CABLES; i++) {
    (void)MIDI1_TO_UMP_eInit(&asCableToUmp[i], cauCableGroup[i]);
    (void)MIDI1_TO_UMP_eRegisterCallback(&asCableToUmp[i], ROUTING_MIDI_eUSBRx);
  }
  for (uint32_t i = 0; i < USBD_MIDI_GROUPS_OUT; i++) {
    (void)UMP_TO_MIDI1_eInit(&asGroupToCable[i], cauGroupCable[i]);
    (void)UMP_TO_MIDI1_eRegisterCallback(&asGroupToCable[i], UMP_TO_MIDI1_CALLBACK_PACKET,
                                         (UmpToMidi1Callback){.pfPacket = eAppendPacket});
  }
  hMIDI.uAltSetting = 0;
  hMIDI.uTxState = USBD_MIDI_TX_IDLE;
  vArmReception();
  SchResult eResult = Sch_eRegisterCallbackIdle(vService);
  if (eResult != SCH_OK) {
    TraceLog_vError("USB MIDI callback register failed with code %ld.\n", (long)eResult);
  }
}

void MIDI_DeInit_HS(void) {
  SchResult eResult = Sch_eDeRegisterCallbackIdle(vService);
  if (eResult != SCH_OK) {
    TraceLog_vError("USB MIDI callback deregister failed with code %ld.\n", (long)eResult);
  }
  hMIDI.uRxState = USBD_MIDI_RX_CLOSED;
  hMIDI.uTxState = USBD_MIDI_TX_CLOSED;
}

uint8_t MIDI_Receive_HS(uint32_t uLength) {
  return Sch_ePostEvent(USBD_MIDI_PRIORITY, USBD_MIDI_SIGNAL_RECEIVED, uLength) == SCH_OK ? USBD_OK : USBD_FAIL;
}

static void vConvertEventPackets(uint32_t uLength) {
  for (uint32_t uAt = 0; uAt + 4u <= uLength; uAt += 4u) {
    uint32_t uCable = auBufferRx[uAt] >> 4;
    if (uCable < USBD_MIDI_CABLES) {
      (void)MIDI1_TO_UMP_eConvertMessageUSB(&asCableToUmp[uCable], &auBufferRx[uAt]);
    }
  }
}

/* Each UMP's length comes from its message type; a UMP cut short ends the
 * transfer. */
static void vWalkUmps(uint32_t uLength) {
  for (uint32_t uAt = 0; uAt < uLength;) {
    uint32_t uRemaining = uLength - uAt;
    Ump sUmp = {{0}};
    memcpy(sUmp.auWords, &auBufferRx[uAt], uRemaining < 4u ? uRemaining : 4u);
    uint32_t uSize = UMP_uGetWordCount(sUmp.auWords[0]) * 4u;
    if (uRemaining < uSize) {
      TraceLog_vError("USB MIDI: Expected UMP length: %d, received %ld.\n", (int)uSize, (long)uRemaining);
      return;
    }
    memcpy(sUmp.auWords, &auBufferRx[uAt], uSize);
    (void)ROUTING_MIDI_eUSBRx(&sUmp);
    uAt += uSize;
  }
}

void USBD_MIDI_vTask(SchEvent *psEvent) {
  if (psEvent->uSignal != USBD_MIDI_SIGNAL_RECEIVED || hMIDI.uRxState == USBD_MIDI_RX_CLOSED) {
    return;
  }
  uint32_t uLength = psEvent->uValue < sizeof auBufferRx ? psEvent->uValue : sizeof auBufferRx;
  if (hMIDI.uAltSetting == 0u) {
    vConvertEventPackets(uLength);
  } else {
    vWalkUmps(uLength);
  }
  if (ROUTING_MIDI_eGetStatusBuffersRx() != 0) {
    hMIDI.uRxState = USBD_MIDI_RX_WAITING;
  } else {
    vArmReception();
  }
}

void USBD_MIDI_vCreateTask(void) {
  if (Sch_eCreateTask(USBD_MIDI_vTask, USBD_MIDI_PRIORITY, asQueueUSBDMidi, USBD_MIDI_QUEUE_LENGTH, SCH_SIGNAL_INIT, 0) !=
      SCH_OK) {
    Error_Handler();
  }
}
