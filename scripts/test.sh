#!/usr/bin/env bash
# Builds everything and runs every test: the profile reader's fuzzer for a bounded time, the
# printing tests against a real print queue, then the unit and window suites.
#   CORVANE_FUZZ_SECONDS   fuzzing time (default 60; 0 skips it)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
cmake --build "$root/build/dev"
cd "$root"

seconds="${CORVANE_FUZZ_SECONDS:-60}"
if [[ "$seconds" != 0 ]]; then
  echo "== fuzzing the profile reader for ${seconds} s"
  "$root/scripts/fuzz.sh" "$seconds" 2>&1 | tail -n 12
fi

if [[ -x "$root/scripts/print-queue-test.sh" ]]; then
  echo "== printing through a real print queue"
  "$root/scripts/print-queue-test.sh"
fi

echo "== unit, command and window tests"
QT_QPA_PLATFORM=offscreen ctest --preset dev
