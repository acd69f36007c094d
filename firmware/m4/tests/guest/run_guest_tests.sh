#!/usr/bin/env bash
# Runs each guest test in a guest of its own (usb_guest.sh) against the
# programs of a build folder, and reports each one and the total. Each test
# gets the firmware program, VQUSBTool, VQHIDTool, the computer's agent
# (vq-m4-guest-agent) and the firmware program with the renderer as its
# Linux, and uses what it needs.
#
#   run_guest_tests.sh <build folder> [test name...]
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:?usage: run_guest_tests.sh <build folder> [test...]}" && pwd)
shift
program=$build/firmware/m4/vq-m4-raw-gadget-K61
[[ -x "$program" ]] || { echo "usb_guest: no firmware program at $program (build vq-m4-raw-gadget-K61)" >&2; exit 2; }
tests=("$@")
[[ ${#tests[@]} -gt 0 ]] || tests=(enumeration full_speed dfu_runtime midi_key hid_leds reconfigure tools host_data
  console)

"$here/usb_guest.sh" prepare || exit 2
start=$SECONDS
failed=0
for test in "${tests[@]}"; do
  script=$here/${test}_test.sh
  [[ -f "$script" ]] || { echo "usb_guest: no guest test $test" >&2; exit 2; }
  begun=$SECONDS
  if "$here/usb_guest.sh" run "sh $(printf '%q ' "$script" "$program" "$build/tools/usbtool/VQUSBTool" \
    "$build/tools/hidtool/VQHIDTool" "$build/firmware/m4/tests/guest/vq-m4-guest-agent" \
    "$build/firmware/m4/vq-m4-raw-gadget-K61-renderer")"; then
    echo "guest test $test: passed ($((SECONDS - begun)) s)"
  else
    echo "guest test $test: FAILED ($((SECONDS - begun)) s)"
    failed=$((failed + 1))
  fi
done
echo "guest tests: ${#tests[@]} run, $failed failed, $((SECONDS - start)) s"
[[ $failed -eq 0 ]]
