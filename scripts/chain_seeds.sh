#!/usr/bin/env bash
# Plays the story chain from a range of seeds side by side, one process a
# seed, in a release build, and prints a table: whether each seed passed,
# the lowest HP the player fell to, the level at the end, and the longest
# fixed battle with its turns.  The logs stay in the build folder.
#
# Usage: scripts/chain_seeds.sh FIRST LAST [JOBS]   (JOBS: the cores less one)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
first="${1:?usage: chain_seeds.sh FIRST LAST [JOBS]}"
last="${2:?usage: chain_seeds.sh FIRST LAST [JOBS]}"
jobs="${3:-$(( $(nproc) > 1 ? $(nproc) - 1 : 1 ))}"
build="$root/build/chain"
logs="$build/chain-logs"

mkdir -p "$logs"
echo "building in $build (its log: $logs/build.log)"
{
  "$root/scripts/setup.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DSOLVETTA_BENCHMARKS=OFF
  cmake --build "$build" -j"$(nproc)" --target game_tests assetgen
  # The generated game folder the chain plays from, as the test command makes it.
  "$build/tools/assetgen" "$build/test-game"
} > "$logs/build.log" 2>&1 || { tail -n 30 "$logs/build.log"; exit 1; }
rm -f "$logs"/seed-*.log

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
seq "$first" "$last" | xargs -P "$jobs" -I{} sh -c \
  'STORY_PILOT_SEED={} "$1" --gtest_filter="StoryChain.*" > "$2/seed-{}.log" 2>&1 || true' \
  sh "$build/tests/game_tests" "$logs"

printf '%-5s %-7s %-10s %-6s %s\n' seed result "lowest HP" level "longest battle"
passed=0
for seed in $(seq "$first" "$last"); do
  log="$logs/seed-$seed.log"
  if grep -q '^\[  PASSED  \] 1 test' "$log" && ! grep -q 'FAILED TEST' "$log"; then result=passed; passed=$((passed + 1)); else result=FAILED; fi
  # A sitting's line: "  <name>: <n> frames, ..., lowest HP <h>, level <l>";
  # a fixed battle's: "    <Battle> won at turn <n>, lowest HP <h>".
  lowest=$(grep -o 'lowest HP [0-9-]*, level' "$log" | awk '{print $3}' | tr -d , | sort -n | head -n 1)
  level=$(grep -o 'level [0-9]*$' "$log" | tail -n 1 | awk '{print $2}')
  longest=$(grep -E '^    [A-Za-z]+ (won|fled|lost) at turn [0-9]+' "$log" |
            awk '{print $5 + 0, $1, $2}' | tr -d , | sort -n | tail -n 1 |
            awk '{print $2 " " $3 " at turn " $1}')
  printf '%-5s %-7s %-10s %-6s %s\n' "$seed" "$result" "${lowest:--}" "${level:--}" "${longest:--}"
  if [ "$result" = FAILED ]; then
    grep -A2 'Failure$' "$log" | grep -v -e 'Failure$' -e '^--$' | head -n 4 | sed 's/^/        /'
  fi
done
echo "$passed of $((last - first + 1)) seeds passed; logs in $logs"
