/*
 * Turns keybed events into MIDI messages and key LED colours through the key zones of the current
 * template. A key down looks up its zone and records in asKeys what it sent; key up and pressure
 * then work from that record and not from the zone. The root key is shared by the note mapping and
 * the LEDs, and the octave section changes it. MIDI_Keys_vInit must run before the first event,
 * because a zeroed asKeys would read as every key holding note 0.
 */
#include "midi_embedded/midi_embedded_keys.h"

#include <stdbool.h>

#include "buttons/buttons_report.h"
#include "keybed/event_word.h"
#include "keybed/keybed_polyat_curves.h"
#include "keybed/keybed_velocity.h"
#include "midi_embedded/midi_embedded_template.h"
#include "routing/routing_indicators.h"

#define MIDI_NOTE_NONE 255u
#define MIDI_NOTE_MAX 127
#define MIDI_VELOCITY_MAX 127u
#define MIDI_STATUS_NOTE_OFF 0x80u
#define MIDI_STATUS_NOTE_ON 0x90u
#define MIDI_STATUS_POLY_PRESSURE 0xA0u
#define MIDI_OCTAVE 12u

#define MIDI_KEYS_LED_LAYER 2u
#define MIDI_KEYS_FIRST_LED 76u
#define OCTAVE_LED_UP 48u
#define OCTAVE_LED_DOWN 47u
#define OCTAVE_LED_OFF 0x44u /* white, level 0 */
#define OCTAVE_LED_ON 0x46u  /* white, level 2 */

/* Key LED modes of a zone. */
#define MIDI_ZONE_LED_OFF 0u
#define MIDI_ZONE_LED_COLOUR_A 1u
#define MIDI_ZONE_LED_COLOUR_B 2u
#define MIDI_ZONE_LED_LATCH 4u

/* Where a sounding key's note went. */
typedef struct {
  uint8_t uNote; /* MIDI_NOTE_NONE while the key is up */
  uint8_t uChannel;
  /* The curve used at key down, so that the release is scaled by the same curve even if the zone
     has changed meanwhile. */
  uint8_t uCurve;
  uint8_t uPressure; /* the last pressure sent */
} MidiKeyState;

static volatile uint8_t uRootKey = MIDI_ROOT_KEY_DEFAULT;
static MidiKeyState asKeys[MIDI_KEYS];

void MIDI_Keys_vInit(void) {
  uRootKey = MIDI_ROOT_KEY_DEFAULT;
  for (uint32_t k = 0; k < MIDI_KEYS; k++) {
    asKeys[k] = (MidiKeyState){MIDI_NOTE_NONE, 0, 0, 0};
  }
}

int32_t OctaveSection_iGetRootKey(void) { return uRootKey; }

/* The zone of the note a key plays now, or NULL when the key plays no note
 * (the zone is off or the note leaves 0-127); *piSent is the note sent. */
static const MidiKeyzone *psZoneOfKey(uint32_t uKey, int32_t *piSent, bool *pbLatched) {
  uint32_t uNote = uKey + uRootKey;
  /* Checked before the note indexes arrNoteInfo: root 45 and key 83 give 128, which plays nothing. */
  if (uNote > (uint32_t)MIDI_NOTE_MAX) {
    return 0;
  }
  const MidiTemplate *psTemplate = MIDI_Template_psGet();
  const MidiNoteInfo *psInfo = &psTemplate->arrNoteInfo[uNote];
  const MidiKeyzone *psZone = &psTemplate->arrKeyzones[psInfo->uZone];
  /* The zone is chosen by the note before transposition. The sum is signed so that a note pushed
     below 0 is caught: note 5 transposed by -12 gives -7 and is not played. */
  int32_t iSent = (int32_t)uNote + psZone->iTranspose;
  if ((psZone->uSettings & MIDI_ZONE_OFF) != 0u || iSent > MIDI_NOTE_MAX || iSent < 0) {
    return 0;
  }
  *piSent = iSent;
  *pbLatched = psInfo->uLatch != 0u;
  return psZone;
}

