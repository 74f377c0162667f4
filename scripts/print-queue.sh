#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A real print queue for the printing tests: a CUPS scheduler of its own (its own configuration,
# socket, spool and logs in one temporary folder, no network port) with one cups-pdf queue "PDF" as
# its default printer, A4, whose jobs end up as PDF files in that folder.
#
#   print-queue.sh run COMMAND [ARG...]
#       Starts a queue, runs COMMAND with the environment below, stops the queue (also when COMMAND
#       fails or the run is interrupted) and exits with COMMAND's status.
#   print-queue.sh start
#       Starts a queue and prints the environment for it as shell assignments:
#       eval "$(scripts/print-queue.sh start)"; ...; scripts/print-queue.sh stop
#   print-queue.sh stop          stops the queue of PRINT_QUEUE_DIR and removes its folder
#   print-queue.sh mark          the PDFs now in the queue's output count as old
#   print-queue.sh wait-pdf N [SECONDS]
#       Waits (default 60 s) until N new, complete PDFs have come out, prints their paths oldest
#       first, and counts them as old from then on. Status 1 on time-out, with a diagnosis on stderr.
#   print-queue.sh status        the scheduler, the queue and the output of PRINT_QUEUE_DIR
#
# Environment of a started queue: PRINT_QUEUE_DIR (its folder), CUPS_SERVER (its socket, which every
# CUPS client and Qt use), PRINTER and LPDEST (the queue, over any lpoptions of the user), and
# CORVANE_PRINT_QUEUE_SCRIPT (this script, for the tests' mark and wait-pdf).
#
# Each queue is private to its run, so concurrent runs neither share nor wait for anything: the
# script takes no lock (a caller may still hold one of its own around it without a deadlock), and
# the system's own scheduler, queues and /etc/cups/cups-pdf.conf are left as they are. The
# one file outside the folder is the cups-pdf settings of this queue, /etc/cups/cups-pdf-NAME.conf
# (the backend reads its settings from there only), removed again by stop.
#
# Needs root (cupsd runs the cups-pdf backend as root only when it is, and only root's backend can
# write the PDFs) and the packages cups, cups-client and printer-driver-cups-pdf (scripts/setup.sh
# installs them). Works without systemd or any init system. Exit status 77 when it cannot run here.
set -euo pipefail
export LC_ALL=C  # lpstat's words are read below

self="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")"
queue=PDF
paper=A4
cupsd=/usr/sbin/cupsd
backend=/usr/lib/cups/backend/cups-pdf
model=lsb/usr/cups-pdf/CUPS-PDF_opt.ppd

say() { printf 'print-queue: %s\n' "$*" >&2; }
die() { say "$*"; exit 1; }
cannot() { say "cannot run here: $*"; exit 77; }
usage() { sed -n '2,/^set -euo/p' "$self" | sed '$d; s/^# \{0,1\}//' >&2; exit 2; }

need_dir() {
  [[ -n "${PRINT_QUEUE_DIR:-}" && -f "$PRINT_QUEUE_DIR/cupsd.conf" ]] ||
    die "PRINT_QUEUE_DIR does not name a started queue (${PRINT_QUEUE_DIR:-unset})"
  dir=$PRINT_QUEUE_DIR
  out=$dir/out
}

client() { CUPS_SERVER="$dir/cups.sock" "$@"; }
running() { client lpstat -r 2>/dev/null | grep -q 'scheduler is running'; }
instance() { echo "corvane-${dir##*.}"; }

# The pid of the cupsd this folder's start started, if that process still runs; else nothing.
our_cupsd() {
  local pid start
  read -r pid start 2>/dev/null <"$dir/cupsd.pid" || return 0
  [[ "$(readlink "/proc/$pid/exe" 2>/dev/null)" == "$cupsd" ]] || return 0
  [[ "$(cut -d' ' -f22 "/proc/$pid/stat" 2>/dev/null)" == "$start" ]] || return 0
  echo "$pid"
}

