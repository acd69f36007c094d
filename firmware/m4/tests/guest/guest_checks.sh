# Helpers of the guest tests (sourced): each check prints PASS or FAIL with
# its name; finish ends with the count of failures as exit code.
failures=0
work=$(mktemp -d)
# amidi -d writes each message's bytes in hex on a line of their own.
# shellcheck disable=SC2034 # used by the tests that source this
note_on='^9[0-9A-F][0-7][0-9A-F]([0-7][1-9A-F]|[1-7][0-9A-F])$'
# shellcheck disable=SC2034
note_off='^8[0-9A-F][0-7][0-9A-F][0-7][0-9A-F]$|^9[0-9A-F][0-7][0-9A-F]00$'
firmware_options=
firmware_pid=

fatal() {
  echo "FAIL: $*"
  [ -z "$firmware_pid" ] || { echo "--- firmware log"; tail -n 40 "$work/firmware.log"; }
  exit 1
}

check() {
  name=$1
  shift
  if "$@"; then
    echo "PASS: $name"
  else
    echo "FAIL: $name"
    failures=$((failures + 1))
  fi
}

# Runs a command until it succeeds or the seconds are over.
waitfor() {
  deadline=$(($(date +%s) + $1))
  shift
  until "$@"; do
    [ "$(date +%s)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# The firmware program, with its keybed lines from a file when one is given.
start_firmware() {
  [ -x "$1" ] || fatal "no firmware program at '$1'"
  # shellcheck disable=SC2086 # the options are words, or none
  "$1" $firmware_options <"${2:-/dev/null}" >"$work/firmware.log" 2>&1 &
  firmware_pid=$!
}

# The sysfs folder of the first device of the vendor, once configured (or
# once enumerated, with a second argument "enumerated"). The firmware
# program starts from the host's root over the guest's share, under
# software emulation on a machine busy with other tests: a minute.
find_device() {
  deadline=$(($(date +%s) + 60))
  while [ "$(date +%s)" -lt "$deadline" ]; do
    for device in /sys/bus/usb/devices/[0-9]*-[0-9]*; do
      case $device in *:*) continue ;; esac
      if [ "$(cat "$device/idVendor" 2>/dev/null)" = "$1" ] &&
        { [ "${2:-}" = enumerated ] || [ -n "$(cat "$device/bConfigurationValue" 2>/dev/null)" ]; }; then
        echo "$device"
        return 0
      fi
    done
    kill -0 "$firmware_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

finish() {
  if ! kill -0 "$firmware_pid" 2>/dev/null; then
    echo "FAIL: the firmware kept running"
    failures=$((failures + 1))
  fi
  kill "$firmware_pid" 2>/dev/null
  wait "$firmware_pid" 2>/dev/null
  if [ "$failures" -ne 0 ]; then
    echo "--- firmware log"
    tail -n 40 "$work/firmware.log"
  fi
  exit "$failures"
}

# Plays a key on the keybed (its lines on file descriptor 3) again and again
# while amidi reads the keyboard's ALSA port into a file, until a Note On has
# been read or ten rounds are over: the firmware routes keys to the computer
# a while after the configuration, later on a busy machine.
play_until_heard() {
  amidi -p hw:0,0,0 -d -t 3 >"$2" 2>&1 &
  reader=$!
  round=0
  while [ $round -lt 10 ] && ! grep -Eq "$note_on" "$2"; do
    echo "key-down $1" >&3
    sleep 0.3
    echo "key-up $1" >&3
    sleep 0.3
    round=$((round + 1))
  done
  wait "$reader"
}
