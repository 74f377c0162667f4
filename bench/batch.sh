#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Batch throughput: 100 000 trapezoid cases as CSV and as JSON lines on one core, then the CSV
# cases on 1, 2, 4 and 8 jobs (each on as many cores), timed with hyperfine; peak memory for
# 10 000 and 1 000 000 cases (it must stay flat). Prints the medians as cases a second.
#   bench/batch.sh [BUILD_DIR]      default: build/dev
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cli="${1:-$root/build/dev}/cli/corvane-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cases() {  # COUNT FORMAT
  if [[ $2 == csv ]]; then
    echo "shape,length,discharge,width,n,slope,side"
    awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++) printf "trapezoidal,500,%d,10,0.013,0.001,2\n", 100 + i % 900 }'
  else
    awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++) printf "{\"shape\":\"trapezoidal\",\"length\":\"500\",\"discharge\":\"%d\",\"width\":\"10\",\"n\":\"0.013\",\"slope\":\"0.001\",\"side\":\"2\"}\n", 100 + i % 900 }'
  fi
}
cases 100000 csv >"$work/100k.csv"
cases 100000 jsonl >"$work/100k.jsonl"
cases 400000 csv >"$work/400k.csv"
cases 10000 csv >"$work/10k.csv"
cases 1000000 csv >"$work/1m.csv"

rate() {  # CASES: the medians of the last export as cases a second
  grep -o '"median": [0-9.e+-]*' "$work/times.json" | awk -v n="$1" '{printf "%.0f\n", n / $2}'
}

hyperfine -N -w 1 -r 5 --export-json "$work/times.json" \
  "taskset -c 0 $cli batch --jobs 1 --format csv $work/100k.csv" \
  "taskset -c 0 $cli batch --jobs 1 --format jsonl $work/100k.jsonl"
one=($(rate 100000))
echo "one core: csv ${one[0]} cases/s, jsonl ${one[1]} cases/s"

hyperfine -N -w 1 -r 5 --export-json "$work/times.json" \
  "taskset -c 0 $cli batch --jobs 1 --format csv $work/400k.csv" \
  "taskset -c 0-1 $cli batch --jobs 2 --format csv $work/400k.csv" \
  "taskset -c 0-3 $cli batch --jobs 4 --format csv $work/400k.csv" \
  "taskset -c 0-7 $cli batch --jobs 8 --format csv $work/400k.csv"
jobs=($(rate 400000))
for i in 0 1 2 3; do
  n=$((1 << i))
  echo "--jobs $n: ${jobs[i]} cases/s, $(awk -v r="${jobs[i]}" -v o="${jobs[0]}" -v n=$n 'BEGIN { printf "%.2f", r / o / n }') x $n x one job"
done
for f in 10k 1m; do
  /usr/bin/time -f "$f cases: %e s, peak %M KB" "$cli" batch --format csv "$work/$f.csv" >/dev/null
done
