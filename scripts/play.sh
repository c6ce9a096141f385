#!/usr/bin/env bash
# Sets up, builds, generates the placeholder game folder and starts the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/release"
"$root/scripts/setup.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DSOLVETTA_TESTS=OFF -DSOLVETTA_BENCHMARKS=OFF
cmake --build "$build" -j"$(nproc)" --target solvetta assetgen
"$build/tools/assetgen" "$root/game"
cd "$root/game"
exec "$build/solvetta"
