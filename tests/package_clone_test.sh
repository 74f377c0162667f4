#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/package.sh in a fresh clone of the source's commit, with no build folder yet: it has to
# build everything the package holds by itself.
#   package_clone_test.sh SOURCE_DIR        exit 77 when the source is no git checkout or a tool is missing
set -euo pipefail
src=$1
for tool in git cmake cpack dpkg-deb; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
commit=$(git -C "$src" rev-parse HEAD 2>/dev/null) || { echo "SKIP: $src is not a git checkout"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
git clone -q --no-checkout "$src" "$tmp/src"
git -C "$tmp/src" checkout -q "$commit"
deb=$("$tmp/src/scripts/package.sh") || { echo "FAIL: scripts/package.sh in a fresh clone"; exit 1; }
[[ -f $deb ]] || { echo "FAIL: no package was made"; exit 1; }
dpkg-deb -c "$deb" >"$tmp/files"
grep -q '/usr/lib/corvane/modules/corvane-cli-draw.so$' "$tmp/files" ||
  { echo "FAIL: the package lacks the drawing module"; exit 1; }
echo "PASS: $(basename "$deb") from a fresh clone of $commit"
