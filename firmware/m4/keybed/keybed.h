/*
 * The keybed's event words in template mode: each key event becomes MIDI
 * through the key zones and the aftertouch processing, goes out on control
 * group 0 and redraws its key LED (LED 76 + key, layer 2).
 */
#ifndef KEYBED_H
#define KEYBED_H

#include <stdint.h>

#define KEYBED_PROCESSED 0
#define KEYBED_NO_MESSAGE 1
#define KEYBED_HEARTBEAT 2
#define KEYBED_SEND_FAILED 3

/* The aftertouch processing at its defaults. */
void Keybed_vInit(void);
/* A word as received (the controller's key index): a heartbeat gives 2; an
 * index outside the model's keys is ignored (0); else 0 processed, 1 no
 * message, 3 the send or the LED write failed. */
int32_t Keybed_eProcessEvent(uint32_t uWord);
/* Every sounding key gets its note off (the controller is reset and will
 * not send their key-up words). */
void Keybed_vReleaseKeys(void);
/* Posts a word to the keybed task (K32: the main coprocessor's) as if
 * received. */
void Keybed_vCreateTestEvent(uint8_t uType, uint8_t uKey, uint16_t uValue);

#endif
