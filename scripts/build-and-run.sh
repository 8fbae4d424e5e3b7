#!/usr/bin/env bash
# Installs what is needed, builds the 32-bit plug-ins and the 32-bit test
# host, and runs the main job: Orbelle with its default parameters applied to
# the bundled sample image through the test host (PF_MAIN_PLUGIN names
# another plug-in). --silent runs it as an action without a dialog, so
# nothing waits for a click. The tests and benchmarks are left to test.sh,
# which builds them in the same trees.
set -euo pipefail
source "$(dirname "$0")/common.sh"

prepare_machine "$@"

# The shipped files: the 32-bit plug-in in the 32-bit test host.
tree=$BUILD/win32
mkdir -p "$BUILD"
configure "$tree" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake"
cmake --build "$tree" -j "$JOBS" --target deliverables
mkdir -p "$ROOT/out"
start_display
trap stop_display EXIT
plugin=${PF_MAIN_PLUGIN:-Orbelle}
"$ROOT/scripts/wine-run.sh" "$tree/bin/TestHost.exe" --silent "$tree/bin/$plugin.8bf" \
  "$ROOT/samples/sample.png" "$ROOT/out/sample-$plugin.png"
echo "Deliverables (32-bit Windows): $(ls "$BUILD"/win32/bin/*.8bf | tr '\n' ' ')"
echo "Wrote out/sample-$plugin.png"
