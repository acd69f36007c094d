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
waitfor 10 test -c /dev/snd/midiC0D0 || fatal "no ALSA raw MIDI port"

amidi -p hw:0,0,0 -d -t 3 >"$work/midi.txt" 2>&1 &
reader=$!
sleep 0.5
echo "key-down 60" >&3
sleep 0.3
echo "key-up 60" >&3
wait "$reader"
# amidi -d writes each message's bytes in hex on a line of their own.
check "a Note On arrives" grep -Eq '^9[0-9A-F][0-7][0-9A-F]([0-7][1-9A-F]|[1-7][0-9A-F])$' "$work/midi.txt"
check "then its Note Off" grep -Eq '^8[0-9A-F][0-7][0-9A-F][0-7][0-9A-F]$|^9[0-9A-F][0-7][0-9A-F]00$' "$work/midi.txt"
[ "$failures" -eq 0 ] || cat "$work/midi.txt"
finish
