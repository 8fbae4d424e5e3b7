# Shared by the build and test scripts: where the trees live and how to
# configure them.
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${PF_BUILD_DIR:-$ROOT/build}
JOBS=${PF_JOBS:-$(nproc)}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${WINEPREFIX:-$HOME/.wine-velmora}

# Runs the calling script again from the start with 32-bit Windows programs
# enabled (see with-win32.sh), unless it already runs so. Everything Wine runs
# then shares one namespace: the display, the wine server and the desktop that
# start_display leaves running, and every program of the tests. Install
# before: inside, apt has not the machine's root.
enable_win32() {  # enable_win32 "$@"
  [ -n "${PF_WIN32_ENABLED:-}" ] || exec "$ROOT/scripts/with-win32.sh" bash "$0" "$@"
}

# Runs the calling script again from the start on a view of the machine that
# shows only what install-deps.sh installs and the base system (see
# sealed.sh): the builds and tests then give here what they give on a fresh
# machine, whatever else is installed.
enable_sealed() {  # enable_sealed "$@"
  [ -n "${PF_SEALED:-}" ] || exec "$ROOT/scripts/sealed.sh" bash "$0" "$@"
}

# Installs what is needed, then enable_win32 and enable_sealed.
prepare_machine() {  # prepare_machine "$@"
  [ -n "${PF_WIN32_ENABLED:-}" ] || bash "$ROOT/scripts/install-deps.sh" || exit 1
  enable_win32 "$@"
  enable_sealed "$@"
}

# The benchmarks' comparisons with other programs are off unless asked for
# (bench.sh): a tree that bench.sh configured builds the default again here.
configure() {  # configure <dir> [cmake args...]
  local dir=$1; shift
  cmake -S "$ROOT" -B "$dir" -G Ninja -DPF_WERROR=ON -DPF_BENCH_PEERS=OFF "$@" >"$dir.configure.log" 2>&1 || {
    cat "$dir.configure.log"; return 1; }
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
  # It must hold the 32-bit system too: a prefix made where 32-bit programs
  # could not run lacks it, and forgetting when it was last updated makes
  # wineboot add it.
  if [ -e "$WINEPREFIX/system.reg" ] && [ ! -e "$WINEPREFIX/drive_c/windows/syswow64/rundll32.exe" ]; then
    rm -f "$WINEPREFIX/.update-timestamp"
  fi
  WINEDLLOVERRIDES=mscoree,mshtml= /usr/lib/wine/wine64 wineboot -i </dev/null >/dev/null 2>&1 || true
  # No window manager runs on the virtual display: Wine would wait two
  # seconds for one at every window it hides.
  /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1 || true
  # The first program that shows a window starts Wine's desktop process,
  # which inherits that program's output: ctest would wait for it long after
  # the program has ended. So a program that waits for the whole run opens
  # the desktop itself (making the prefix may or may not have) and keeps it
  # open: Wine closes it a moment after the last program on it ends. The run
  # goes on once the desktop is there.
  local keep ready
  keep=$(mktemp -u)
  ready=$(mktemp -u)
  mkfifo "$keep" "$ready"
  ( exec 3<>"$keep" >"$ready" 2>/dev/null; rm -f "$keep"
    exec /usr/lib/wine/wine64 cmd /c \
      'rundll32 user32.dll,GetDesktopWindow >nul & echo ready & pause >nul' <&3 ) &
  DESKTOP_KEEPER_PID=$!
  read -r -t 300 _ <"$ready" || true
  rm -f "$ready"
}

stop_display() {
  wineserver -k 2>/dev/null || /usr/lib/wine/wineserver64 -k 2>/dev/null || true
  if [ -n "${DESKTOP_KEEPER_PID:-}" ]; then kill "$DESKTOP_KEEPER_PID" 2>/dev/null || true; fi
  if [ -n "${XVFB_PID:-}" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
}
