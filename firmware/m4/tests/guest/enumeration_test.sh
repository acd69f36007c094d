#!/bin/sh
# In the guest: the K61 firmware's device on dummy_hcd, enumerated by the
# kernel. It comes up at high speed with its composite configuration,
# lsusb -v prints it whole, and the kernel's own drivers bind where a
# computer's would.
#
#   enumeration_test.sh <vq-m4-raw-gadget-K61>
. "$(dirname "$0")/guest_checks.sh"

start_firmware "$1"
device=$(find_device 3a55) || fatal "the kernel enumerated no device of vendor 3a55"
check "high speed" test "$(cat "$device/speed")" = 480
check "one configuration, configured" test "$(cat "$device/bConfigurationValue")" = 1
check "seven interfaces" test "$(tr -d ' ' <"$device/bNumInterfaces")" = 7

lsusb -v -d 3a55: >"$work/lsusb.txt" 2>"$work/lsusb.err"
check "lsusb -v succeeds" test $? = 0
check "lsusb -v reports no error" test ! -s "$work/lsusb.err"
for line in "iProduct                2 TAMSOR K61 MK3" "bNumInterfaces          7" \
  "MIDIStreaming Endpoint Descriptor:" "HID Device Descriptor:" "Device Firmware Upgrade Interface Descriptor:" \
  "CDC ACM:" "iInterface              9 TAMSOR K61 MK3 ODR" "Device Qualifier (for other device speed):" \
  "Device Status:     0x0000"; do
  check "lsusb -v prints '$line'" grep -qF "$line" "$work/lsusb.txt"
done

# MIDI streaming by snd-usb-audio, HID by usbhid, the console by cdc_acm.
for binding in 0:snd-usb-audio 1:snd-usb-audio 2:usbhid 5:cdc_acm 6:cdc_acm; do
  interface=${binding%%:*}
  driver=${binding#*:}
  waitfor 60 test -e "$device/${device##*/}:1.$interface/driver"
  check "interface $interface bound by $driver" \
    test "$(basename "$(readlink "$device/${device##*/}:1.$interface/driver")")" = "$driver"
done
check "an ALSA raw MIDI port" waitfor 60 test -c /dev/snd/midiC0D0
check "a hidraw node" test -c /dev/hidraw0
check "a console tty" test -c /dev/ttyACM0
finish
