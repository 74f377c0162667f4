#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: built by scripts/package.sh, its control fields and contents checked, then
# unpacked and run from the unpacked tree on the system's own libraries and plug-ins only.
#   package_test.sh BUILD_DIR DATA_DIR        exit 77 when a tool is missing
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/installed_checks.sh"
build=$1
DATA=$2
need_tools cmake cpack dpkg-deb dpkg-shlibdeps dpkg-query readelf desktop-file-validate appstreamcli \
  update-mime-database update-desktop-database timeout man zcat lintian

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
deb=$("$here/../scripts/package.sh" "$build" "$tmp/out") || fail "scripts/package.sh"
[[ -f "$deb" ]] || fail "no package was made"

[[ $(dpkg-deb -f "$deb" Package) == corvane ]] || fail "package name"
[[ $(dpkg-deb -f "$deb" Architecture) == $(dpkg --print-architecture) ]] || fail "architecture"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
# What a fresh Debian 12 needs beyond the base system: the Qt 6 libraries the programs link, the SVG
# plug-ins of the icon, the platform plug-ins, the fonts of the window and the modules' digest.
for pkg in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6charts6 libqt6svg6 \
  qt6-qpa-plugins fonts-liberation libc6 libstdc++6 libnettle8; do
  grep -qxF "$pkg" <<<"$names" || fail "Depends lacks $pkg"
done
# Every versioned dependency is met by the Debian 12 packages of this machine.
while read -r pkg op version; do
  have=$(dpkg-query -W -f='${Version}' "$pkg" 2>/dev/null) || fail "$pkg is not a package of this system"
  dpkg --compare-versions "$have" "${op/>=/ge}" "$version" || fail "$pkg $have does not meet $op $version"
done < <(tr ',' '\n' <<<"$depends" | sed -n 's/^ *\([^ ]*\) (\([<>=]*\) \(.*\))$/\1 \2 \3/p')

# Exactly these files, owned by root; dpkg's triggers on these folders refresh the caches.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort >"$tmp/files"
cat >"$tmp/expected" <<'LIST'
./usr/bin/corvane
./usr/bin/corvane-cli
./usr/lib/corvane/modules/corvane-cli-draw.so
./usr/lib/corvane/modules/corvane-draw.so
./usr/share/applications/org.corvane.Corvane.desktop
./usr/share/corvane/corvane.html
./usr/share/doc/corvane/changelog.Debian.gz
./usr/share/doc/corvane/copyright
./usr/share/icons/hicolor/128x128/apps/org.corvane.Corvane.png
./usr/share/icons/hicolor/16x16/apps/org.corvane.Corvane.png
./usr/share/icons/hicolor/256x256/apps/org.corvane.Corvane.png
./usr/share/icons/hicolor/32x32/apps/org.corvane.Corvane.png
./usr/share/icons/hicolor/48x48/apps/org.corvane.Corvane.png
./usr/share/icons/hicolor/64x64/apps/org.corvane.Corvane.png
./usr/share/icons/hicolor/scalable/apps/org.corvane.Corvane.svg
./usr/share/lintian/overrides/corvane
./usr/share/man/man1/corvane-cli.1.gz
./usr/share/man/man1/corvane.1.gz
./usr/share/metainfo/org.corvane.Corvane.metainfo.xml
./usr/share/mime/packages/org.corvane.Corvane.mime.xml
LIST
if [[ -d "$build/python/corvane" ]]; then
  python=./usr/lib/python3/dist-packages/corvane
  printf '%s\n' "$python"/{__init__.py,__init__.pyi,_show.py,dask.py,dask.pyi,py.typed} \
    "$python/$(basename "$(compgen -G "$build/python/corvane/_corvane.cpython-*.so")")" >>"$tmp/expected"
  sort -o "$tmp/expected" "$tmp/expected"
  # The python3 the module is built for, and no other.
  grep -qE '(^|, )python3 \(>= 3\.[0-9]+~\), python3 \(<< 3\.[0-9]+\)' <<<"$depends" || fail "Depends lacks python3"
fi
diff -u "$tmp/expected" "$tmp/files" || fail "the package holds other files"
if dpkg-deb -c "$deb" | awk '{print $2}' | grep -qv '^root/root$'; then fail "files not owned by root"; fi

# Debian's own checks of a package: no error and no warning (the info shown for the record).
lintian --info --fail-on error,warning "$deb" || fail "lintian finds errors or warnings in the package"
# The changelog's newest entry is this package, and its maintainer the package's.
dpkg-deb -x "$deb" "$tmp/root"
zcat "$tmp/root/usr/share/doc/corvane/changelog.Debian.gz" >"$tmp/changelog"
version=$(dpkg-deb -f "$deb" Version)
head -n 1 "$tmp/changelog" | grep -qF "corvane ($version) " || fail "the changelog does not begin with $version"
grep -m 1 '^ -- ' "$tmp/changelog" | grep -qF -- " -- $(dpkg-deb -f "$deb" Maintainer)  " ||
  fail "the changelog's maintainer is not the package's"
for f in corvane corvane-cli; do
  readelf -S "$tmp/root/usr/bin/$f" | grep -q '\.debug_info' && fail "usr/bin/$f is not stripped"
done
check_tree "$tmp/root/usr"
# The software-centre entry against the launcher entry it names, as a software centre reads them.
appstreamcli validate-tree --no-net "$tmp/root" || fail "appstreamcli validate-tree"
check_desktop_files "$tmp/root/usr" "$tmp"
check_programs "$tmp/root/usr" "$tmp"
check_manuals "$tmp/root/usr" "$tmp"
if [[ -d "$build/python/corvane" ]]; then
  check_python "$tmp/root/usr"
  check_wheel "$here/.." "$tmp"
fi
echo "PASS: $(basename "$deb")"
