#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the README's pictures in docs/pictures/ from the program itself, so that they show what it
# shows now: the desktop windows from their own widgets under Qt's offscreen platform, and the page
# on a phone in headless chromium. Builds what it needs first.
#   scripts/pictures.sh [--no-page]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/docs/pictures"
page=1
case ${1:-} in
  --no-page) page=0 ;;
  "") ;;
  *) echo "usage: scripts/pictures.sh [--no-page]" >&2; exit 2 ;;
esac
mkdir -p "$out"

"$root/scripts/setup.sh"
cmake --build "$root/build/dev" --target readme_pictures
QT_QPA_PLATFORM=offscreen "$root/build/dev/tests/readme_pictures" "$out"

if ((page)); then
  cmake --preset web -S "$root" >/dev/null
  cmake --build "$root/build/web"
  node "$root/scripts/page-picture.mjs" "$root/build/web/site" "$out/page-phone.png"
fi
ls -l "$out"