/* The zone's curve for a contact time; 128 and above are sent as 127. */
static uint32_t calculate_midi_velocity(uint32_t uTime, uint32_t uKey, uint32_t uType, uint32_t uCurve) {
  /* The contact time is corrected for this key and direction first, and only then put through the
     curve. */
  uint32_t uVelocity = Keybed_uCalculateVelocity(Keybed_uGetTimeCorrected(uTime, uKey, uType), uCurve);
  return uVelocity > MIDI_VELOCITY_MAX ? MIDI_VELOCITY_MAX : uVelocity;
}

static MidiMessage uMessage(uint32_t uStatus, uint32_t uData1, uint32_t uData2) {
  return (uStatus << 16) | (uData1 << 8) | uData2;
}

static MidiMessage uKeyDown(uint32_t uKey, uint32_t uTime) {
  int32_t iSent;
  bool bLatched;
  const MidiKeyzone *psZone = psZoneOfKey(uKey, &iSent, &bLatched);
  if (psZone == 0) {
    return 0;
  }
  uint32_t uChannel = psZone->uChannel & 0x0Fu;
  uint32_t uCurve = MIDI_ZONE_CURVE(psZone->uSettings);
  uint32_t uVelocity = calculate_midi_velocity(uTime, uKey, KEYBED_EVENT_KEY_DOWN, uCurve);
  /* A note on with velocity 0 means note off in MIDI, so it is sent as one. The key is not
     recorded as sounding, so for a key that was at rest the key up and pressure that follow send
     nothing. */
  if (uVelocity == 0u) {
    return uMessage(MIDI_STATUS_NOTE_OFF | uChannel, (uint32_t)iSent, 0);
  }
  /* The last pressure starts at 0, so a first pressure of 0 counts as unchanged and is not sent. */
  asKeys[uKey] = (MidiKeyState){(uint8_t)iSent, (uint8_t)uChannel, (uint8_t)uCurve, 0};
  return uMessage(MIDI_STATUS_NOTE_ON | uChannel, (uint32_t)iSent, uVelocity);
}

static MidiMessage uKeyUp(uint32_t uKey, uint32_t uTime) {
  MidiKeyState *psKey = &asKeys[uKey];
  /* Nothing is sounding on this key, because its key down played no note or it was already
     released, so there is no note to end. */
  if (psKey->uNote == MIDI_NOTE_NONE) {
    return 0;
  }
  uint32_t uVelocity = calculate_midi_velocity(uTime, uKey, KEYBED_EVENT_KEY_UP, psKey->uCurve);
  MidiMessage uSent = uMessage(MIDI_STATUS_NOTE_OFF | psKey->uChannel, psKey->uNote, uVelocity);
  /* Cleared only after the message is built, since the message needs the note. From here on
     pressure readings of this key are dropped. */
  psKey->uNote = MIDI_NOTE_NONE;
  return uSent;
}

static MidiMessage uPressure(uint32_t uKey, uint32_t uReading) {
  /* The tests below run in order: uValue is compared only once the conversion has returned 0, and
     an unchanged pressure is not sent again. */
  MidiKeyState *psKey = &asKeys[uKey];
  uint8_t uValue;
  if (psKey->uNote == MIDI_NOTE_NONE || Keybed_PolyAT_uGetPressure(uReading, uKey, &uValue) != 0u ||
      uValue == psKey->uPressure) {
    return 0;
  }
  psKey->uPressure = uValue;
  return uMessage(MIDI_STATUS_POLY_PRESSURE | psKey->uChannel, psKey->uNote, uValue);
}

MidiMessage MIDI_Keys_uMapEvent(uint32_t uEvent) {
  uint32_t uKey = KeybedEvent_uKey(uEvent);
  /* Guards every asKeys access in the three handlers below, which do not check the key themselves. */
  if (uKey >= MIDI_KEYS) {
    return 0;
  }
  switch (KeybedEvent_uType(uEvent)) {
    case KEYBED_EVENT_KEY_DOWN:
      return uKeyDown(uKey, KeybedEvent_uValue(uEvent));
    case KEYBED_EVENT_KEY_UP:
      return uKeyUp(uKey, KeybedEvent_uValue(uEvent));
    case KEYBED_EVENT_KEY_PRESSURE:
      return uPressure(uKey, KeybedEvent_uValue(uEvent));
    default:
      return 0;
  }
}

