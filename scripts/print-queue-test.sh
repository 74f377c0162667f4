#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the report and the graph through a real print queue (CUPS with a cups-pdf queue as the
# default printer, started by scripts/print-queue.sh for this run only) and checks the PDFs it
# produces. ctest runs the same test the same way; this is the quick way to run it alone.
#   scripts/print-queue-test.sh [BUILD_DIR]     default: build/dev
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/dev}"

cmake --build "$build" --target print_queue_test
QT_QPA_PLATFORM=offscreen exec "$root/scripts/print-queue.sh" run "$build/tests/print_queue_test"
