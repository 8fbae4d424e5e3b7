#!/usr/bin/env bash
# Runs a Windows program under Wine: the 64-bit loader for 64-bit programs,
# the 32-bit one for 32-bit programs, with 32-bit programs enabled either way
# (with-win32.sh), since a program of either kind may start one. Quiet unless
# WINEDEBUG says otherwise.
set -u
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${WINEPREFIX:-$HOME/.wine-velmora}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exe=$1
loader=/usr/lib/wine/wine64
if od -An -tx1 -j "$(( $(od -An -tu4 -j 60 -N4 "$exe") + 4 ))" -N2 "$exe" | grep -q '4c 01'; then
  loader=/usr/lib/wine/wine
fi
exec "$(dirname "$0")/with-win32.sh" "$loader" "$@"
