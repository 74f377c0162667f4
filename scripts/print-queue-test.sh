#!/usr/bin/env bash
# Prints the report and the graph through a real print queue (CUPS with a cups-pdf queue as the
# default printer) and checks the PDFs it produces. Starts the queue, runs the test, stops the
# queue again (a scheduler that was already running is left alone).
#   scripts/print-queue-test.sh [BUILD_DIR]     default: build/dev
# PRINT_QUEUE names the queue's control script (start, stop, mark, wait-pdf).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/dev}"
queue="${PRINT_QUEUE:-$root/../shared/tools/print-queue.sh}"
if [[ ! -x "$queue" ]]; then
  echo "print-queue-test: skipped, no print queue script at $queue (set PRINT_QUEUE to one)" >&2
  exit 0
fi

cmake --build "$build" --target print_queue_test
"$queue" start
trap '"$queue" stop' EXIT
CORVANE_PRINT_QUEUE_SCRIPT="$queue" QT_QPA_PLATFORM=offscreen "$build/tests/print_queue_test"
