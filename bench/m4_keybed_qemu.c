/*
 * The template mode's key path on QEMU's Cortex-M4 image: instructions of
 * one aftertouch value (exponent 2.5, the longest power loop) and of one key
 * press and release through the zone mapper and its velocity curve, and
 * what 88 keys sending pressure at the keybed controller's default scan
 * period (20 ms a key) take of the M4 at 208.88 MHz; and of one key-down
 * word's processing up to the routing hub (message maker, aftertouch
 * processing, key LED colour and frame buffer) with its USB MIDI append,
 * with the share of one 10 ms tick that 88 keys pressed at once take. Run by hand with a
 * virtual clock of one instruction a nanosecond, e.g.
 *   qemu-system-arm -M mps2-an386 -nodefaults -nic none -display none -monitor none -serial null \
 *     -semihosting-config enable=on,target=native -icount shift=0 -kernel vq_m4_keybed_qemu
 */
#include <stdint.h>

#include "keybed/event_word.h"
#include "keybed/keybed_polyat.h"
#include "keybed/keybed_polyat_compensation.h"
#include "keybed/keybed_polyat_curves.h"
#include "keybed/keybed_polyat_settings.h"
#include "midi_embedded/midi_embedded_keys.h"
#include "midi_embedded/midi_embedded_messages.h"
#include "midi/ump.h"
#include "midi_embedded/midi_embedded_template.h"
#include "port/port.h"
#include "port/qemu/semihosting.h"
#include "routing/routing_indicators.h"
#include "system/core_state.h"
#include "system/trace_format.h"
#include "usb/usbd_midi_burst.h"

#define ROUNDS 4000u
#define KEYS 61u
#define INSTRUCTIONS_PER_MS 1000000u /* -icount shift=0 */
#define PRESSURE_EVENTS_PER_S (88u * 50u)
#define M4_HZ 208880000u
#define TICK_MS 10u
#define KEYS_AT_ONCE 88u
#define KEY_LED_FIRST 76u
#define KEY_LED_LAYER 2u

static volatile uint32_t uMade;

static uint32_t uInstructionsPer(uint32_t uStartMs, uint32_t uItems) {
  return (uint32_t)((uint64_t)(Port_uGetTickMs() - uStartMs) * INSTRUCTIONS_PER_MS / uItems);
}

int main(void) {
  (void)Port_iHalInit();
  Port_vIrqEnable();
  Core_vResetState();
  MIDI_Template_vInit();
  MIDI_Keys_vInit();
  uint8_t auItem[KEYBED_POLYAT_ITEM_LENGTH];
  (void)Keybed_PolyAT_iGetCompensationDefault(auItem, KEYBED_POLYAT_ITEM_LENGTH);
  (void)Keybed_PolyAT_iSetCompensation(auItem, KEYBED_POLYAT_ITEM_LENGTH);
  (void)Keybed_PolyAT_eSetBehaviour(0, 128);
  (void)Keybed_PolyAT_eSetBehaviour(1, 128);

  uint32_t uReading = 0;
  uint32_t uStart = Port_uGetTickMs();
  for (uint32_t i = 0; i < ROUNDS; i++) {
    for (uint32_t uKey = 0; uKey < KEYS; uKey++) {
      uint8_t uValue = 0;
      uMade += Keybed_PolyAT_uGetPressure(uReading, uKey, &uValue) + uValue;
      uReading = (uReading + 977u) % 59578u;
    }
  }
  uint32_t uPressure = uInstructionsPer(uStart, ROUNDS * KEYS);

  uint16_t uTime = 90;
  uStart = Port_uGetTickMs();
  for (uint32_t i = 0; i < ROUNDS; i++) {
    for (uint32_t uKey = 0; uKey < KEYS; uKey++) {
      uMade += MIDI_Keys_uMapEvent(KeybedEvent_uMake(KEYBED_EVENT_KEY_DOWN, (uint8_t)uKey, uTime));
      uMade += MIDI_Keys_uMapEvent(KeybedEvent_uMake(KEYBED_EVENT_KEY_UP, (uint8_t)uKey, uTime));
      uTime = (uint16_t)(uTime % 12000u + 37u);
    }
  }
  uint32_t uKeyPress = uInstructionsPer(uStart, ROUNDS * KEYS);

  /* A key-down word as the keybed task processes it, up to the routing hub,
   * and its UMP's append to the USB MIDI burst buffer (a MIDI 2.0 host's
   * alternate setting); each round forgets the sounding keys again and
   * empties the burst buffer (counted too, a few instructions a key). */
  uStart = Port_uGetTickMs();
  for (uint32_t i = 0; i < ROUNDS; i++) {
    for (uint32_t uKey = 0; uKey < KEYS; uKey++) {
      uint32_t uEvent = KeybedEvent_uMake(KEYBED_EVENT_KEY_DOWN, (uint8_t)uKey, uTime);
      Ump sUmp;
      uint8_t uColour = 0;
      if (Keybed_iCreateMIDIMessage(uEvent, &sUmp) == 0 &&
          Keybed_PolyAT_eProcessUMP(Keybed_psGetPolyATModes(), &sUmp) != KEYBED_POLYAT_DROP &&
          Keybed_iUpdateLED(uEvent, &uColour) == 0) {
        uMade += (uint32_t)ROUTING_INDICATORS_eUpdateSingle(KEY_LED_FIRST + uKey, uColour, KEY_LED_LAYER);
        uMade += (uint32_t)USBD_MIDI_Burst_eAppend(sUmp.auWords, UMP_uGetWordCount(sUmp.auWords[0]) * 4u);
      }
      uTime = (uint16_t)(uTime % 12000u + 37u);
    }
    MIDI_Keys_vInit();
    USBD_MIDI_Burst_vFlush();
  }
  uint32_t uKeyDown = uInstructionsPer(uStart, ROUNDS * KEYS);

  char acLine[160];
  (void)TraceFormat_uPrint(acLine, sizeof acLine,
                           "pressure: %lu instructions an event; key down and up: %lu; 88 keys of pressure: %lu per "
                           "million of the M4\n",
                           (unsigned long)uPressure, (unsigned long)uKeyPress,
                           (unsigned long)((uint64_t)uPressure * PRESSURE_EVENTS_PER_S * 1000000u / M4_HZ));
  Semihosting_vWrite(acLine);
  (void)TraceFormat_uPrint(acLine, sizeof acLine,
                           "key-down word up to the routing hub with its USB append: %lu instructions; 88 at once: %lu per "
                           "million of a 10 ms tick\n",
                           (unsigned long)uKeyDown,
                           (unsigned long)((uint64_t)uKeyDown * KEYS_AT_ONCE * 1000000u * (1000u / TICK_MS) / M4_HZ));
  Semihosting_vWrite(acLine);
  Semihosting_vExit(true);
}
