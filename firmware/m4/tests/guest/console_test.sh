#!/bin/sh
# In the guest: the serial console through cdc_acm's tty. Linux's terminal
# behind the firmware's console channel has opened it with its prompt; a
# line typed on the computer reaches that terminal through the firmware and
# its echo comes back.
#
#   console_test.sh <vq-m4-raw-gadget-K61> <VQUSBTool> <VQHIDTool> <vq-m4-guest-agent> \
#     <vq-m4-raw-gadget-K61-renderer>
. "$(dirname "$0")/guest_checks.sh"

start_firmware "$5"
find_device 3a55 >/dev/null || fatal "the kernel enumerated no device of vendor 3a55"
waitfor 60 test -c /dev/ttyACM0 || fatal "no console tty"

# Raw, without the computer's own echo, which would send the terminal's
# answer back to it.
exec 4<>/dev/ttyACM0
stty -F /dev/ttyACM0 raw -echo || fatal "cannot set the console tty raw"
cat <&4 >"$work/console.txt" &
reader=$!
line=vq-console-check
typed() {
  printf '%s\r' "$line" >&4
  sleep 0.5
  grep -qF "$line" "$work/console.txt"
}
check "the typed line comes back from Linux's terminal" waitfor 60 typed
kill "$reader"
[ "$failures" -eq 0 ] || od -c "$work/console.txt" | head -20
finish
