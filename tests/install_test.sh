#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed tree: cmake --install into a temporary prefix, moved elsewhere afterwards (nothing
# may point back at the build or the first prefix), then checked as a desktop and a user see it.
#   install_test.sh BUILD_DIR DATA_DIR        exit 77 when a tool is missing
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/installed_checks.sh"
build=$1
DATA=$2
need_tools cmake readelf desktop-file-validate appstreamcli update-mime-database update-desktop-database timeout man zcat

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/first" >/dev/null || fail "cmake --install"
mv "$tmp/first" "$tmp/moved"
prefix="$tmp/moved"

check_tree "$prefix"
check_desktop_files "$prefix" "$tmp"
check_programs "$prefix" "$tmp"
check_manuals "$prefix" "$tmp"
if [[ -d "$build/python/corvane" ]]; then check_python "$prefix"; fi
echo "PASS: installed tree in $prefix"
