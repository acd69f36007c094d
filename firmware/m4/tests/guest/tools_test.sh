#!/bin/sh
# In the guest: the project's tools meet the K61 firmware's device through
# the kernel's usbfs and hidraw: VQUSBTool's vendor self test and VQHIDTool's
# description of the reports.
#
#   tools_test.sh <vq-m4-raw-gadget-K61> <VQUSBTool> <VQHIDTool>
. "$(dirname "$0")/guest_checks.sh"

{ [ -x "$2" ] && [ -x "$3" ]; } || fatal "no VQUSBTool at '$2' or no VQHIDTool at '$3'"
start_firmware "$1"
find_device 3a55 >/dev/null || fatal "the kernel enumerated no device of vendor 3a55"

"$2" -d 0x2110 -t >"$work/usbtool.txt" 2>&1
check "VQUSBTool's self test runs" test $? = 0
for line in "Firmware Rev. 0x0341, 3.4.1" "Get PIC/FPGA(0) FW Version: 0x0341 (833)" \
  "Set Device Data block: succeeded (read/write/verify/restore)" "Stall unsupported requests: succeeded" \
  "BCD Firmware Version: succeeded"; do
  check "VQUSBTool reports '$line'" grep -qF "$line" "$work/usbtool.txt"
done

"$3" -d 0x2110 -i >"$work/hidtool.txt" 2>&1
check "VQHIDTool describes the device" test $? = 0
for line in "Report(I): ID(01) Size(1) Count(40) Size(4) Count(2)" "Report(O): ID(80) Size(8) Count(42)" \
  "Report(F): ID(D9) Size(8) Count(32)"; do
  check "VQHIDTool reports '$line'" grep -qF "$line" "$work/hidtool.txt"
done
[ "$failures" -eq 0 ] || cat "$work/usbtool.txt" "$work/hidtool.txt"
finish
