#!/bin/sh
# In the guest: the computer's operating-modes report 0xA0, written to the
# hidraw node usbhid made for the keyboard, has every LED show the
# computer's layer; an LED output report then fills that layer and lights
# every LED it sets on the LED driver chips' models in the colour of its
# code.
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
# Report 0xA0: the start-up's destinations (the keys as USB MIDI, every
# other group as HID to USB), then every LED group showing layer 0, the
# computer's.
printf '\240\001\010\010\010\010\010\010\010\000\000\000\000\000\000' >"$work/modes.bin"
dd if="$work/modes.bin" of=/dev/hidraw0 bs=15 count=1 2>"$work/dd.txt"
check "the operating-modes report is written to hidraw" test $? = 0
all_dark() { shown_leds | grep -q '^shown-leds:\( 0,0,0,0\)*$'; }
check "the LEDs show the computer's empty layer: all dark" waitfor 60 all_dark

# Report 0x80: 42 LED codes, each 0x25: colour 9 of the palette (red 0,
# green 0.6, blue 0.251) at level 1.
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
# Each LED lit in that colour: an RGB LED with no red and more green than
# blue, a single-colour LED at some brightness.
all_lit() {
  shown_leds | awk '{
    if (NF != 43) exit 1
    for (i = 2; i <= NF; i++) {
      split($i, c, ",")
      rgb = c[1] == 0 && c[2] > c[3] && c[3] > 0 && c[4] == 0
      single = c[1] == 0 && c[2] == 0 && c[3] == 0 && c[4] > 0
      if (!rgb && !single) exit 1
    }
  }'
}
check "the LED driver chips light every LED the report sets in its colour" waitfor 60 all_lit
[ "$failures" -eq 0 ] || {
  cat "$work/dd.txt"
  grep -e usb-leds -e shown-leds "$work/firmware.log" | tail -2
}
finish
