#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every -o format of corvane-cli on a full disk: a non-zero exit with the save's message, the
# previous file as it was, nothing left behind. Runs in a mount namespace of its own, on a
# small tmpfs filled to the last block.
#   cli_full_disk_test.sh CLI DATA_DIR        exit 77 when no mount namespace can be made
set -uo pipefail
cli=$1
data=$2
if [[ -z ${CORVANE_FULL_DISK_NS:-} ]]; then
  if ! unshare --mount --propagation private true 2>/dev/null; then
    echo "SKIP: no mount namespace can be made here (needs root or CAP_SYS_ADMIN)"
    exit 77
  fi
  exec unshare --mount --propagation private env CORVANE_FULL_DISK_NS=1 "$0" "$@"
fi
status=0
fail() { echo "FAIL: $*"; status=1; }
disk=$(mktemp -d)
mount -t tmpfs -o size=256k tmpfs "$disk" || { echo "FAIL: cannot mount a tmpfs"; exit 1; }
err=$(mktemp)
trap 'umount "$disk"; rmdir "$disk"; rm -f "$err"' EXIT
worked=(compute --shape trapezoidal --length 500 --discharge 500 --width 10 --n 0.013 --slope 0.001 --side 2)

formats=(text json csv flo)
[[ -e $(dirname "$cli")/corvane-cli-draw.so ]] && formats+=(pdf)
for format in "${formats[@]}"; do
  printf 'previous %s\n' "$format" >"$disk/old.$format"
done
head -c 1M /dev/zero >"$disk/filler" 2>/dev/null  # stops at the last block
for format in "${formats[@]}"; do
  failure="Save Error"
  [[ $format == pdf ]] && failure="Export Error"
  for target in old new; do
    "$cli" "${worked[@]}" --format "$format" -o "$disk/$target.$format" >/dev/null 2>"$err"
    rc=$?
    [[ $rc != 0 ]] || fail "$format to the $target file on a full disk: exit 0"
    grep -q "^$failure\$" "$err" && grep -q "No space left on device" "$err" ||
      fail "$format to the $target file: $(cat "$err")"
  done
  [[ $(cat "$disk/old.$format") == "previous $format" ]] || fail "$format: the previous file was changed"
  [[ -e $disk/new.$format ]] && fail "$format: a new file was left on a full disk"
done
leftovers=$(ls -A "$disk" | grep -v -e '^old\.' -e '^filler$')
[[ -z $leftovers ]] || fail "left behind: $leftovers"

[[ $status == 0 ]] && echo "PASS: ${formats[*]} on a full disk"
exit $status
