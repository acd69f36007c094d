#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb, 1280 x 1024, 24 bits) and
# ends the server before it returns the command's exit status:
#   scripts/own-display.sh command [argument...]
# Xvfb picks a free display itself (-displayfd) and says so once it accepts
# connections. Waiting for the server's end matters: xvfb-run's -a picks the
# first display without a lock file and leaves its server ending in the
# background, so a test started meanwhile could take that display and lose it
# to the old server's last clean-up.
set -uo pipefail
[ $# -gt 0 ] || { echo "usage: $0 command [argument...]" >&2; exit 2; }

folder=$(mktemp -d "${TMPDIR:-/tmp}/own-display.XXXXXX") || exit 2
server=
finish() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$folder"
}
trap finish EXIT
trap 'exit 143' TERM INT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$folder/display" 2>"$folder/server.log" &
server=$!
# A busy machine may take many seconds to start the server.
for _ in $(seq 1200); do
  [ -s "$folder/display" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
display=$(tr -dc '0-9' <"$folder/display")
if [ -z "$display" ]; then
  echo "own-display: Xvfb did not start within 2 minutes:" >&2
  cat "$folder/server.log" >&2
  exit 2
fi
DISPLAY=:$display "$@"
