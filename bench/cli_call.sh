#!/usr/bin/env bash
# One corvane-cli call as a script makes it: compute the worked example as JSON, against the plain
# C++ program that computes the same profile and prints the same JSON (bench/plain_compute.cpp),
# in one hyperfine run. Prints the medians and their ratio.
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

hyperfine -N -w 20 -r 300 --export-json "$work/times.json" "$plain" "$cli $args"
medians=($(grep -o '"median": [0-9.e+-]*' "$work/times.json" | awk '{printf "%.3f\n", $2 * 1000}'))
echo "per-call median: plain ${medians[0]} ms, corvane-cli ${medians[1]} ms," \
  "ratio $(awk -v a="${medians[1]}" -v b="${medians[0]}" 'BEGIN { printf "%.2f", a / b }')"
