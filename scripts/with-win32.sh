#!/usr/bin/env bash
# Runs a command with 32-bit Windows programs enabled: as it is where the
# kernel executes 32-bit code, otherwise in a private user and mount namespace
# whose own binfmt_misc hands i386 programs (Wine's 32-bit loader and every
# process it starts) to qemu-i386. Nothing is registered with the machine.
#   scripts/with-win32.sh <command> [args...]
set -eu
if [ -n "${PF_WIN32_ENABLED:-}" ] || /usr/lib/wine/wine --version >/dev/null 2>&1; then
  PF_WIN32_ENABLED=1 exec "$@"
fi
qemu=/usr/bin/qemu-i386
if [ ! -x "$qemu" ]; then
  echo "with-win32.sh: this kernel cannot run 32-bit programs and $qemu is missing" \
       "(scripts/install-deps.sh installs it)" >&2
  exit 1
fi
# The i386 ELF header (executables and shared objects). F opens qemu now, so
# it is found whatever the program's root; P keeps the program's own argv[0].
magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
# Killing unshare (ctest's time limit) ends the command too.
ns=(unshare --user --map-root-user --mount --fork --kill-child=TERM)
# A container may refuse the namespace; unshare's own complaint would not say
# what it was for.
if ! err=$("${ns[@]}" true 2>&1); then
  echo "with-win32.sh: this kernel cannot run 32-bit programs, and no user namespace can be made" \
       "here to hand them to qemu-i386 (${err%%$'\n'*}): the 32-bit Windows programs cannot run" \
       "on this machine" >&2
  exit 1
fi
PF_WIN32_ENABLED=1 exec "${ns[@]}" bash -c '
  set -e
  # Needs a kernel of 6.7 or later: binfmt_misc of its own per user namespace.
  mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc 2>/dev/null ||
    { echo "with-win32.sh: this kernel cannot run 32-bit programs, and gives no namespace a binfmt_misc" \
           "of its own to hand them to qemu-i386 (kernel 6.7 or later needed)" >&2; exit 1; }
  echo ":velmora-i386:M::$1:$2:$3:FP" >/proc/sys/fs/binfmt_misc/register
  shift 3
  exec "$@"' with-win32 "$magic" "$mask" "$qemu" "$@"