write_config() {
  mkdir -p "$dir"/{ppd,ssl,spool/tmp,state,cache,log,pdf-spool,out}
  chmod 1777 "$out"
  cat >"$dir/cups-files.conf" <<EOF
ServerRoot $dir
StateDir $dir/state
CacheDir $dir/cache
RequestRoot $dir/spool
TempDir $dir/spool/tmp
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
SystemGroup root
User lp
Group lp
EOF
  cat >"$dir/cupsd.conf" <<EOF
Listen $dir/cups.sock
Browsing No
WebInterface No
DefaultShared No
LogLevel warn
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  # TitlePref 1: the file is named from the job's title; Label 2: and its job number, always.
  cat >"/etc/cups/cups-pdf-$(instance).conf" <<EOF
Out $out
AnonDirName $out
Spool $dir/pdf-spool
Log $dir/log
UserUMask 0022
AnonUMask 0022
Label 2
TitlePref 1
EOF
}

# Leaves the caller's descriptors to it: a test runner reading its output would otherwise wait for
# whatever this shell starts in the background to end.
close_fds() {
  local fd
  for fd in /proc/"$BASHPID"/fd/*; do
    fd=${fd##*/}
    if ((fd > 2)); then eval "exec $fd>&-"; fi
  done
}

start_cupsd() {
  "$cupsd" -t -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >"$dir/log/check.log" 2>&1 ||
    { cat "$dir/log/check.log" >&2; die "cupsd does not accept the configuration"; }
  # Its own session, a clean environment, none of the caller's descriptors.
  (
    close_fds
    exec setsid env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin "$cupsd" -f -c "$dir/cupsd.conf" \
      -s "$dir/cups-files.conf" </dev/null >>"$dir/log/cupsd.log" 2>&1
  ) &
  local pid=$! i
  for ((i = 0; i < 1500; i++)); do  # 30 s
    running && break
    kill -0 "$pid" 2>/dev/null || { tail -n 20 "$dir/log/cupsd.log" "$dir/log/error_log" >&2 2>/dev/null; die "cupsd ended at once"; }
    sleep 0.02
  done
  running || die "cupsd $pid does not answer on $dir/cups.sock after 30 s"
  echo "$pid $(cut -d' ' -f22 "/proc/$pid/stat")" >"$dir/cupsd.pid"
}

add_queue() {
  local err
  err=$(client lpadmin -p "$queue" -E -v "cups-pdf:/$(instance)" -m "$model" -o PageSize="$paper" \
    -o printer-is-shared=false -o pdftops-renderer-default=pdftocairo 2>&1) || die "lpadmin -p $queue: $err"
  err=$(client lpadmin -d "$queue" 2>&1) || die "lpadmin -d $queue: $err"
}

do_start() {
  [[ $(id -u) == 0 ]] || cannot "needs root (cupsd runs the cups-pdf backend as root only when it is)"
  local f
  for f in "$cupsd" "$backend" /usr/sbin/lpadmin /usr/bin/lpstat; do
    [[ -e "$f" ]] || cannot "$f is missing (scripts/setup.sh installs cups, cups-client and printer-driver-cups-pdf)"
  done
  # cupsd runs a backend as root only when no one else may run it; as lp, cups-pdf writes nothing
  # and still reports the job done. Debian's package sets this mode.
  [[ "$(stat -c '%a %U' "$backend")" == "700 root" ]] || die "$backend must be mode 0700, owned by root"
  # Under /tmp because the filters run as lp and must reach the spool.
  dir=$(mktemp -d /tmp/corvane-print.XXXXXX)
  chmod 755 "$dir"
  out=$dir/out
  trap 'do_stop' EXIT
  write_config
  start_cupsd
  add_queue
  trap - EXIT
  : >"$dir/seen"
}

