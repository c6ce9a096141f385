#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and
# runs the whole test suite headless, then fuzzes the file readers for a while.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/test"
"$root/scripts/setup.sh" "$build" -DCMAKE_BUILD_TYPE=Debug -DSOLVETTA_SANITIZE=ON
cmake --build "$build" -j"$(nproc)"
(cd "$build" && ctest --output-on-failure -j"$(nproc)" "$@")
# The file readers under libFuzzer for a bounded time, shared between them.
"$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-60}"
