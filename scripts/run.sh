#!/usr/bin/env bash
# Installs what is missing, builds the renderer on the board stand-in and runs
# it; with --benchmarks builds and runs every benchmark instead. VQ_JOBS sets
# the number of parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

jobs=${VQ_JOBS:-$(nproc)}

if [ "${1:-}" = "--benchmarks" ]; then
  shift
  build=build/bench
  # Some benchmarks drive their subject with the tests' doubles: the tests are
  # configured, and only the benchmarks built.
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVQ_BUILD_TESTS=ON -DVQ_BUILD_BENCHMARKS=ON -DVQ_BUILD_STANDIN=ON >/dev/null
  cmake --build "$build" --parallel "$jobs" --target vq_benchmarks
  for benchmark in "$build"/bench/bench_*; do
    [ -x "$benchmark" ] && "$benchmark" "$@"
  done
  exit 0
fi

# Only what the stand-in program needs: no tests, no benchmarks.
build=build/standin
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVQ_BUILD_TESTS=OFF -DVQ_BUILD_BENCHMARKS=OFF -DVQ_BUILD_STANDIN=ON >/dev/null
cmake --build "$build" --parallel "$jobs" --target vq-tarn-standin

# The renderer on the board stand-in (Qt offscreen without a display);
# Ctrl-C or SIGTERM ends it with exit code 0.
exec "$build"/renderer/app/main/vq-tarn-standin "$@"
