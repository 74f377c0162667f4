#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# corvane-cli loads its drawing module only from its own folder and only as this build made it:
# a module planted beside it or in the current folder, or a damaged one, is refused with a
# message and never runs.
#   cli_module_test.sh CLI PLANTED_MODULE DATA_DIR
set -uo pipefail
cli=$1
planted=$2
data=$3
plantedQt=${4:-}
module=$(dirname "$cli")/corvane-cli-draw.so
[[ -f $module ]] || { echo "SKIP: no drawing module in this build"; exit 77; }
status=0
fail() { echo "FAIL: $*"; status=1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export CORVANE_PLANTED_MARK=$tmp/mark

# Runs the program at $1 from the current folder: "refused MESSAGE" or "drawn".
draw() {
  local rc=0
  rm -f "$tmp/out.pdf" "$tmp/mark"
  "$1" open "$data/trapezoid.flo" --format pdf -o "$tmp/out.pdf" 2>"$tmp/err" || rc=$?
  [[ -e $tmp/mark ]] && { echo "the planted module ran"; return; }
  if [[ $rc == 0 && $(head -c 5 "$tmp/out.pdf" 2>/dev/null) == %PDF- ]]; then echo drawn
  elif [[ $rc == 2 && ! -e $tmp/out.pdf ]]; then echo "refused $(grep -o 'module.*' "$tmp/err" | head -n 1)"
  else echo "exit $rc: $(head -c 300 "$tmp/err")"; fi
}

# A copy of the program in a folder of its own, with a drawing module beside it.
mkdir "$tmp/beside"
cp "$cli" "$tmp/beside/corvane-cli"
for kind in real planted truncated; do
  case $kind in
    real) cp "$module" "$tmp/beside/corvane-cli-draw.so" ;;
    planted) cp "$planted" "$tmp/beside/corvane-cli-draw.so" ;;
    truncated) head -c $(($(stat -c %s "$module") / 2)) "$module" >"$tmp/beside/corvane-cli-draw.so" ;;
  esac
  got=$(cd "$tmp" && draw "$tmp/beside/corvane-cli")
  if [[ $kind == real ]]; then
    [[ $got == drawn ]] || fail "the module this build made, beside the program: $got"
  else
    [[ $got == "refused module this program was built with (damaged or replaced)" ]] ||
      fail "a $kind module beside the program: $got"
  fi
done
# Without a runtime folder of the session, a drawing says nothing about it and leaves no folder.
cp "$module" "$tmp/beside/corvane-cli-draw.so"
mkdir "$tmp/rt"
(cd "$tmp" && env -u XDG_RUNTIME_DIR TMPDIR="$tmp/rt" "$tmp/beside/corvane-cli" open "$data/trapezoid.flo" \
  --format pdf -o "$tmp/rt.pdf" 2>"$tmp/rt.err") || fail "a drawing without XDG_RUNTIME_DIR failed"
[[ ! -s $tmp/rt.err && -z $(ls -A "$tmp/rt") ]] ||
  fail "a drawing without XDG_RUNTIME_DIR: $(cat "$tmp/rt.err"), left $(ls -A "$tmp/rt")"

# The same length as the real one but not its bytes.
{ cat "$planted"; head -c $(($(stat -c %s "$module") - $(stat -c %s "$planted"))) /dev/zero; } \
  >"$tmp/beside/corvane-cli-draw.so"
got=$(cd "$tmp" && draw "$tmp/beside/corvane-cli")
[[ $got == "refused module this program was built with (damaged or replaced)" ]] ||
  fail "a planted module of the real one's size: $got"

# A qt.conf beside the program that sends Qt to a folder of plug-ins, and a platforms/ folder
# beside it, each holding a stranger's "offscreen" platform.
if [[ -n $plantedQt ]]; then
  mkdir -p "$tmp/qt/platforms" "$tmp/evil/platforms"
  cp "$cli" "$module" "$tmp/qt/"
  cp "$plantedQt" "$tmp/qt/platforms/libqoffscreen.so"
  cp "$plantedQt" "$tmp/evil/platforms/libqoffscreen.so"
  printf '[Paths]\nPrefix=%s\nPlugins=%s\n' "$tmp/evil" "$tmp/evil" >"$tmp/qt/qt.conf"
  cp "$tmp/qt/qt.conf" "$tmp/qt/qt6.conf"
  got=$(cd "$tmp" && draw "$tmp/qt/corvane-cli")
  [[ $got == drawn ]] || fail "a qt.conf and a platforms/ folder beside the program: $got"
fi

# A program whose path is longer than the system hands out: its folder cannot be known, and a
# module in the current folder is not taken for its own.
name=$(printf 'd%.0s' {1..200})
mkdir "$tmp/deep" "$tmp/plant"
cp "$planted" "$tmp/plant/corvane-cli-draw.so"
(
  cd "$tmp/deep" || exit 1
  for _ in $(seq 24); do mkdir "$name" && cd "$name" || exit 1; done
  cp "$cli" corvane-cli && cp "$module" corvane-cli-draw.so
) || fail "cannot make a folder deeper than 4 KiB"
deep=$(cd "$tmp/deep" && for _ in $(seq 24); do cd "$name" || exit; done && exec 3<. && cd "$tmp/plant" &&
  draw /dev/fd/3/corvane-cli)
[[ $deep == "refused module corvane-cli-draw.so is not loaded" ]] || fail "a program path over 4 KiB: $deep"
grep -q "own folder cannot be read" "$tmp/err" || fail "no reason given: $(cat "$tmp/err")"

[[ $status == 0 ]] && echo "PASS: only the program's own drawing module is loaded"
exit $status
