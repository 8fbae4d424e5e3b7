#!/usr/bin/env bash
# Runs a command on a view of this machine as a fresh one would be after
# install-deps.sh: under /usr only the base system (essential and required
# packages), the packages that install-deps.sh installs and what they depend
# on can be seen; /usr/local and /opt are empty. A build run so cannot pick
# up an optional package that happens to be installed here, so it fails here
# where it would fail on a fresh machine. (CMake's per-user package registry
# is switched off in CMakeLists.txt.)
#   scripts/sealed.sh <command> [args...]
# Nothing changes on the machine: the view is an overlay in a private mount
# namespace that ends with the command. Where no such namespace or mount can
# be made (a container that refuses them), it says so in one line and runs
# the command on the machine as it is: the view only guards against optional
# packages, which the build never looks for unless asked.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# A clean environment but for HOME (a Wine prefix links its user folders to
# it, and outlives this view), the project's own settings, Wine's and the
# display's.
run_clean() {  # run_clean <command> [args...]
  local keep=(PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$HOME" LANG=C.UTF-8 TERM="${TERM:-dumb}") name _
  while IFS='=' read -r name _; do
    case $name in PF_*|WINE*|DISPLAY|CI) keep+=("$name=${!name}") ;; esac
  done < <(env)
  exec env -i "${keep[@]}" "$@"
}

unsealed() {  # unsealed <why, unshare's or mount's own words> <command> [args...]
  echo "sealed.sh: cannot make the private view that hides other installed packages" \
       "(${1%%$'\n'*}); running on the machine as it is" >&2
  shift
  export PF_SEALED=1
  run_clean "$@"
}

if [ -z "${PF_SEALED:-}" ]; then
  # Outside a namespace of our own, an ordinary user needs one to mount.
  if unshare --mount true 2>/dev/null; then
    ns=(unshare --mount)
  elif err=$(unshare --user --map-root-user --mount true 2>&1); then
    ns=(unshare --user --map-root-user --mount)
  else
    unsealed "${err:-unshare failed}" "$@"
  fi
  PF_SEALED=1 exec "${ns[@]}" bash "$0" "$@"
fi

view=$(mktemp -d /tmp/velmora-sealed.XXXXXX)
if ! err=$(mount -t tmpfs tmpfs "$view" 2>&1); then
  rmdir "$view"
  unsealed "${err:-mount of a tmpfs failed}" "$@"
fi
mkdir -p "$view/upper" "$view/work" "$view/lists"
lists=$view/lists

# What a fresh machine has: the base system and install-deps.sh's packages,
# with everything they depend on (every alternative of a dependency counts).
{ dpkg-query -W -f='${Package} ${Essential} ${Priority}\n' | awk '$2 == "yes" || $3 == "required" { print $1 }'
  bash "$ROOT/scripts/install-deps.sh" --list; } | sed 's/:.*//' | sort -u >"$lists/roots"
apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances $(cat "$lists/roots") 2>/dev/null |
  grep -v '^ ' | sed 's/:.*//' | cat - "$lists/roots" | sort -u >"$lists/allowed"
dpkg-query -W -f='${Package}\n' | sed 's/:.*//' | sort -u | comm -13 "$lists/allowed" - >"$lists/hidden"

# The files each set owns, from dpkg's lists (a package's list may carry its
# architecture in the name).
owned() {  # owned <package list>
  ( cd /var/lib/dpkg/info && ls -- *.list ) |
    awk -v want="$1" 'BEGIN { while ((getline p < want) > 0) w[p] = 1 }
                      { p = $0; sub(/\.list$/, "", p); sub(/:.*/, "", p); if (p in w) print "/var/lib/dpkg/info/" $0 }' |
    xargs -r -d '\n' cat | grep '^/usr/' | sort -u
}
owned "$lists/allowed" >"$lists/allowed-files"
owned "$lists/hidden" >"$lists/hidden-files"

# Hidden where a build looks (headers, libraries to link, programs, CMake's
# and pkg-config's files): each hidden path goes whole, a folder with all that is
# in it, unless an allowed file lies in it or under it. /usr/local's folders
# go whole.
awk -v allowed="$lists/allowed-files" '
  BEGIN {
    while ((getline line < allowed) > 0) {
      keep[line] = 1
      for (p = line; sub(/\/[^\/]*$/, "", p) && p != "";) keep[p] = 1
    }
  }
  !/^\/usr\/(include|lib|lib32|lib64|libx32|bin|sbin|share\/(cmake[^\/]*|pkgconfig|aclocal))(\/|$)/ { next }
  /\.so\.[0-9][^\/]*$/ { next }                # what programs load, not what links
  {
    if ($0 in keep) next
    for (p = $0; sub(/\/[^\/]*$/, "", p) && p != "";) if (p in gone) next
    gone[$0] = 1
    print
  }' "$lists/hidden-files" >"$lists/whiteouts"
for p in /usr/local/*; do
  [ -e "$p" ] && echo "$p" >>"$lists/whiteouts"
done

# An overlay whiteout is a character device 0:0 in the upper layer, which
# stands for /usr.
while read -r p; do
  if [ -e "$p" ] || [ -L "$p" ]; then echo "${p#/usr}"; fi
done <"$lists/whiteouts" >"$lists/present"
sed 's#/[^/]*$##' "$lists/present" | sort -u | sed "s#^#$view/upper#" | xargs -r mkdir -p
if ! err=$(sed "s#^#$view/upper#" "$lists/present" |
           xargs -r -n 200 sh -c 'for f; do mknod "$f" c 0 0 || exit 255; done' sh 2>&1); then
  unsealed "${err:-mknod of an overlay whiteout failed}" "$@"
fi
if ! err=$(mount -t overlay overlay -o "lowerdir=/usr,upperdir=$view/upper,workdir=$view/work" /usr 2>&1); then
  unsealed "${err:-mount of an overlay over /usr failed}" "$@"
fi
if ! err=$(mount -t tmpfs tmpfs /opt 2>&1); then
  umount /usr
  unsealed "${err:-mount of a tmpfs over /opt failed}" "$@"
fi

echo "sealed.sh: $(wc -l <"$lists/hidden") installed packages hidden, $(wc -l <"$lists/allowed") seen" >&2
run_clean "$@"
