#!/usr/bin/env bash
# Runs every test: the native tree, the native tree under AddressSanitizer and
# UndefinedBehaviorSanitizer, the deliverables' form, and the Windows tests
# under Wine (with a virtual display for the dialogs) on the 32-bit build that
# ships and on the 64-bit build of the same sources, whose renders must agree.
set -uo pipefail
source "$(dirname "$0")/common.sh"

prepare_machine "$@"
mkdir -p "$BUILD"
passed=0
failed=0
summary=()

record() {  # record <suite> <log>
  local suite=$1 log=$2 line p f t
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
  if [ -n "$line" ]; then
    t=$(echo "$line" | sed -E 's/.*out of ([0-9]+).*/\1/')
    f=$(echo "$line" | sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/')
    p=$((t - f))
  else
    p=0; f=1
  fi
  record_counts "$suite" "$p" "$f"
}

record_counts() {  # record_counts <suite> <passed> <failed>
  passed=$((passed + $2)); failed=$((failed + $3))
  summary+=("$(printf '%-28s %5d passed, %d failed' "$1:" "$2" "$3")")
}

run_suite() {  # run_suite <name> <build dir> [cmake args...]
  local name=$1 dir=$2; shift 2
  local log="$BUILD/$name.test.log"
  echo "== $name"
  if ! { configure "$dir" "$@" && cmake --build "$dir" -j "$JOBS"; } >"$log" 2>&1; then
    cat "$log" | tail -40
    summary+=("$(printf '%-28s build failed' "$name:")"); failed=$((failed + 1)); return
  fi
  (cd "$dir" && ctest -j "$JOBS" --output-on-failure) >>"$log" 2>&1
  grep -E '^\s*[0-9]+/[0-9]+ Test.*(\*\*\*|Not Run)|tests passed' "$log" | tail -20
  # What the failing tests printed, for a run that can only be read afterwards.
  if grep -qE '^\s*[0-9]+/[0-9]+ Test.*(\*\*\*|Not Run)' "$log"; then
    tr -d '\000' <"$log" | grep -E '^\[ RUN|^\[  FAILED|Failure$|Expected|Which is|Value of|Actual' | tail -60
  fi
  record "$name" "$log"
}

run_suite native "$BUILD/native"
run_suite native-sanitizers "$BUILD/asan" -DPF_SANITIZE=ON -DPF_BENCHMARKS=OFF

# The deliverables: 32-bit DLLs exporting ENTRYPOINT undecorated.
echo "== deliverables"
if { configure "$BUILD/win32" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" &&
     cmake --build "$BUILD/win32" -j "$JOBS"; } >"$BUILD/win32.build.log" 2>&1; then
  bash "$ROOT/scripts/check-deliverables.sh" "$BUILD/win32/bin" >"$BUILD/deliverables.log" 2>&1
  cat "$BUILD/deliverables.log"
  record deliverables "$BUILD/deliverables.log"
else
  tail -40 "$BUILD/win32.build.log"
  summary+=("deliverables:                build failed"); failed=$((failed + 1))
fi

start_display
trap stop_display EXIT
run_suite windows-32 "$BUILD/win32" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake"
run_suite windows-64 "$BUILD/win64" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-x86_64.cmake"

# The shipped 32-bit files compute what the 64-bit build computes: each
# plug-in with its defaults applied to the sample through either tree's test
# host gives the same bytes.
echo "== renders 32-bit = 64-bit"
renders=$BUILD/renders
mkdir -p "$renders"
same=0
differ=0
for plugin in "$BUILD"/win32/bin/*.8bf; do
  name=$(basename "$plugin" .8bf)
  for bits in 32 64; do
    rm -f "$renders/$name-$bits.png"
    "$ROOT/scripts/wine-run.sh" "$BUILD/win$bits/bin/TestHost.exe" --silent \
      "$BUILD/win$bits/bin/$name.8bf" "$ROOT/samples/sample.png" "$renders/$name-$bits.png" \
      >"$renders/$name-$bits.log" 2>&1 </dev/null
  done
  if [ -s "$renders/$name-32.png" ] && cmp -s "$renders/$name-32.png" "$renders/$name-64.png"; then
    echo "$name: same"; same=$((same + 1))
  else
    echo "$name: differ"; cat "$renders/$name-32.log" "$renders/$name-64.log"; differ=$((differ + 1))
  fi
done
record_counts renders-32-64 "$same" "$differ"

echo
echo "== summary"
printf '%s\n' "${summary[@]}"
echo "total: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
