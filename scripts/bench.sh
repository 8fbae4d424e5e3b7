#!/usr/bin/env bash
# Builds the native tree and runs the benchmarks on their fixed images. The
# comparisons with other programs' nearest effects need those programs, which
# this script installs; pass a filter (e.g. Orbelle, Tessaro, Merge) to run
# only some benchmarks.
set -euo pipefail
source "$(dirname "$0")/common.sh"

bash "$ROOT/scripts/install-deps.sh"
missing=()
for p in gmic gegl libopencv-imgproc-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
mkdir -p "$BUILD"
configure "$BUILD/native" -DCMAKE_BUILD_TYPE=Release
cmake --build "$BUILD/native" -j "$JOBS" --target benchmarks
"$BUILD/native/benchmarks/benchmarks" ${1:+--benchmark_filter="$1"}
