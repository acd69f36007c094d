#!/bin/sh
# In the guest: an LED output report written to the hidraw node usbhid made
# for the keyboard travels over the interrupt OUT endpoint, fills the
# firmware's LED layer of the computer and, with the LEDs showing that
# layer, lights every LED it sets on the LED driver chips' models.
#
#   hid_leds_test.sh <vq-m4-raw-gadget-K61>
. "$(dirname "$0")/guest_checks.sh"

mkfifo "$work/lines"
start_firmware "$1" "$work/lines"
exec 3>"$work/lines"
find_device 3a55 >/dev/null || fatal "the kernel enumerated no device of vendor 3a55"
waitfor 60 test -c /dev/hidraw0 || fatal "no hidraw node"

# The latest line of the driver chips' LEDs, once asked for.
shown_leds() {
  before=$(grep -c '^shown-leds:' "$work/firmware.log")
  echo shown-leds >&3
  waitfor 60 sh -c "[ \$(grep -c '^shown-leds:' '$work/firmware.log') -gt $before ]" || return 1
  grep '^shown-leds:' "$work/firmware.log" | tail -1
}
echo indicators-usb >&3
all_dark() { shown_leds | grep -q '^shown-leds:\( 0,0,0,0\)*$'; }
check "the LEDs show the computer's empty layer: all dark" waitfor 60 all_dark

# Report 0x80: 42 LED codes, each 0x25.
{
  printf '\200'
  i=0
  while [ $i -lt 42 ]; do printf '\045'; i=$((i + 1)); done
} >"$work/report.bin"
dd if="$work/report.bin" of=/dev/hidraw0 bs=43 count=1 2>"$work/dd.txt"
check "the report is written to hidraw" test $? = 0

expected="usb-leds:$(i=0; while [ $i -lt 42 ]; do printf ' 25'; i=$((i + 1)); done)"
shown() {
  echo usb-leds >&3
  sleep 0.2
  grep -qx "$expected" "$work/firmware.log"
}
check "the firmware's LED layer of the computer holds the report" waitfor 60 shown
all_lit() { shown_leds | grep -v ' 0,0,0,0' | grep -q '^shown-leds:\( [0-9]*,[0-9]*,[0-9]*,[0-9]*\)\{42\}$'; }
check "the LED driver chips light every LED the report sets" waitfor 60 all_lit
[ "$failures" -eq 0 ] || {
  cat "$work/dd.txt"
  grep -e usb-leds -e shown-leds "$work/firmware.log" | tail -2
}
finish
