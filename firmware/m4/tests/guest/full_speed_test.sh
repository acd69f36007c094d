#!/bin/sh
# In the guest: the K61 firmware's device connected at full speed only. The
# kernel enumerates it at 12 Mbit/s and is given the one empty interface of
# the full-speed configuration, so no function is there to bind.
#
#   full_speed_test.sh <vq-m4-raw-gadget-K61>
. "$(dirname "$0")/guest_checks.sh"

firmware_options=--full-speed
start_firmware "$1"
device=$(find_device 3a55 enumerated) || fatal "the kernel enumerated no device of vendor 3a55"
check "full speed" test "$(cat "$device/speed")" = 12
lsusb -v -d 3a55: >"$work/lsusb.txt" 2>"$work/lsusb.err"
check "lsusb -v succeeds" test $? = 0
check "lsusb -v reports no error" test ! -s "$work/lsusb.err"
for line in "wTotalLength       0x0012" "bNumInterfaces          1" "bNumEndpoints           0" \
  "bInterfaceClass         0"; do
  check "lsusb -v prints '$line'" grep -qF "$line" "$work/lsusb.txt"
done
sleep 1
check "no ALSA raw MIDI port" test ! -e /dev/snd/midiC0D0
check "no hidraw node" test ! -e /dev/hidraw0
check "no console tty" test ! -e /dev/ttyACM0
[ "$failures" -eq 0 ] || cat "$work/lsusb.txt" "$work/lsusb.err"
finish
