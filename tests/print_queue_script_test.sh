#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The print queue script: its queue prints to PDF as the default printer, and every way a run ends
# leaves nothing of it behind while another run's queue goes on.
#   print_queue_script_test.sh SCRIPT        exit 77 when no queue can run here
set -euo pipefail
script=$1
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

tmp=$(mktemp -d)
first=""
cleanup() {
  [[ -z "$first" ]] || PRINT_QUEUE_DIR=$first "$script" stop || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# The queue's folder, its cupsd and its cups-pdf settings are all gone.
gone() {
  local dir=$1 pid
  [[ ! -e "$dir" ]] || return 1
  [[ ! -e "/etc/cups/cups-pdf-corvane-${dir##*.}.conf" ]] || return 1
  for pid in $(pgrep -x cupsd || true); do
    grep -qaF "$dir/" "/proc/$pid/cmdline" 2>/dev/null && return 1
  done
  return 0
}
wait_gone() {
  local i
  for ((i = 0; i < 100; i++)); do
    gone "$1" && return 0
    sleep 0.1
  done
  return 1
}

# A queue started on its own, to be left running by the runs below.
status=0
"$script" start >"$tmp/first.env" || status=$?
((status != 77)) || exit 77
((status == 0)) || fail "start gives status $status"
first=$(source "$tmp/first.env" && echo "$PRINT_QUEUE_DIR")
[[ -d "$first" ]] || fail "start names no folder"

# Inside a run: the environment, the default printer, a job that comes out as an A4 PDF, and the mark.
cat >"$tmp/inside.sh" <<'EOF'
set -euo pipefail
echo "$PRINT_QUEUE_DIR" >"$1/dir"
[[ "$CUPS_SERVER" == "$PRINT_QUEUE_DIR/cups.sock" && -S "$CUPS_SERVER" ]] || { echo "CUPS_SERVER=$CUPS_SERVER"; exit 10; }
[[ "$(lpstat -d)" == "system default destination: PDF" ]] || { lpstat -d; exit 11; }
echo "one page" | lp -t "a test" >/dev/null
pdf=$("$CORVANE_PRINT_QUEUE_SCRIPT" wait-pdf 1 60) || exit 12
[[ "$pdf" == "$PRINT_QUEUE_DIR"/out/*.pdf ]] || { echo "wait-pdf: $pdf"; exit 13; }
pdfinfo "$pdf" | grep -q 'Page size: *595 x 842 pts' || { pdfinfo "$pdf"; exit 14; }
pdftotext "$pdf" - | grep -q 'one page' || exit 15
# Only new PDFs count: nothing more comes, and the wait says so.
"$CORVANE_PRINT_QUEUE_SCRIPT" mark
if "$CORVANE_PRINT_QUEUE_SCRIPT" wait-pdf 1 1 2>/dev/null; then exit 16; fi
exit 42
EOF
status=0
"$script" run bash "$tmp/inside.sh" "$tmp" || status=$?
((status == 42)) || fail "a run inside the queue gives status $status (10..16: a check inside failed)"
wait_gone "$(cat "$tmp/dir")" || fail "a finished run leaves its queue behind"

# Killed outright, a run still takes its queue with it; the other queue stays.
"$script" run bash -c 'echo "$PRINT_QUEUE_DIR $$" >"$1/killed"; exec sleep 60' _ "$tmp" &
runner=$!
for ((i = 0; i < 300; i++)); do
  [[ -s "$tmp/killed" ]] && break
  sleep 0.1
done
read -r dir child <"$tmp/killed" || fail "the killed run did not start its command"
kill -KILL "$runner"
kill "$child"
wait_gone "$dir" || fail "a killed run leaves its queue behind"

[[ $(PRINT_QUEUE_DIR=$first "$script" status) == "scheduler: running"* ]] || fail "the other runs stopped the first queue"
PRINT_QUEUE_DIR=$first "$script" stop
wait_gone "$first" || fail "stop leaves the queue behind"
first=""
echo PASS
