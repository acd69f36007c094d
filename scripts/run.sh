#!/usr/bin/env bash
# Installs what is missing, builds every deliverable and runs the renderer on
# the board stand-in; with --benchmarks runs every benchmark instead.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

build=build/release
# Tests ON: the stand-in renderer and every benchmark under bench/ build with them.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVQ_BUILD_TESTS=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)"

if [ "${1:-}" = "--benchmarks" ]; then
  shift
  for benchmark in "$build"/bench/bench_*; do
    [ -x "$benchmark" ] && "$benchmark" "$@"
  done
  exit 0
fi

# The renderer on the board stand-in (Qt offscreen without a display);
# Ctrl-C or SIGTERM ends it with exit code 0.
exec "$build"/renderer/app/main/vq-tarn-standin "$@"
