#!/usr/bin/env bash
# Builds the save reader's fuzz target with clang (libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs it for a bounded time on a copy
# of the seed corpus.  Any crash, leak or broken check fails the script and
# leaves the input that caused it under <build>/artifacts/.
# Usage: scripts/fuzz.sh [seconds, default 60]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="${FUZZ_BUILD_DIR:-$root/build/fuzz}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSOLVETTA_FUZZ=ON -DSOLVETTA_TESTS=OFF -DSOLVETTA_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target save_reader_fuzz

# The run grows its corpus; the seeds in the tree stay as they are.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$root/fuzz/corpus" "$work/corpus"
mkdir -p "$build/artifacts"
"$build/fuzz/save_reader_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$build/artifacts/" "$work/corpus"
