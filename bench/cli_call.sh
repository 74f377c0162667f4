#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One corvane-cli call as a script makes it: compute the worked example as JSON, against the plain
# C++ program that computes the same profile and prints the same JSON (bench/plain_compute.cpp).
# Seven hyperfine rounds, the two taking turns, so that a busy machine weighs on both alike; prints
# the median of the rounds' medians and their ratio. Then `--version` the same way, against the
# plain program printing the same line.
#   bench/cli_call.sh [BUILD_DIR]      default: build/dev
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/dev}"
cli="$build/cli/corvane-cli"
plain="$build/bench/bench_plain_compute"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
args="compute --shape trapezoidal --length 500 --discharge 500 --width 10 --n 0.013 --slope 0.001 --side 2 --format json"

"$plain" >"$work/plain.json"
"$cli" $args >"$work/cli.json"
cmp "$work/plain.json" "$work/cli.json" || { echo "the yardstick prints other JSON" >&2; exit 1; }

[[ $("$plain" --version) == $("$cli" --version) ]] || { echo "the yardstick prints another version" >&2; exit 1; }

median() { sort -g | sed -n 4p; }
# compare LABEL PLAIN_COMMAND CLI_COMMAND
compare() {
  rm -f "$work/medians"
  for round in 1 2 3 4 5 6 7; do
    hyperfine -N -w 10 -r 60 --export-csv "$work/round.csv" "$2" "$3" >/dev/null 2>&1
    # command,mean,stddev,median,...: the medians in seconds, plain first
    awk -F, 'NR > 1 { print $4 }' "$work/round.csv" | paste -sd' ' >>"$work/medians"
  done
  local plainMs cliMs
  plainMs=$(awk '{ print $1 * 1000 }' "$work/medians" | median)
  cliMs=$(awk '{ print $2 * 1000 }' "$work/medians" | median)
  echo "$1 per-call median of 7 rounds: plain $plainMs ms, corvane-cli $cliMs ms," \
    "ratio $(awk -v a="$cliMs" -v b="$plainMs" 'BEGIN { printf "%.2f", a / b }')"
}
compare "compute --format json:" "$plain" "$cli $args"
compare "--version:" "$plain --version" "$cli --version"
