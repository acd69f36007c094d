#!/bin/sh
# In the guest: the computer's agent meets the renderer's agent link through
# the kernel and the K61 firmware's host-data pipes: its handshake goes out
# on Sync OUT, the firmware carries it to Linux, and the renderer's reply
# comes back on Sync IN with the device's versions.
#
#   host_data_test.sh <vq-m4-raw-gadget-K61> <VQUSBTool> <VQHIDTool> <vq-m4-guest-agent> \
#     <vq-m4-raw-gadget-K61-renderer>
. "$(dirname "$0")/guest_checks.sh"

[ -x "$4" ] || fatal "no vq-m4-guest-agent at '$4'"
start_firmware "$5"
find_device 3a55 >/dev/null || fatal "the kernel enumerated no device of vendor 3a55"

"$4" 3a55 2110 >"$work/agent.txt" 2>&1
check "the agent's handshake is answered" test $? = 0
check "the reply names the renderer and the firmware" \
  grep -qF 'device: protocol 2.4.0, renderer "renderer 1.0", firmware 2.0.3, model K61' "$work/agent.txt"
[ "$failures" -eq 0 ] || cat "$work/agent.txt"
finish
