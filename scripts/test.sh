#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test (the libFuzzer targets, built
# with clang, run for a short fixed time each; every benchmark runs once,
# briefly, as the CTest test <name>_smoke with the label bench_smoke). VQ_JOBS
# sets the number of parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

# The product's paths that this machine lacks before the build must still be
# missing after the tests: no build step and no test may make them.
mkdir -p build
absent_before=build/product-paths-absent-before-build.txt
scripts/machine-paths.sh record-absent "$absent_before"

scripts/setup.sh

# Clones in other folders share the compiler cache: paths below the checkout
# are hashed relative to it.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}

jobs=${VQ_JOBS:-$(nproc)}
phase_start=$SECONDS
phase() {
  echo "test.sh: $1 took $((SECONDS - phase_start)) s"
  phase_start=$SECONDS
}

build=build/test
# -Og keeps sanitized builds fast to compile and to run while stack traces stay
# readable. At -Og GCC 12 takes msgpack's own zone operator new/delete pair for
# a mismatch; AddressSanitizer checks every allocation's pairing as the tests run.
flags="-Og -g1 -DNDEBUG"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags -Wno-mismatched-new-delete" \
  -DVQ_SANITIZE=ON -DVQ_FUZZ=ON -DVQ_WERROR=ON -DVQ_FIRMWARE_CROSS_REQUIRED=ON >/dev/null
cmake --build "$build" --parallel "$jobs"
phase "the sanitized build"
tests=0
ctest --test-dir "$build" --parallel "$jobs" --output-on-failure --no-tests=error || tests=$?
scripts/machine-paths.sh check-absent "$absent_before"
if [ "$tests" -ne 0 ]; then
  exit "$tests"
fi
phase "the tests"

# Optimised builds see warnings (and compiler false positives) that -Og does
# not: the product as users build it (with the stand-in of scripts/run.sh) is
# compiled once more in Release, not run.
release=build/release-check
cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVQ_WERROR=ON \
  -DVQ_BUILD_TESTS=OFF -DVQ_BUILD_BENCHMARKS=OFF -DVQ_BUILD_STANDIN=ON >/dev/null
cmake --build "$release" --parallel "$jobs"
phase "the Release compile check"
