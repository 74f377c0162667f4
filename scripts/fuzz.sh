#!/usr/bin/env bash
# Builds the profile reader's fuzz target with clang and runs it for a bounded time.
# usage: scripts/fuzz.sh [SECONDS]   (default 60; FUZZ_BUILD_DIR overrides build/fuzz)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
build="${FUZZ_BUILD_DIR:-$root/build/fuzz}"

cmake --preset fuzz -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target fuzz_profile_reader

# New inputs go to a scratch corpus; the seeds in the repository stay as they are.
scratch="$build/corpus"
mkdir -p "$scratch"
"$build/tests/fuzz/fuzz_profile_reader" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 "$scratch" "$root/tests/fuzz/corpus"
