# Shared by the build and test scripts: where the trees live and how to
# configure them.
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${PF_BUILD_DIR:-$ROOT/build}
JOBS=${PF_JOBS:-$(nproc)}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${WINEPREFIX:-$HOME/.wine-velmora}

# Can this kernel execute 32-bit programs? Some virtual machines cannot; the
# Windows tests then run as 64-bit builds of the same sources.
can_run_32bit() {
  /usr/lib/wine/wine --version >/dev/null 2>&1
}

configure() {  # configure <dir> [cmake args...]
  local dir=$1; shift
  cmake -S "$ROOT" -B "$dir" -G Ninja -DPF_WERROR=ON "$@" >"$dir.configure.log" 2>&1 || {
    cat "$dir.configure.log"; return 1; }
}

build_all() {
  mkdir -p "$BUILD"
  configure "$BUILD/native" && cmake --build "$BUILD/native" -j "$JOBS"
  configure "$BUILD/win32" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" &&
    cmake --build "$BUILD/win32" -j "$JOBS"
  configure "$BUILD/win64" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-x86_64.cmake" &&
    cmake --build "$BUILD/win64" -j "$JOBS"
}

# The Windows tree whose programs this machine can run.
runnable_windows_tree() {
  if can_run_32bit; then echo "$BUILD/win32"; else echo "$BUILD/win64"; fi
}

start_display() {
  if [ -z "${DISPLAY:-}" ]; then
    local n=90
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    export DISPLAY=:$n
    Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    sleep 1
  fi
  # One wine server for the whole run: starting it per program is slow. It
  # needs the prefix's folder to exist.
  mkdir -p "$WINEPREFIX"
  wineserver -p 2>/dev/null || /usr/lib/wine/wineserver64 -p 2>/dev/null || true
  # Make the prefix here, not in the first test program: Wine's own
  # processes (desktop, services) that it starts inherit that program's
  # output, and ctest would wait on them long after the program has ended.
  WINEDLLOVERRIDES=mscoree,mshtml= /usr/lib/wine/wine64 wineboot -i </dev/null >/dev/null 2>&1 || true
  # No window manager runs on the virtual display: Wine would wait two
  # seconds for one at every window it hides.
  /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1 || true
  # Wine closes its desktop a moment after the last program on it ends; the
  # next program would start a new desktop process that inherits its output,
  # and ctest would wait for that process too. A program that waits for the
  # whole run keeps the desktop open.
  local keep
  keep=$(mktemp -u)
  mkfifo "$keep"
  ( exec 3<>"$keep"; rm -f "$keep"; exec /usr/lib/wine/wine64 cmd /c pause <&3 >/dev/null 2>&1 ) &
  DESKTOP_KEEPER_PID=$!
}

stop_display() {
  wineserver -k 2>/dev/null || /usr/lib/wine/wineserver64 -k 2>/dev/null || true
  if [ -n "${DESKTOP_KEEPER_PID:-}" ]; then kill "$DESKTOP_KEEPER_PID" 2>/dev/null || true; fi
  if [ -n "${XVFB_PID:-}" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
}
