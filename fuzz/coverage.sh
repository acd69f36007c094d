#!/usr/bin/env bash
# Line coverage of fuzz targets from a replay of their corpora: builds the fuzz
# project with clang's source-based coverage, runs each target once over its
# inputs and prints llvm-cov's line report of the project's own sources (the
# fuzz harnesses left out). Not part of the tests: a coverage build takes a
# while and says nothing about a fault.
#
#   fuzz/coverage.sh <target> [<corpus folder>...]
#
# Without corpus folders the target's seed corpus is replayed. VQ_COVERAGE_BUILD
# names the build folder (default build/fuzz-coverage), VQ_JOBS the number of
# parallel jobs (default: every core); VQ_COVERAGE_SOURCES, source paths below
# the checkout separated by blanks, limits the report to those files.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
[ $# -ge 1 ] || { sed -n '2,14p' "$0"; exit 2; }
target=$1
shift
corpora=()
for corpus in "${@:-$root/fuzz/corpus/$target}"; do
  corpora+=("$(realpath "$corpus")")
done

build=$(realpath -m "${VQ_COVERAGE_BUILD:-$root/build/fuzz-coverage}")
coverage="-fprofile-instr-generate -fcoverage-mapping"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root/fuzz/standalone" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_FLAGS="$coverage" -DCMAKE_CXX_FLAGS="$coverage" >/dev/null
fi
cmake --build "$build" --target "$target" -j "${VQ_JOBS:-$(nproc)}" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# One run over every input; a finding stops the replay like any run.
(cd "$work" && LLVM_PROFILE_FILE="$work/replay-%p.profraw" "$build/$target" -runs=0 "${corpora[@]}" \
  >/dev/null 2>"$work/replay.log") || { cat "$work/replay.log" >&2; exit 1; }
llvm-profdata merge -sparse "$work"/replay-*.profraw -o "$work/replay.profdata"
sources=()
for source in ${VQ_COVERAGE_SOURCES:-}; do
  sources+=("$root/$source")
done
llvm-cov report "$build/$target" -instr-profile="$work/replay.profdata" \
  -ignore-filename-regex='^/usr/|/fuzz/[^/]*$' -show-region-summary=false -show-branch-summary=false \
  -show-functions=false "${sources[@]}"
