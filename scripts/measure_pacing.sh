#!/usr/bin/env bash
# Measures the CPU cost of a presented frame in a real X window (under
# Xvfb): the game standing in the busy field (bench/pacing/stand_in_field)
# beside a bare SDL program drawing a like picture (bench/pacing/
# bare_sprites), under SDL's default renderer and under the software one.
#
# Usage: scripts/measure_pacing.sh [seconds] [rounds]
#   seconds  how long each run stands in the field (10)
#   rounds   runs of each program under each renderer, alternated; the
#            median is reported (3)
# BUILD=<dir> picks the build (build/measure, a release build, by default).
# Xvfb runs on the first free display from :99 and is stopped at the end.
#
# The programs:
#   bare   a full-screen background and 70 sprites drawn straight on the
#          window with SDL's defaults: the reference
#   bare+  the same with the game's picture and presentation: a second,
#          partly clear full-screen layer, the frame drawn off screen and
#          copied to the window, the software renderer's window shown as
#          the platform layer shows it (bare_sprites --game-like)
#   game   the game's field frame on the busy stage
# CPU is user + system time of the program's every thread over the measured
# part of the run (loading and warm-up left out), given per `seconds`; the
# X server's CPU over the same run is shown beside it.  On a busy machine
# the figures scatter: use more rounds.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-10}"
rounds="${2:-3}"
build="${BUILD:-$root/build/measure}"

# The build's output goes to a log, shown only when the build fails.
log="$build/measure_pacing_build.log"
mkdir -p "$build"
if ! { [ -f "$build/CMakeCache.txt" ] ||
       "$root/scripts/setup.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DSOLVETTA_TESTS=OFF; } >"$log" 2>&1 ||
   ! cmake --build "$build" -j4 --target stand_in_field bare_sprites assetgen >>"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi

# A display nobody holds.
display=99
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
export DISPLAY=":$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
unset SDL_RENDER_DRIVER

# CPU seconds the X server has used so far.
xserver_cpu() {
  awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) / hz }' "/proc/$xvfb/stat"
}

# One run of "<program> [options]": prints "<fps> <cpu per `seconds`> <ms per frame>
# <X server cpu per `seconds`> <SDL renderer>".
run() {
  local renderer="$1" program="$2" before after line
  shift 2
  before="$(xserver_cpu)"
  if [ "$renderer" = default ]; then
    line="$("$build/bench/$program" "$seconds" "$@")"
  else
    line="$(SDL_RENDER_DRIVER="$renderer" "$build/bench/$program" "$seconds" "$@")"
  fi
  after="$(xserver_cpu)"
  awk -v line="$line" -v s="$seconds" -v xb="$before" -v xa="$after" 'BEGIN {
    n = split(line, f, " ")
    for (i = 2; i <= n; ++i) { split(f[i], kv, "="); v[kv[1]] = kv[2] }
    printf "%.3f %.3f %.3f %.3f %s\n", v["fps"], v["cpu"] * s / v["wall"], v["cpu_per_frame_ms"],
           (xa - xb) * s / v["wall"], v["renderer"]
  }'
}

median() { sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

# The game folder is generated once, before anything is timed.
"$build/bench/stand_in_field" 0 >/dev/null

names=(bare bare+ game)
commands=("bare_sprites" "bare_sprites --game-like" "stand_in_field")
echo "CPU seconds per $seconds s standing in the field, median of $rounds (Xvfb $DISPLAY)"
printf '%-9s %-9s %-7s %7s %9s %9s %9s\n' renderer "(SDL)" program fps cpu_s ms/frame xvfb_s
for renderer in default software; do
  results=""
  for _ in $(seq "$rounds"); do
    for i in "${!names[@]}"; do
      # shellcheck disable=SC2086  # the command's words are meant to split
      results+="${names[$i]} $(run "$renderer" ${commands[$i]})"$'\n'
    done
  done
  declare -A cpu=()
  for name in "${names[@]}"; do
    rows="$(printf '%s' "$results" | awk -v p="$name" '$1 == p')"
    fps="$(awk '{ print $2 }' <<<"$rows" | median)"
    cpu[$name]="$(awk '{ print $3 }' <<<"$rows" | median)"
    ms="$(awk '{ print $4 }' <<<"$rows" | median)"
    xs="$(awk '{ print $5 }' <<<"$rows" | median)"
    sdl="$(awk 'NR == 1 { print $6 }' <<<"$rows")"
    printf '%-9s %-9s %-7s %7.2f %9.2f %9.2f %9.2f\n' "$renderer" "$sdl" "$name" "$fps" "${cpu[$name]}" "$ms" "$xs"
  done
  awk -v g="${cpu[game]}" -v b="${cpu[bare]}" -v l="${cpu[bare+]}" -v r="$renderer" 'BEGIN {
    printf "%-9s game / bare = %.2f   game / bare+ = %.2f\n", r, (b > 0 ? g / b : 0), (l > 0 ? g / l : 0)
  }'
done