int32_t Keybed_iUpdateLED(uint32_t uEvent, uint8_t *puColour) {
  uint32_t uType = KeybedEvent_uType(uEvent);
  uint32_t uKey = KeybedEvent_uKey(uEvent);
  if ((uType != KEYBED_EVENT_KEY_DOWN && uType != KEYBED_EVENT_KEY_UP) || uKey >= MIDI_KEYS) {
    return 1;
  }
  int32_t iSent;
  bool bLatched;
  const MidiKeyzone *psZone = psZoneOfKey(uKey, &iSent, &bLatched);
  /* A key that plays no note is dark, and still reported as a success so that the caller draws it
     and clears an older colour. */
  if (psZone == 0) {
    *puColour = 0;
    return 0;
  }
  switch (MIDI_ZONE_LED(psZone->uSettings)) {
    case MIDI_ZONE_LED_OFF:
      *puColour = 0;
      break;
    case MIDI_ZONE_LED_COLOUR_A:
      *puColour = psZone->uColourA;
      break;
    case MIDI_ZONE_LED_COLOUR_B:
      *puColour = psZone->uColourB;
      break;
    /* The colour follows the note's latch flag in the template, not whether the key is down. */
    case MIDI_ZONE_LED_LATCH:
      *puColour = bLatched ? psZone->uColourB : psZone->uColourA;
      break;
    default: /* B while the key is down */
      *puColour = uType == KEYBED_EVENT_KEY_DOWN ? psZone->uColourB : psZone->uColourA;
      break;
  }
  return 0;
}

void Keybed_vInitLEDs(void) {
  for (uint32_t k = 0; k < MIDI_KEYS; k++) {
    uint8_t uColour;
    /* A made-up key up asks for the released colour, so a key held during a redraw also shows it
       until its next event. */
    if (Keybed_iUpdateLED(KeybedEvent_uMake(KEYBED_EVENT_KEY_UP, (uint8_t)k, 0), &uColour) == 0) {
      (void)ROUTING_INDICATORS_eUpdateSingle(MIDI_KEYS_FIRST_LED + k, uColour, MIDI_KEYS_LED_LAYER);
    }
  }
}

void OctaveSection_vNotifyChange(uint32_t uAction) {
  uint32_t uStep = Buttons_eGetShiftState() != 0 ? 1u : MIDI_OCTAVE;
  uint16_t uRoot;
  switch (uAction) {
    case OCTAVE_SECTION_RESET:
      uRoot = MIDI_ROOT_KEY_DEFAULT;
      break;
    case OCTAVE_SECTION_UP:
      uRoot = (uint16_t)(uRootKey + uStep);
      break;
    case OCTAVE_SECTION_DOWN:
      /* Kept in 16 bits so that an underflow stays visible: root 5 less 12 becomes 65529, which
         the range check below refuses. */
      uRoot = (uint16_t)(uRootKey - uStep); /* below 0 wraps above the highest */
      break;
    default:
      return;
  }
  /* A step that would leave the range is dropped whole, not shortened: with a highest root of 101,
     96 plus 12 is 108 and the root stays at 96. */
  if (uRoot > MIDI_ROOT_KEY_HIGHEST || uRoot == uRootKey) {
    return;
  }
  /* Stored before the redraw, which reads it to find each key's zone. asKeys is left alone, so
     keys held across the change still release the notes they started. The two octave LEDs are not
     drawn here. */
  uRootKey = (uint8_t)uRoot;
  Keybed_vInitLEDs();
}

/* At the default root key both LEDs are at their off level; a shift of a single semitone is enough
   to light one. */
void OctaveSection_vUpdateLEDs(uint8_t *puUp, uint8_t *puDown) {
  *puUp = uRootKey > MIDI_ROOT_KEY_DEFAULT ? OCTAVE_LED_ON : OCTAVE_LED_OFF;
  *puDown = uRootKey < MIDI_ROOT_KEY_DEFAULT ? OCTAVE_LED_ON : OCTAVE_LED_OFF;
}

void OctaveSection_vInitLEDs(void) {
  uint8_t uUp;
  uint8_t uDown;
  OctaveSection_vUpdateLEDs(&uUp, &uDown);
  (void)ROUTING_INDICATORS_eUpdateSingle(OCTAVE_LED_UP, uUp, MIDI_KEYS_LED_LAYER);
  (void)ROUTING_INDICATORS_eUpdateSingle(OCTAVE_LED_DOWN, uDown, MIDI_KEYS_LED_LAYER);
}
