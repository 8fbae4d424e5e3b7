#!/usr/bin/env bash
# Installs everything the build and the tests need on a fresh Debian 12 machine.
# Safe to run again: it asks apt only for what is missing.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

packages=(cmake ninja-build g++ googletest libbenchmark-dev libstb-dev
          g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-i686 libz-mingw-w64-dev
          wine wine64 xvfb imagemagick wine32:i386)
# --list: the packages, a line each, for sealed.sh; qemu-user where it is
# installed below.
if [ "${1:-}" = --list ]; then
  printf '%s\n' "${packages[@]}"
  /usr/lib/wine/wine --version >/dev/null 2>&1 || echo qemu-user
  exit 0
fi

need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
for p in "${packages[@]}"; do
  have_pkg "$p" || need+=("$p")
done

if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

# Where the kernel refuses 32-bit programs, the 32-bit Windows programs run
# through qemu-i386 (see with-win32.sh). Only the backports build is recent
# enough for Wine; installed without recommends it registers nothing with the
# machine's binfmt_misc.
if ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
  qemu=$(dpkg-query -W -f='${Version}' qemu-user 2>/dev/null || true)
  if [ -z "$qemu" ] || dpkg --compare-versions "$qemu" lt 1:10.0~; then
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    list=/etc/apt/sources.list.d/velmora-$codename-backports.sources
    if [ ! -e "$list" ]; then
      # The backports suite of the mirror the machine already uses for its
      # release, trusted with the same keys: "<uri> [<keyring>]".
      mirror=$(
        { cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null
          echo; cat /etc/apt/sources.list.d/*.sources 2>/dev/null; echo; } |
        awk -v s="$codename" '
          function found(uri, key) { print uri, key; exit }
          /^deb[[:space:]]/ {                     # one-line format
            key = ""
            if (match($0, /signed-by=[^] ]+/)) key = substr($0, RSTART + 10, RLENGTH - 10)
            sub(/^deb[[:space:]]+(\[[^]]*\][[:space:]]*)?/, "")
            split($0, f, /[[:space:]]+/)
            if (f[2] == s) found(f[1], key)
            next }
          /^[[:space:]]*$/ {                      # end of a deb822 stanza
            if (deb && suite && uri) found(uri, key)
            deb = suite = 0; uri = key = ""; next }
          tolower($1) == "types:" { for (i = 2; i <= NF; i++) if ($i == "deb") deb = 1 }
          tolower($1) == "suites:" { for (i = 2; i <= NF; i++) if ($i == s) suite = 1 }
          tolower($1) == "uris:" { uri = $2 }
          tolower($1) == "signed-by:" && $2 ~ /^\// { key = $2 }' || true)
      if [ -z "$mirror" ]; then
        echo "No apt source for $codename: cannot add $codename-backports for qemu-user" >&2
        exit 1
      fi
      read -r uri key <<<"$mirror"
      { printf 'Types: deb\nURIs: %s\nSuites: %s-backports\nComponents: main\n' "$uri" "$codename"
        [ -z "$key" ] || printf 'Signed-By: %s\n' "$key"; } | $SUDO tee "$list" >/dev/null
    fi
    echo "Installing: qemu-user from $codename-backports"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
      -t "$codename-backports" qemu-user >/dev/null
  fi
fi
