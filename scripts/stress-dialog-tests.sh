#!/usr/bin/env bash
# Builds the 64-bit Windows tree and runs its test programs several times in a
# row (10 unless told otherwise) while stress-ng keeps every core busy: the
# driven dialogs must pass on a loaded machine, not only on an idle one.
#   scripts/stress-dialog-tests.sh [runs]
# PF_STRESS_LOAD=0 runs without the load (to compare times); PF_STRESS_BUILD=0
# runs the tree as it is built; PF_CTEST_ARGS adds ctest arguments (-R, -E).
set -uo pipefail
source "$(dirname "$0")/common.sh"

runs=${1:-10}
cores=$(nproc)
dir="$BUILD/win64"

# Before the namespace of enable_win32: installing needs the machine's root.
if ! command -v stress-ng >/dev/null 2>&1 && [ "${PF_STRESS_LOAD:-1}" != 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq stress-ng >/dev/null ||
    { echo "stress-ng could not be installed" >&2; exit 1; }
fi
# Not on the sealed view (stress-ng is not among the project's packages).
[ -n "${PF_WIN32_ENABLED:-}" ] || bash "$ROOT/scripts/install-deps.sh" || exit 1
enable_win32 "$@"

mkdir -p "$BUILD"
[ "${PF_STRESS_BUILD:-1}" = 0 ] || echo "== building $dir"
if [ "${PF_STRESS_BUILD:-1}" != 0 ] && ! { configure "$dir" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-x86_64.cmake" &&
       cmake --build "$dir" -j "$JOBS"; } >"$BUILD/stress.build.log" 2>&1; then
  tail -40 "$BUILD/stress.build.log"
  exit 1
fi

start_display
STRESS_PID=
cleanup() {
  if [ -n "$STRESS_PID" ]; then kill "$STRESS_PID" 2>/dev/null; wait "$STRESS_PID" 2>/dev/null; fi
  stop_display
}
trap cleanup EXIT
if [ "${PF_STRESS_LOAD:-1}" != 0 ]; then
  stress-ng --cpu "$cores" --quiet &
  STRESS_PID=$!
  echo "== stress-ng --cpu $cores is running (pid $STRESS_PID)"
fi

passed=0
start=$(date +%s)
for ((run = 1; run <= runs; run++)); do
  log="$BUILD/stress.run$run.log"
  t0=$(date +%s)
  # shellcheck disable=SC2086
  if (cd "$dir" && ctest --output-on-failure ${PF_CTEST_ARGS:-}) >"$log" 2>&1; then
    passed=$((passed + 1)); outcome=passed
  else
    outcome=FAILED
  fi
  printf 'run %2d: %s in %d s (load %s)\n' "$run" "$outcome" $(($(date +%s) - t0)) \
    "$(cut -d' ' -f1 /proc/loadavg)"
  if [ "$outcome" = FAILED ]; then
    grep -E '^\s*[0-9]+/[0-9]+ Test.*(\*\*\*|Not Run)' "$log"
    tr -d '\000\r' <"$log" | grep -E '^\[  FAILED|Failure$|Expected|Which is|Value of|Actual|waited' | head -30
  fi
done
echo "== $passed of $runs runs passed in $(($(date +%s) - start)) s"
[ "$passed" -eq "$runs" ]
