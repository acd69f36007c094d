#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test (the libFuzzer targets, built
# with clang, run for a short fixed time each).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

build=build/test
jobs=$(nproc)
# -O1 with line tables keeps sanitized builds fast while stack traces stay readable.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DVQ_SANITIZE=ON -DVQ_FUZZ=ON -DVQ_WERROR=ON >/dev/null
cmake --build "$build" --parallel "$jobs"
ctest --test-dir "$build" --parallel "$jobs" --output-on-failure --no-tests=error

# Optimised builds see warnings (and compiler false positives) that -O1 does
# not: one optimised configuration with the tests is compiled, not run.
release=build/release-check
cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVQ_WERROR=ON -DVQ_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$release" --parallel "$jobs"
