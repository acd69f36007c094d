#!/usr/bin/env bash
# Installs what is missing, builds every deliverable and runs the main program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVQ_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)"

# The renderer is not built yet: run the base libraries' benchmarks instead.
for benchmark in "$build"/bench/bench_*; do
  [ -x "$benchmark" ] && "$benchmark" "$@"
done
