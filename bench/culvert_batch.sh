#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Batch of culvert lines: 4000 crossings (each a 10-discharge table with a downstream channel) on
# 1, 2, 4 and 8 jobs, each on as many cores, timed with hyperfine. Prints the medians and the
# speed-up over one core.
#   bench/culvert_batch.sh [BUILD_DIR]      default: build/dev
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cli="${1:-$root/build/dev}/cli/corvane-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

awk 'BEGIN { for (i = 0; i < 4000; i++)
  printf "{\"command\":\"culvert\",\"diameter\":%.1f,\"n\":0.012,\"length\":%d,\"inlet-invert\":100,\"outlet-invert\":%.2f,\"discharge\":%d,\"from\":10,\"to\":%d,\"steps\":9,\"channel-width\":10,\"channel-side\":2,\"channel-n\":0.03,\"channel-slope\":0.002}\n",
    3 + i % 5, 100 + i % 200, 99 - (i % 7) * 0.3, 50 + i % 100, 150 + i % 100 }' >"$work/crossings.jsonl"

hyperfine -N -w 1 -r 5 --export-json "$work/times.json" \
  "taskset -c 2 $cli batch --jobs 1 $work/crossings.jsonl" \
  "taskset -c 2-3 $cli batch --jobs 2 $work/crossings.jsonl" \
  "taskset -c 2-5 $cli batch --jobs 4 $work/crossings.jsonl" \
  "taskset -c 2-9 $cli batch --jobs 8 $work/crossings.jsonl" >/dev/null
medians=($(grep -o '"median": [0-9.e+-]*' "$work/times.json" | awk '{print $2}'))
for i in 0 1 2 3; do
  n=$((1 << i))
  awk -v n="$n" -v t="${medians[$i]}" -v t1="${medians[0]}" \
    'BEGIN { printf "%d jobs: %.3f s median, %.0f crossings/s, %.2f x one core (%.2f N)\n", n, t, 4000 / t, t1 / t, t1 / t / n }'
done
