#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# corvane-cli as a shell script meets it: no Qt library loaded unless a drawing is asked for, nor
# anything else a call need not start with; batch inputs that never end or hold huge lines under a
# memory cap.
#   cli_limits_test.sh CLI DATA_DIR qt|batch
set -uo pipefail
cli=$1
data=$2
part=$3
status=0
fail() { echo "FAIL: $*"; status=1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
worked=(compute --shape trapezoidal --length 500 --discharge 500 --width 10 --n 0.013 --slope 0.001 --side 2)
case='{"shape":"trapezoidal","length":"500","discharge":"500","width":"10","n":"0.013","slope":"0.001","side":"2"}'

if [[ $part == qt ]]; then
# What the dynamic loader maps, dlopen included.
loads_qt() {
  LD_DEBUG=files "$@" >/dev/null 2>"$tmp/loaded"
  grep -q 'file=libQt' "$tmp/loaded"
}
ldd "$cli" | grep -q libQt && fail "corvane-cli links a Qt library: $(ldd "$cli" | grep libQt)"
for format in text json csv flo; do
  loads_qt "$cli" "${worked[@]}" --format $format && fail "compute --format $format loads Qt"
  loads_qt "$cli" "${worked[@]}" --format $format -o "$tmp/out.$format" && fail "compute -o ($format) loads Qt"
  loads_qt "$cli" open "$data/circular.flo" --format $format && fail "open --format $format loads Qt"
done
rating=(rating --shape circular --width 3 --n 0.013 --slope 0.001 --from 2 --to 60 --steps 29)
jump=(jump --shape trapezoidal --length 500 --discharge 200 --width 10 --n 0.013 --slope 0.001 --side 0
  --upstream 0.8 --downstream 3.2)
for format in text json csv; do
  loads_qt "$cli" "${rating[@]}" --format $format && fail "rating --format $format loads Qt"
done
for format in text json; do
  loads_qt "$cli" "${jump[@]}" --format $format && fail "jump --format $format loads Qt"
done
printf '%s\n' "$case" >"$tmp/cases.jsonl"
for format in csv jsonl; do
  loads_qt "$cli" batch --format $format "$tmp/cases.jsonl" && fail "batch --format $format loads Qt"
done
loads_qt "$cli" --help && fail "--help loads Qt"
# Nor the digest library, nor the standard streams (std::cout and the rest, with the classic
# locale), which cost a plain call more than all its own work.
ldd "$cli" | grep -q libnettle && fail "corvane-cli links libnettle"
nm -D --undefined-only "$cli" | grep -q _ZNSt8ios_base4InitC1Ev && fail "corvane-cli builds the standard streams at start"
# The report's drawing is the one that needs Qt: its module is loaded for it.
if [[ -e $(dirname "$cli")/corvane-cli-draw.so ]]; then
  loads_qt "$cli" "${worked[@]}" --format pdf -o "$tmp/out.pdf" || fail "compute --format pdf loads no Qt"
  [[ $(head -c 5 "$tmp/out.pdf") == %PDF- ]] || fail "compute --format pdf wrote no PDF"
fi
[[ $status == 0 ]] && echo "PASS: no Qt library loaded without a drawing"
exit $status
fi

# Under a cap of 1 GiB of address space (a batch line alone may take 1 MiB): the lines of
# input never held whole, the result records still there.
capped() { (ulimit -v 1048576 && exec "$@"); }
head -c 300M /dev/zero | capped "$cli" batch --jobs 4 - >"$tmp/zero.out" 2>"$tmp/zero.err"
rc=$?
[[ $rc == 1 ]] || fail "300 MB of NUL bytes: exit $rc, $(cat "$tmp/zero.err")"
[[ $(wc -l <"$tmp/zero.out") == 1 ]] || fail "300 MB of NUL bytes: not one error record"
grep -q '^{"line":1,"error":"line longer than 1 MiB, starting' "$tmp/zero.out" || fail "300 MB of NUL bytes: $(head -c 200 "$tmp/zero.out")"
[[ $(stat -c %s "$tmp/zero.out") -lt 1000 ]] || fail "300 MB of NUL bytes: the record quotes too much"

{ head -c 200M /dev/zero | tr '\0' x; echo; echo "$case"; } | capped "$cli" batch --jobs 2 --format jsonl - >"$tmp/long.out"
rc=$?
[[ $rc == 1 ]] || fail "a 200 MB line: exit $rc"
[[ $(wc -l <"$tmp/long.out") == 2 ]] && grep -q '"rows":\[\["0.00"' "$tmp/long.out" ||
  fail "a 200 MB line, then a case: $(head -c 300 "$tmp/long.out")"

# Memory is a window of lines in flight, not the input nor the output: 300 000 cases on 4 jobs
# (some 450 MB of records) in a few MB.
yes "$case" | head -n 300000 >"$tmp/many.jsonl"
/usr/bin/time -f %M -o "$tmp/peak" "$cli" batch --jobs 4 "$tmp/many.jsonl" | wc -l >"$tmp/count"
[[ $(cat "$tmp/count") == 300000 ]] || fail "300 000 cases gave $(cat "$tmp/count") records"
[[ $(tail -n 1 "$tmp/peak") -lt 65536 ]] || fail "300 000 cases took $(tail -n 1 "$tmp/peak") KB"

# Lines of nearly 1 MiB (a title that long is one a profile file holds) on 1 and on 256 jobs, in
# 256 MiB of address space: memory does not grow with the number of jobs.
title=$(head -c 1048000 /dev/zero | tr '\0' x)
for _ in $(seq 40); do printf '%s,"title":"%s"}\n' "${case%\}}" "$title"; done >"$tmp/wide.jsonl"
for jobs in 1 256; do
  (ulimit -v 262144 && exec "$cli" batch --jobs $jobs "$tmp/wide.jsonl") >"$tmp/wide.$jobs.out" 2>"$tmp/wide.err"
  rc=$?
  [[ $rc == 0 && $(wc -l <"$tmp/wide.$jobs.out") == 40 ]] ||
    fail "40 lines of 1 MiB on $jobs jobs in 256 MiB: exit $rc, $(head -c 300 "$tmp/wide.err")"
done
cmp -s "$tmp/wide.1.out" "$tmp/wide.256.out" || fail "lines of 1 MiB: 1 and 256 jobs wrote other bytes"
[[ $(grep -cF '"title":"xxxxxxxx' "$tmp/wide.1.out") == 40 && $(awk 'length > 1048000' "$tmp/wide.1.out" | wc -l) == 40 ]] ||
  fail "lines of 1 MiB: the records lack their titles"

# Standard output that cannot be written is a failure, and ends a batch early.
for args in "compute --shape trapezoidal --format json" "batch --jobs 4 $tmp/many.jsonl"; do
  timeout 20 "$cli" $args >/dev/full 2>"$tmp/full.err"
  rc=$?
  [[ $rc == 2 ]] && grep -qx 'corvane-cli: cannot write the standard output: No space left on device' "$tmp/full.err" ||
    fail "$args to /dev/full: exit $rc, $(cat "$tmp/full.err")"
done

# A reader that stops early: a failure to write, not an end by SIGPIPE.
for args in "compute --shape trapezoidal --format json" "batch --jobs 4 $tmp/many.jsonl"; do
  timeout 20 "$cli" $args 2>"$tmp/pipe.err" | head -c 10 >/dev/null
  rc=${PIPESTATUS[0]}
  if [[ $args == batch* ]]; then
    [[ $rc == 2 ]] && grep -qx 'corvane-cli: cannot write the standard output: Broken pipe' "$tmp/pipe.err" ||
      fail "$args into a closed pipe: exit $rc, $(cat "$tmp/pipe.err")"
  else
    [[ $rc != 141 ]] || fail "$args into a closed pipe: ended by SIGPIPE"
  fi
done

# An input without end runs on, in constant memory, until it is stopped.
timeout 5 bash -c "ulimit -v 1048576 && exec \"\$0\" batch --jobs 4 /dev/zero" "$cli" >/dev/null 2>"$tmp/dev.err"
rc=$?
[[ $rc == 124 ]] || fail "batch /dev/zero ended by itself with $rc: $(head -c 300 "$tmp/dev.err")"

[[ $status == 0 ]] && echo "PASS: bounded batch lines under a memory cap"
exit $status
