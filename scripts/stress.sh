#!/usr/bin/env bash
# Runs test binaries whole, many copies at once, round after round, to catch
# tests that only pass on a quiet machine or one case to a process:
#   scripts/stress.sh [-c copies] [-r rounds] [-o folder] binary...
# Each binary (a name or path of the build folder, default build/test) runs
# with the environment and launcher CTest gives its tests. Every failed run
# keeps its output in the folder (default build/stress); the summary names
# each failed test and each run that ended without a test failing (a crash or
# a timeout). Exit 1 when any run failed.
set -euo pipefail
cd "$(dirname "$0")/.."

copies=15
rounds=20
out=build/stress
build=${VQ_BUILD:-build/test}
# As under CTest: the programs' caches and runtime folder go to the build folder.
export XDG_CACHE_HOME=${XDG_CACHE_HOME:-$PWD/$build/test-cache}
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$PWD/$build/test-runtime}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
while getopts "c:r:o:" option; do
  case $option in
    c) copies=$OPTARG ;;
    r) rounds=$OPTARG ;;
    o) out=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || { echo "usage: $0 [-c copies] [-r rounds] [-o folder] binary..." >&2; exit 2; }
mkdir -p "$out"

# The launcher, binary and environment of the binary's first CTest test, one
# NUL-separated field each: the launcher's words, "--", the binary, "--",
# then VAR=value.
ctest_command() {
  ctest --test-dir "$build" --show-only=json-v1 2>/dev/null | python3 -c '
import json, os, sys
binary = sys.argv[1]
for test in json.load(sys.stdin)["tests"]:
    command = test.get("command") or []
    at = [i for i, word in enumerate(command) if os.path.basename(word) == binary]
    if not at:
        continue
    env = next((p["value"] for p in test.get("properties", []) if p["name"] == "ENVIRONMENT"), [])
    sys.stdout.write("\0".join(command[:at[0]] + ["--", command[at[0]], "--"] + env) + "\0")
    break
' "$(basename "$1")"
}

failed_runs=0
for binary in "$@"; do
  name=$(basename "$binary")
  launcher=()
  environment=()
  path=""
  stage=launcher
  while IFS= read -r -d '' field; do
    if [ "$field" = "--" ]; then
      [ "$stage" = launcher ] && stage=binary || stage=environment
      continue
    fi
    case $stage in
      launcher) launcher+=("$field") ;;
      binary) path=$field ;;
      environment) environment+=("$field") ;;
    esac
  done < <(ctest_command "$name")
  [ -n "$path" ] || { echo "stress: $name: no CTest test runs it" >&2; exit 2; }
  rm -f "$out/$name".*.log
  echo "stress: $name: $copies copies x $rounds rounds"
  start=$SECONDS
  failures=0
  for round in $(seq 1 "$rounds"); do
    pids=()
    for copy in $(seq 1 "$copies"); do
      log="$out/$name.$round.$copy.log"
      (env "${environment[@]}" timeout 900 "${launcher[@]}" "$path" >"$log" 2>&1 && rm -f "$log") &
      pids+=($!)
    done
    for pid in "${pids[@]}"; do
      wait "$pid" || failures=$((failures + 1))
    done
    echo "stress: $name: round $round done, $failures failed runs so far (load $(cut -d' ' -f1-3 /proc/loadavg))"
  done
  echo "stress: $name: $failures of $((copies * rounds)) runs failed in $((SECONDS - start)) s"
  for log in "$out/$name".*.log; do
    [ -e "$log" ] || continue
    # A run that ended without a failed test has no line for grep to find.
    tests=$({ grep -ho '^\[  FAILED  \] [A-Za-z_][A-Za-z0-9_/.]*' "$log" || true; } | sort -u | sed 's/^\[  FAILED  \] //' |
      paste -sd' ' -)
    echo "stress:   $(basename "$log"): ${tests:-ended without a failed test (crash or timeout)}"
  done
  failed_runs=$((failed_runs + failures))
done
[ "$failed_runs" -eq 0 ]
