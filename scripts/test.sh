#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything, the web edition too, and runs every test: the profile reader's fuzzer for a bounded time, then the
# unit, window and printing suites (the printing tests start a real print queue of their own).
#   CORVANE_FUZZ_SECONDS   fuzzing time (default 60; 0 skips it)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
cmake --build "$root/build/dev"
# The web edition: its node entry is held against corvane-cli by the tests below.
echo "== the web edition (WebAssembly)"
cmake --preset web -S "$root" >/dev/null
cmake --build "$root/build/web"
cd "$root"

seconds="${CORVANE_FUZZ_SECONDS:-60}"
if [[ "$seconds" != 0 ]]; then
  echo "== fuzzing the profile reader for ${seconds} s"
  "$root/scripts/fuzz.sh" "$seconds" 2>&1 | tail -n 12
fi

echo "== unit, command, window and printing tests"
QT_QPA_PLATFORM=offscreen ctest --preset dev
