#!/usr/bin/env bash
# Runs the benchmarks on their fixed images, natively and in the Windows build
# that ships (under Wine), both built with the project's one set of release
# flags, and prints the figures side by side. The comparisons with other
# programs' nearest effects need those programs, which this script installs;
# they run natively, and the Windows figures are set against them. Pass a
# filter (e.g. Orbelle, Tessaro, Merge) to run only some benchmarks.
#
# The 64-bit Windows build runs where Wine runs it directly. The 32-bit one
# is measured only where the kernel runs 32-bit code itself: elsewhere it
# runs under qemu's emulation (with-win32.sh), which would measure the
# emulator. Both are compiled from the same sources with the same flags.
set -euo pipefail
source "$(dirname "$0")/common.sh"

filter=${1:-}
if [ -z "${PF_WIN32_ENABLED:-}" ]; then
  bash "$ROOT/scripts/install-deps.sh"
  missing=()
  for p in gmic gegl libopencv-imgproc-dev libvips-tools python3 curl ca-certificates; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
  /usr/lib/wine/wine --version >/dev/null 2>&1 || export PF_WIN32_EMULATED=1
fi
enable_win32 "$@"

# Google Benchmark's sources for the Windows builds: Debian's release of the
# version that the native build links, checked against its known digest
# before anything of it is built.
gbench_version=1.7.1
gbench_sha256=6430e4092653380d9dc4ccb45a1e2dc9259d581f4866dc0759713126056bc1d7
gbench_dir="$BUILD/google-benchmark/benchmark-$gbench_version"
if [ ! -e "$gbench_dir/CMakeLists.txt" ]; then
  mkdir -p "$BUILD/google-benchmark"
  tarball="$BUILD/google-benchmark/benchmark_$gbench_version.orig.tar.gz"
  for url in "https://deb.debian.org/debian/pool/main/b/benchmark/benchmark_$gbench_version.orig.tar.gz" \
             "https://snapshot.debian.org/archive/debian/20230101T000000Z/pool/main/b/benchmark/benchmark_$gbench_version.orig.tar.gz"; do
    curl -fsSL -o "$tarball.part" "$url" && break || true
  done
  if ! echo "$gbench_sha256  $tarball.part" | sha256sum -c --quiet - 2>/dev/null; then
    echo "Google Benchmark $gbench_version: download failed or its digest differs" >&2
    rm -f "$tarball.part"; exit 1
  fi
  mv "$tarball.part" "$tarball"
  tar -xzf "$tarball" -C "$BUILD/google-benchmark"
fi

mkdir -p "$BUILD"
echo "== building the benchmarks"
configure "$BUILD/native" -DPF_BENCH_PEERS=ON
cmake --build "$BUILD/native" -j "$JOBS" --target benchmarks
windows=(win64)
if [ -z "${PF_WIN32_EMULATED:-}" ]; then
  windows+=(win32)
fi
for tree in "${windows[@]}"; do
  toolchain=mingw-x86_64; [ "$tree" = win32 ] && toolchain=mingw-i686
  configure "$BUILD/$tree" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/$toolchain.cmake" -DPF_BENCH_PEERS=ON \
    -DPF_GOOGLE_BENCHMARK_SOURCE="$gbench_dir"
  cmake --build "$BUILD/$tree" -j "$JOBS" --target benchmarks
done

args=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_out_format=json)
[ -z "$filter" ] || args+=(--benchmark_filter="$filter")
echo "== native"
"$BUILD/native/benchmarks/benchmarks" "${args[@]}" --benchmark_out="$BUILD/bench-native.json"
start_display
trap stop_display EXIT
results=("$BUILD/bench-native.json")
for tree in "${windows[@]}"; do
  echo "== Windows ($tree, under Wine)"
  # Wine sees the Unix folders through the current drive: a relative path.
  (cd "$BUILD" && "$ROOT/scripts/wine-run.sh" "$BUILD/$tree/bin/benchmarks.exe" "${args[@]}" \
      --benchmark_out="bench-$tree.json")
  results+=("$BUILD/bench-$tree.json")
done
python3 "$ROOT/scripts/bench-summary.py" "${results[@]}"
if [ "${windows[*]}" = win64 ]; then
  echo "(32-bit Windows build not measured: this kernel runs 32-bit code only under emulation)"
fi

if [ -x "$ROOT/scripts/bench-testhost.sh" ] && { [ -z "$filter" ] || [[ TestHost =~ $filter ]]; }; then
  echo "== test host"
  bash "$ROOT/scripts/bench-testhost.sh"
fi
