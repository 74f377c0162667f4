#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window loads its drawing module as corvane-cli loads its own: only as this build made it. A
# module planted beside the program never runs, and a truncated one is refused instead of ending
# the window with SIGBUS.
#   ui_module_test.sh PROBE MODULE PLANTED_MODULE
set -uo pipefail
probe=$1
module=$2
planted=$3
status=0
fail() { echo "FAIL: $*"; status=1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export CORVANE_PLANTED_MARK=$tmp/mark

mkdir "$tmp/beside"
cp "$probe" "$tmp/beside/probe"
for kind in real planted truncated; do
  case $kind in
    real) cp "$module" "$tmp/beside/corvane-draw.so" ;;
    planted) cp "$planted" "$tmp/beside/corvane-draw.so" ;;
    truncated) head -c $(($(stat -c %s "$module") / 2)) "$module" >"$tmp/beside/corvane-draw.so" ;;
  esac
  rm -f "$tmp/mark"
  got=$(cd "$tmp" && "$tmp/beside/probe" 2>&1)
  rc=$?
  [[ -e $tmp/mark ]] && got="the planted module ran"
  if [[ $kind == real ]]; then
    [[ $rc == 0 && $got == loaded ]] || fail "the module this build made: $got (status $rc)"
  else
    [[ $rc == 1 && $got == "refused $tmp/beside/corvane-draw.so is not the drawing module this program was built with (damaged or replaced)" ]] ||
      fail "a $kind module beside the program: $got (status $rc)"
  fi
done

[[ $status == 0 ]] && echo "PASS: only the window's own drawing module is loaded"
exit $status
