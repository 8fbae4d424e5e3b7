#!/usr/bin/env bash
# Checks the deliverables' folder: it holds the five plug-ins and no other
# .8bf, each a 32-bit Windows DLL that exports ENTRYPOINT undecorated and
# needs no runtime DLL beyond the system's own. Ends with a ctest-style line so
# the test script can count it.
set -u
dir=$1
passed=0
failed=0
for name in Orbelle Tessaro Tilmera Quadrill Vortane; do
  [ -e "$dir/$name.8bf" ] || { echo "$dir/$name.8bf: missing"; failed=$((failed + 1)); }
done
for f in "$dir"/*.8bf; do
  [ -e "$f" ] || continue
  ok=1
  case $(basename "$f" .8bf) in
    Orbelle|Tessaro|Tilmera|Quadrill|Vortane) ;;
    *) echo "$f: not a deliverable"; ok=0 ;;
  esac
  dump=$(i686-w64-mingw32-objdump -p "$f")
  echo "$dump" | grep -q 'file format pei-i386' || { echo "$f: not a 32-bit Windows DLL"; ok=0; }
  echo "$dump" | grep -Eq '\]\s+ENTRYPOINT$' || { echo "$f: ENTRYPOINT not exported undecorated"; ok=0; }
  deps=$(echo "$dump" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' |
         grep -Ev '^(kernel32|user32|gdi32|comdlg32|comctl32|advapi32|msvcrt|shell32|ole32)\.dll$' || true)
  [ -z "$deps" ] || { echo "$f: needs $deps"; ok=0; }
  if [ $ok -eq 1 ]; then echo "$f: ok"; passed=$((passed + 1)); else failed=$((failed + 1)); fi
done
total=$((passed + failed))
if [ $failed -eq 0 ]; then pct=100; else pct=$((100 * passed / total)); fi
echo "$pct% tests passed, $failed tests failed out of $total"
[ $failed -eq 0 ]
