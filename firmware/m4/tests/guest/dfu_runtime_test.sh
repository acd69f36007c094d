#!/bin/sh
# In the guest: dfu-util meets the K61 firmware's DFU runtime interface
# through the kernel: it lists it with its functional descriptor and sends
# it a detach; the firmware asks Linux for DFU mode, shuts down and leaves
# the bus.
#
#   dfu_runtime_test.sh <vq-m4-raw-gadget-K61>
. "$(dirname "$0")/guest_checks.sh"

start_firmware "$1"
device=$(find_device 3a55) || fatal "the kernel enumerated no device of vendor 3a55"

dfu-util -l >"$work/list.txt" 2>&1
check "dfu-util -l succeeds" test $? = 0
check "dfu-util -l lists the runtime interface" \
  grep -q 'Found Runtime: \[3a55:2110\].* intf=4, .* name="TAMSOR K61 MK3 DFU"' "$work/list.txt"
check "dfu-util -l finds the functional descriptor" sh -c "! grep -qi 'no DFU functional descriptor' '$work/list.txt'"

dfu-util -e -d 3a55:2110 >"$work/detach.txt" 2>&1
check "dfu-util -e succeeds" test $? = 0
check "the detach request is sent" grep -q "send DFU detach request" "$work/detach.txt"
check "the device leaves the bus" waitfor 60 sh -c "! test -e '$device'"
check "the firmware did not fail to ask for DFU mode" sh -c "! grep -q 'Request reboot for DFU failed' '$work/firmware.log'"
[ "$failures" -eq 0 ] || cat "$work/list.txt" "$work/detach.txt"
finish
