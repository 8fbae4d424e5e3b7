#!/usr/bin/env bash
# Times the test host as a batch tool: a 4000 x 3000 8-bit RGB PNG through
# `TestHost.exe --silent` with Orbelle, the whole process from start to exit,
# and `vips copy in.png out.png` (libvips reading and writing the same PNG) in
# the same run, the median of 5 runs each after one unmeasured run. Prints
# both times, their ratio and the render time that the test host printed.
#
# The 64-bit test host is timed, under wine64: on machines whose kernel runs
# 32-bit code only under qemu's emulation (with-win32.sh), the 32-bit one
# would time the emulator. Both are built from the same sources.
set -euo pipefail
source "$(dirname "$0")/common.sh"

runs=${PF_BENCH_RUNS:-5}
if ! command -v vips >/dev/null 2>&1; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  echo "Installing: libvips-tools"
  { $SUDO apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends libvips-tools >/dev/null; } ||
    { echo "bench-testhost.sh: cannot install libvips-tools" >&2; exit 1; }
fi
enable_win32 "$@"

tree=$BUILD/win64
if [ ! -e "$tree/build.ninja" ]; then
  mkdir -p "$BUILD"
  configure "$tree" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-x86_64.cmake"
fi
cmake --build "$tree" -j "$JOBS" --target TestHost Orbelle >/dev/null

work=$BUILD/bench-testhost
mkdir -p "$work"
in=$work/in.png
if [ ! -s "$in" ]; then
  # The sample scaled up, with a photograph's grain: varied content that
  # neither coder gets for free.
  convert "$ROOT/samples/sample.png" -filter Lanczos -resize '4000x3000!' -seed 1 -attenuate 0.5 \
    +noise Gaussian -depth 8 -define png:color-type=2 "PNG24:$in.part"
  mv "$in.part" "$in"
fi

if [ -z "${DISPLAY:-}" ]; then
  start_display
  trap stop_display EXIT
fi

# Seconds of the median run of "$@"; the last run's output in $work/last.log.
median_seconds() {
  local times=() i start end
  "$@" >"$work/last.log" 2>&1 </dev/null
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    "$@" >"$work/last.log" 2>&1 </dev/null
    end=$(date +%s%N)
    times+=("$(( (end - start) / 1000 ))")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "%.3f", t[int((NR + 1) / 2)] / 1e6 }'
}

host=$(median_seconds "$ROOT/scripts/wine-run.sh" "$tree/bin/TestHost.exe" --silent "$tree/bin/Orbelle.8bf" \
  "$in" "$work/host-out.png")
render=$(sed -n 's/^render: //p' "$work/last.log")
if [ -z "$render" ] || [ ! -s "$work/host-out.png" ]; then
  echo "bench-testhost.sh: the test host did not render:" >&2
  cat "$work/last.log" >&2
  exit 1
fi
vips=$(median_seconds vips copy "$in" "$work/vips-out.png")

echo "4000 x 3000 8-bit RGB PNG, whole process, median of $runs (load: $(cut -d' ' -f1-3 /proc/loadavg))"
echo "TestHost.exe --silent Orbelle (64-bit, wine64): $host s (target <= 1.5 s)"
echo "  render (last run): $render"
echo "vips copy in.png out.png: $vips s"
awk -v h="$host" -v v="$vips" 'BEGIN { printf "ratio: %.2fx vips copy (target <= 2x)\n", h / v }'
