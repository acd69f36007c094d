/*
 * Takes a keybed word from the controller's key index to a sent message and a redrawn LED.
 * Keybed_eProcessEvent filters heartbeats and foreign indices and rebuilds the word with the key
 * number; eProcessKey does the rest and is shared with the release of all keys. Test words enter
 * through the task's queue instead.
 */
#include "keybed/keybed.h"

#include <stdbool.h>

#include "config/m4_model.h"
#include "keybed/event_word.h"
#if defined(M4_MODEL_K32)
#include "k32/k32_main_copro.h"
/* The main coprocessor's key indices 0-31. */
#define KEYBED_KEYS M4_LED_KEY_COUNT
#define KEYBED_TASK_PRIORITY K32_MAIN_COPRO_PRIORITY
#define KEYBED_TASK_SIGNAL_EVENT_WORD K32_MAIN_SIGNAL_EVENT_WORD
#else
#include "keybed/keybed_copro_fsm.h"
#define KEYBED_KEYS M4_KEY_COUNT
#define KEYBED_TASK_PRIORITY KEYBED_COPRO_PRIORITY
#define KEYBED_TASK_SIGNAL_EVENT_WORD KEYBED_SIGNAL_EVENT_WORD
#endif
#include "keybed/keybed_polyat.h"
#include "midi_embedded/midi_embedded_keys.h"
#include "midi_embedded/midi_embedded_messages.h"
#include "routing/routing_indicators.h"
#include "routing/routing_midi.h"
#include "scheduler/scheduler_core.h"

#define KEYBED_LED_FIRST 76u
#define KEYBED_LED_LAYER 2u
#define KEYBED_CONTROL_GROUP 0u
#define KEYBED_RELEASE_TIME 0xFFFFu

void Keybed_vInit(void) { Keybed_PolyAT_vInit(Keybed_psGetPolyATModes()); }

/* An event whose key byte is the key number. */
static int32_t eProcessKey(uint32_t uEvent) {
  Ump sUmp;
  /* The aftertouch stage is reached only when a message was made. If either step yields none,
     nothing is sent and the LED keeps its colour. */
  if (Keybed_iCreateMIDIMessage(uEvent, &sUmp) != 0 ||
      Keybed_PolyAT_eProcessUMP(Keybed_psGetPolyATModes(), &sUmp) == KEYBED_POLYAT_DROP) {
    return KEYBED_NO_MESSAGE;
  }
  bool bFailed = ROUTING_MIDI_eControlTx(&sUmp, KEYBED_CONTROL_GROUP) != 0;
  uint8_t uColour;
  if (Keybed_iUpdateLED(uEvent, &uColour) == 0) {
    uint32_t uLed = KEYBED_LED_FIRST + KeybedEvent_uKey(uEvent);
    /* The LED write stands before bFailed in the condition, so it still happens after a failed
       send. */
    bFailed = ROUTING_INDICATORS_eUpdateSingle(uLed, uColour, KEYBED_LED_LAYER) != 0 || bFailed;
  }
  return bFailed ? KEYBED_SEND_FAILED : KEYBED_PROCESSED;
}

int32_t Keybed_eProcessEvent(uint32_t uWord) {
  if (KeybedEvent_uType(uWord) == KEYBED_EVENT_HEARTBEAT) {
    return KEYBED_HEARTBEAT;
  }
  /* Indices below the window wrap above it. */
  uint32_t uKey = KeybedEvent_uKey(uWord) - M4_KEYBED_FIRST_INDEX;
  if (uKey >= KEYBED_KEYS) {
    return KEYBED_PROCESSED;
  }
  /* Index M4_KEYBED_FIRST_INDEX + 5 becomes key 5, whose LED is 76 + 5 = 81. */
  return eProcessKey(KeybedEvent_uMake(KeybedEvent_uType(uWord), (uint8_t)uKey, KeybedEvent_uValue(uWord)));
}

void Keybed_vReleaseKeys(void) {
  /* k is already a key number, so the loop goes straight to eProcessKey; Keybed_eProcessEvent
     would subtract the first index from it. */
  for (uint32_t k = 0; k < KEYBED_KEYS; k++) {
    (void)eProcessKey(KeybedEvent_uMake(KEYBED_EVENT_KEY_UP, (uint8_t)k, KEYBED_RELEASE_TIME));
  }
}

void Keybed_vCreateTestEvent(uint8_t uType, uint8_t uKey, uint16_t uValue) {
  (void)Sch_ePostEvent(KEYBED_TASK_PRIORITY, KEYBED_TASK_SIGNAL_EVENT_WORD, KeybedEvent_uMake(uType, uKey, uValue));
}
