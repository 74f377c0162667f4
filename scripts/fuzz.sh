#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds a fuzz target with clang and runs it for a bounded time: the profile reader, or
# corvane-cli's batch.
# usage: scripts/fuzz.sh [SECONDS] [profile_reader|batch]   (default 60, profile_reader;
#        FUZZ_BUILD_DIR overrides build/fuzz)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
target="${2:-profile_reader}"
build="${FUZZ_BUILD_DIR:-$root/build/fuzz}"
case $target in
  profile_reader) seeds="$root/tests/fuzz/corpus" scratch="$build/corpus" ;;
  batch) seeds="$root/tests/fuzz/batch-corpus" scratch="$build/corpus-batch" ;;
  *) echo "unknown fuzz target '$target'" >&2; exit 2 ;;
esac

cmake --preset fuzz -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target "fuzz_$target"

# New inputs go to a scratch corpus; the seeds in the repository stay as they are.
mkdir -p "$scratch"
"$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 "$scratch" "$seeds"