do_stop() {
  local pid i
  pid=$(our_cupsd)
  if [[ -n "$pid" ]]; then
    kill -TERM "$pid" 2>/dev/null || true
    for ((i = 0; i < 200; i++)); do  # 10 s
      [[ -n "$(our_cupsd)" ]] || break
      sleep 0.05
    done
    [[ -z "$(our_cupsd)" ]] || { say "cupsd $pid ignored SIGTERM for 10 s"; kill -KILL "$pid" 2>/dev/null || true; }
  fi
  rm -f "/etc/cups/cups-pdf-$(instance).conf"
  # Only a folder this script made, as start names them.
  [[ "$dir" == /tmp/corvane-print.* && -f "$dir/cupsd.conf" ]] && rm -rf "$dir"
  return 0
}

print_env() {
  printf 'export %s=%q\n' PRINT_QUEUE_DIR "$dir" CUPS_SERVER "$dir/cups.sock" PRINTER "$queue" \
    LPDEST "$queue" CORVANE_PRINT_QUEUE_SCRIPT "$self"
}

# PDFs in the output, oldest first; complete once Ghostscript has written the end of the file.
pdfs() { find "$out" -maxdepth 1 -type f -name '*.pdf' -printf '%T@ %f\n' | sort -n | cut -d' ' -f2-; }
complete() { [[ -s "$1" ]] && tail -c 1024 "$1" | grep -aq '%%EOF'; }

wait_pdf() {
  local count=$1 seconds=${2:-60}
  [[ "$count" =~ ^[0-9]+$ && "$seconds" =~ ^[0-9]+$ ]] || usage
  local -A seen=()
  local f got=() deadline=$((SECONDS + seconds))
  while IFS= read -r f; do seen[$f]=1; done <"$dir/seen"
  while :; do
    got=()
    while IFS= read -r f; do
      ((${#got[@]} < count)) || break
      [[ -z "${seen[$f]:-}" ]] && complete "$out/$f" && got+=("$f")
    done < <(pdfs)
    ((${#got[@]} < count && SECONDS < deadline)) || break
    sleep 0.05
  done
  for f in "${got[@]}"; do
    echo "$out/$f"
    echo "$f" >>"$dir/seen"
  done
  ((${#got[@]} == count)) && return 0
  say "time-out after $seconds s: ${#got[@]} of $count new PDFs in $out"
  {
    echo "jobs not done:"
    client lpstat -o 2>&1
    echo "scheduler log:"
    tail -n 5 "$dir/log/error_log" 2>&1
    echo "cups-pdf log:"
    tail -q -n 5 "$dir"/log/cups-pdf*_log 2>&1
  } | sed 's/^/  /' >&2
  return 1
}

cmd=${1:-}
(($#)) && shift
case "$cmd" in
  start)
    (($# == 0)) || usage
    do_start
    print_env
    ;;
  run)
    (($#)) || usage
    do_start
    trap 'do_stop' EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    # Should this shell be killed outright, the queue still goes within a second.
    (
      close_fds
      while kill -0 $$ 2>/dev/null; do sleep 1; done
      do_stop
    ) </dev/null >/dev/null 2>&1 &
    status=0
    (eval "$(print_env)" && exec "$@") || status=$?
    exit "$status"
    ;;
  stop)
    (($# == 0)) || usage
    need_dir
    do_stop
    ;;
  mark)
    (($# == 0)) || usage
    need_dir
    pdfs >"$dir/seen.new" && mv "$dir/seen.new" "$dir/seen"
    ;;
  wait-pdf)
    (($# == 1 || $# == 2)) || usage
    need_dir
    wait_pdf "$@"
    ;;
  status)
    (($# == 0)) || usage
    need_dir
    pid=$(our_cupsd)
    running && echo "scheduler: running (cupsd ${pid:-not started here})" || { echo "scheduler: not running"; exit 1; }
    client lpstat -d -p "$queue" -v "$queue"
    echo "page size: $(client lpoptions -p "$queue" -l | sed -n 's/^PageSize.*\*\([^ ]*\).*/\1/p')"
    echo "jobs not done: $(client lpstat -o | wc -l)"
    echo "out: $out ($(pdfs | wc -l) PDFs)"
    ;;
  *) usage ;;
esac
