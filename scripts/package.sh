#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of Corvane (the desktop program, corvane-cli, the Python module, the
# desktop entry, icons, file type, help, manual pages, copyright and changelog) and prints its path.
#   scripts/package.sh [BUILD_DIR [OUT_DIR]]
# BUILD_DIR defaults to build/release (configured and built here when missing); OUT_DIR to BUILD_DIR.
# dpkg's triggers refresh the MIME, desktop and icon caches when the package is installed, so the
# package has no maintainer scripts of its own.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/release}"
out="${2:-$build}"
if [[ ! -f "$build/CPackConfig.cmake" ]]; then
  [[ $# -eq 0 ]] || { echo "package.sh: $build is not a configured build folder" >&2; exit 2; }
  cmake --preset release -S "$root" >/dev/null
fi
# Everything the package installs (the programs, the drawing module, the Python module, manual
# pages, changelog) is built by the default target.
cmake --build "$build" >/dev/null
mkdir -p "$out"
log="$out/cpack.log"
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
rm -rf "$out/_CPack_Packages"
sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' "$log"
