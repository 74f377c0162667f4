#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up to the first painted main window, and peak memory, of corvane against the bare window
# with the same controls, in one run under the offscreen platform. Prints the medians.
#   bench/startup.sh [BUILD_DIR]      default: build/dev
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/dev}"
corvane="$build/bench/bench_startup"
bare="$build/bench/bench_bare_window"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
chmod 700 "$work"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work"

hyperfine -N -w 5 -r 60 --export-json "$work/times.json" "$bare" "$corvane"
medians=($(grep -o '"median": [0-9.e+-]*' "$work/times.json" | awk '{printf "%.1f\n", $2 * 1000}'))
echo "start-up median: bare ${medians[0]} ms, corvane ${medians[1]} ms"

peak() {  # median of 9 runs' maximum resident set, in KB
  for _ in 1 2 3 4 5 6 7 8 9; do /usr/bin/time -f %M "$1" 2>&1 >/dev/null | tail -n 1; done | sort -n | sed -n 5p
}
echo "peak memory median: bare $(peak "$bare") KB, corvane $(peak "$corvane") KB"
