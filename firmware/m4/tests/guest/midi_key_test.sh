#!/bin/sh
# In the guest: a key played on the simulated keybed reaches the computer as
# a Note On at the ALSA raw MIDI port snd-usb-audio made for the keyboard,
# and its release as a Note Off.
#
#   midi_key_test.sh <vq-m4-raw-gadget-K61>
. "$(dirname "$0")/guest_checks.sh"

mkfifo "$work/keys"
start_firmware "$1" "$work/keys"
exec 3>"$work/keys"
find_device 3a55 >/dev/null || fatal "the kernel enumerated no device of vendor 3a55"
waitfor 60 test -c /dev/snd/midiC0D0 || fatal "no ALSA raw MIDI port"

play_until_heard 60 "$work/midi.txt"
check "a Note On arrives" grep -Eq "$note_on" "$work/midi.txt"
check "then its Note Off" grep -Eq "$note_off" "$work/midi.txt"
[ "$failures" -eq 0 ] || cat "$work/midi.txt"
finish
