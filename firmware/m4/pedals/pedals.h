/* The pedal part of the encoder and pedal coprocessor's snapshots (report
 * 0x02 bytes 18-25 the analog values of inputs 0-3, byte 26 the detection
 * bits, byte 27 the footswitch bits; on the K32 the main coprocessor's,
 * bytes 17-20 inputs 0-1, 21 the status bits, 22 the footswitch bits): MIDI
 * by the template module for every change of a value or footswitch, and the
 * pedals' report group. */
#ifndef PEDALS_H
#define PEDALS_H

#include <stdint.h>

/* Analog inputs 0-3 in order, then footswitch bits from the lowest. */
void Pedals_vProcessMIDI(const uint8_t *puReference, const uint8_t *puSnapshot);
/* A pedal plugged in or out is the keyboard's state, like the fixed
 * velocity: groups |= the bit of group 7, whatever the pedals' own
 * destination, so that the owner of the keyboard's state learns of it
 * while the pedals play MIDI only. */
void Pedals_vProcessDetection(const uint8_t *puReference, const uint8_t *puSnapshot, uint32_t *puGroups);
/* Groups |= the pedals' bit when any of the pedal bytes changed. */
void Pedals_vProcessHID(const uint8_t *puReference, const uint8_t *puSnapshot, uint32_t *puGroups);

#endif
