#!/bin/sh
# In the guest: the kernel takes the K61 firmware's device out of its
# configuration and back (SET_CONFIGURATION 0, then 1). The firmware closes
# its endpoints with their transfers under way and opens them again; the
# drivers bind again and a key played then reaches the ALSA port.
#
#   reconfigure_test.sh <vq-m4-raw-gadget-K61>
. "$(dirname "$0")/guest_checks.sh"

mkfifo "$work/lines"
start_firmware "$1" "$work/lines"
exec 3>"$work/lines"
device=$(find_device 3a55) || fatal "the kernel enumerated no device of vendor 3a55"
waitfor 60 test -c /dev/snd/midiC0D0 || fatal "no ALSA raw MIDI port"

echo 0 >"$device/bConfigurationValue"
check "the device is unconfigured" waitfor 60 sh -c "[ -z \"\$(cat '$device/bConfigurationValue')\" ]"
echo 1 >"$device/bConfigurationValue"
check "the device is configured again" waitfor 60 sh -c "[ \"\$(cat '$device/bConfigurationValue')\" = 1 ]"
check "snd-usb-audio binds again" waitfor 60 test -c /dev/snd/midiC0D0
check "usbhid binds again" waitfor 60 test -c /dev/hidraw0

play_until_heard 60 "$work/midi.txt"
check "a key's Note On arrives after the new configuration" grep -Eq "$note_on" "$work/midi.txt"
check "the firmware's endpoints restarted" sh -c "! grep -q 'start failed' '$work/firmware.log'"
[ "$failures" -eq 0 ] || cat "$work/midi.txt"
finish
