#!/usr/bin/env bash
# Batch throughput on one core: 100 000 trapezoid cases as CSV and as JSON lines, timed with
# hyperfine, and peak memory for 10 000 and 1 000 000 cases (it must stay flat).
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
cases 10000 csv >"$work/10k.csv"
cases 1000000 csv >"$work/1m.csv"

hyperfine -N -w 1 -r 5 \
  "taskset -c 0 $cli batch --format csv $work/100k.csv" \
  "taskset -c 0 $cli batch --format jsonl $work/100k.jsonl"
for f in 10k 1m; do
  /usr/bin/time -f "$f cases: %e s, peak %M KB" "$cli" batch --format csv "$work/$f.csv" >/dev/null
done
