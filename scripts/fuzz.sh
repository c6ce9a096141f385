#!/usr/bin/env bash
# Builds the readers' fuzz targets with clang (libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs each on a copy of its seed corpus
# (fuzz/corpus/<target>), the given time shared out between them.  Any
# crash, leak or broken check fails the script and leaves the input that
# caused it under <build>/artifacts/<target>/.  The readers' warnings about
# the inputs are discarded; libFuzzer's and the sanitizers' reports stay.
# Usage: scripts/fuzz.sh [seconds for all targets together, default 60]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="${FUZZ_BUILD_DIR:-$root/build/fuzz}"
targets=(save_reader stage_tables enemy_tables)

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSOLVETTA_FUZZ=ON -DSOLVETTA_TESTS=OFF -DSOLVETTA_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/%/_fuzz}"

# Every target gets its share, and at least a second.
each=$(( seconds / ${#targets[@]} ))
(( each >= 1 )) || each=1

# The runs grow their corpora; the seeds in the tree stay as they are.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for target in "${targets[@]}"; do
  echo "== ${target}_fuzz for ${each} s"
  cp -r "$root/fuzz/corpus/$target" "$work/$target"
  mkdir -p "$build/artifacts/$target"
  "$build/fuzz/${target}_fuzz" -max_total_time="$each" -timeout=10 -rss_limit_mb=2048 \
    -close_fd_mask=2 -print_final_stats=1 -artifact_prefix="$build/artifacts/$target/" "$work/$target"
done
