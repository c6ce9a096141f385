#!/usr/bin/env bash
# Installs the Debian packages the game needs (only those missing) and
# configures a build.  Usage: scripts/setup.sh <build dir> [cmake options...]
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libpng-dev zlib1g-dev libjpeg-dev
  libogg-dev libvorbis-dev libmpg123-dev libmp3lame-dev
  libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  fonts-migmix fonts-reggae
  xvfb xauth
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
shift
cmake -S "$root" -B "$build" "$@"
