# SPDX-License-Identifier: GPL-3.0-or-later
# Checks of an installed Corvane tree, shared by install_test.sh and package_test.sh (sourced).
# Each function takes the prefix (the folder holding bin/ and share/) and fails the test on a fault.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

skip() {
  echo "SKIP: $*"
  exit 77
}

need_tools() {
  local tool
  for tool in "$@"; do command -v "$tool" >/dev/null || skip "$tool is missing"; done
}

# What the tree must hold, and nothing of the build that made it.
check_tree() {
  local prefix=$1 f
  for f in bin/corvane bin/corvane-cli share/corvane/corvane.html \
    share/applications/org.corvane.Corvane.desktop share/metainfo/org.corvane.Corvane.metainfo.xml \
    share/mime/packages/org.corvane.Corvane.mime.xml share/icons/hicolor/scalable/apps/org.corvane.Corvane.svg \
    share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/org.corvane.Corvane.png \
    share/doc/corvane/copyright share/doc/corvane/changelog.Debian.gz \
    share/man/man1/corvane.1.gz share/man/man1/corvane-cli.1.gz; do
    [[ -f "$prefix/$f" ]] || fail "$f is not installed"
  done
  for f in corvane corvane-cli; do
    [[ -x "$prefix/bin/$f" ]] || fail "bin/$f is not executable"
    if readelf -d "$prefix/bin/$f" | grep -qE 'R(UN)?PATH'; then fail "bin/$f carries a library path"; fi
  done
  grep -qx 'License: GPL-3+' "$prefix/share/doc/corvane/copyright" || fail "the copyright file names no GPL-3+ licence"
  check_hardening "$prefix"
  check_drawing_module "$prefix"
}

# The window starts on Qt Widgets alone: the plot, long section, rating and jump windows and the
# printing are a module it loads from lib/corvane/modules/ on first use, whose libraries resolve.
check_drawing_module() {
  local prefix=$1 module="$1/lib/corvane/modules/corvane-draw.so"
  [[ -f $module ]] || fail "lib/corvane/modules/corvane-draw.so is not installed"
  if readelf -d "$prefix/bin/corvane" | grep -E 'NEEDED.*Qt6(Charts|Svg|PrintSupport|OpenGL)'; then
    fail "bin/corvane links what only the drawing module needs"
  fi
  readelf --dyn-syms -W "$module" | grep ' corvane_drawing_commands$' >/dev/null || fail "corvane-draw.so has no entry"
  if ldd "$module" | grep -q 'not found'; then ldd "$module" >&2; fail "corvane-draw.so needs a missing library"; fi
}

# Debian's hardening: a position-independent program whose relocations are resolved at start and
# then read-only, its functions guarded by the stack protector.
check_hardening() {
  local prefix=$1 f
  for f in corvane corvane-cli; do
    local program="$prefix/bin/$f" header segments dynamic symbols
    header=$(readelf -h "$program") segments=$(readelf -lW "$program") dynamic=$(readelf -d "$program")
    symbols=$(readelf --dyn-syms -W "$program")
    grep -qE 'Type: +DYN' <<<"$header" || fail "bin/$f is not position-independent"
    grep -q GNU_RELRO <<<"$segments" || fail "bin/$f has no read-only relocations"
    grep -qE 'FLAGS.*(BIND_NOW| NOW)' <<<"$dynamic" || fail "bin/$f is not bound at start"
    grep -q ' __stack_chk_fail' <<<"$symbols" || fail "bin/$f has no stack protector"
  done
}

# The manual pages read without a warning from man and name every option the programs' --help
# names (compared on the page's source, where a dash is written \-).
check_manuals() {
  local prefix=$1 tmp=$2 f option
  for f in corvane corvane-cli; do
    local page="$prefix/share/man/man1/$f.1.gz"
    LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" >/dev/null \
      2>"$tmp/man.log" || fail "man cannot read $f.1"
    [[ ! -s "$tmp/man.log" ]] || { cat "$tmp/man.log" >&2; fail "man warns about $f.1"; }
    env -u LD_LIBRARY_PATH -u QT_PLUGIN_PATH QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$tmp/run" \
      timeout 60 "$prefix/bin/$f" --help >"$tmp/help.txt" 2>&1 || fail "$f --help"
    zcat "$page" | sed 's/\\-/-/g' >"$tmp/page.txt"
    while read -r option; do
      grep -qE -- "(^|[^a-z0-9-])$option([^a-z0-9-]|\$)" "$tmp/page.txt" || fail "$f.1 does not describe $option"
    done < <(grep -oE -- '(^|[][ ,|(])(-[a-zA-Z]|--[a-z][a-z0-9-]*)' "$tmp/help.txt" | grep -oE -- '-.*' | sort -u)
  done
}

# The launcher entry, the software-centre entry and the file type, as a desktop reads them.
check_desktop_files() {
  local prefix=$1 tmp=$2
  local share="$prefix/share" desktop="$prefix/share/applications/org.corvane.Corvane.desktop"
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
  appstreamcli validate --no-net "$share/metainfo/org.corvane.Corvane.metainfo.xml" || fail "appstreamcli validate"
  grep -qx 'Exec=corvane %f' "$desktop" || fail "the entry does not start corvane with one file"
  grep -qx 'Icon=org.corvane.Corvane' "$desktop" || fail "the entry's icon is not the installed one"

  # A copy of the MIME database, so that the tree itself stays as installed.
  mkdir -p "$tmp/xdg"
  cp -r "$share/mime" "$share/applications" "$tmp/xdg/"
  XDG_DATA_DIRS="$tmp/xdg" update-mime-database "$tmp/xdg/mime" || fail "update-mime-database"
  grep -qE '^[0-9]+:application/x-corvane-profile:\*\.flo$' "$tmp/xdg/mime/globs2" || fail "*.flo is not in globs2"
  grep -q 'Corvane flow profile' "$tmp/xdg/mime/application/x-corvane-profile.xml" || fail "no comment for the type"
  update-desktop-database "$tmp/xdg/applications" || fail "update-desktop-database"
  grep -qx 'application/x-corvane-profile=org.corvane.Corvane.desktop;' "$tmp/xdg/applications/mimeinfo.cache" ||
    fail "the entry is not registered for the type"

  # How a file manager resolves it (xdg-mime asks GIO when told it runs under GNOME).
  if command -v xdg-mime >/dev/null && command -v gio >/dev/null; then
    cp "$DATA/trapezoid.flo" "$tmp/Some Profile.flo"
    local type app
    type=$(XDG_CURRENT_DESKTOP=GNOME XDG_DATA_HOME="$tmp/none" XDG_DATA_DIRS="$tmp/xdg:/usr/share" \
      xdg-mime query filetype "$tmp/Some Profile.flo")
    [[ "$type" == application/x-corvane-profile ]] || fail "a .flo file resolves to '$type'"
    app=$(XDG_CURRENT_DESKTOP=GNOME XDG_DATA_HOME="$tmp/none" XDG_DATA_DIRS="$tmp/xdg:/usr/share" \
      xdg-mime query default application/x-corvane-profile)
    [[ "$app" == org.corvane.Corvane.desktop ]] || fail "a .flo file opens with '$app'"
  else
    echo "note: xdg-mime or gio missing, the glob was checked in globs2 only"
  fi
}

# The programs start from the tree with nothing of the build around: the window finds its help file
# and opens the file it is given, the headless program computes the worked example.
check_programs() {
  local prefix=$1 tmp=$2
  local run=(env -u LD_LIBRARY_PATH -u QT_PLUGIN_PATH QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$tmp/run")
  mkdir -p -m 700 "$tmp/run"
  local log="$tmp/start.log"
  # The window runs until it is closed: it is ended once it has opened the file, or after a minute.
  "${run[@]}" QT_LOGGING_RULES='corvane.startup.info=true' "$prefix/bin/corvane" "$DATA/trapezoid.flo" 2>"$log" &
  local pid=$! tries=0
  until grep -qF "corvane.startup: opening" "$log"; do
    if ! kill -0 "$pid" 2>/dev/null; then cat "$log" >&2; fail "corvane ended before it opened its file"; fi
    if ((++tries > 600)); then kill "$pid"; cat "$log" >&2; fail "corvane did not open its file in a minute"; fi
    sleep 0.1
  done
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  grep -qxF "corvane.startup: help file $prefix/share/corvane/corvane.html found" "$log" ||
    { cat "$log" >&2; fail "corvane did not find its installed help file"; }
  grep -qxF "corvane.startup: opening $DATA/trapezoid.flo" "$log" ||
    { cat "$log" >&2; fail "corvane did not open the file it was given"; }

  local status=0
  "${run[@]}" timeout 60 "$prefix/bin/corvane" --bogus "$DATA/trapezoid.flo" >/dev/null 2>"$log" || status=$?
  [[ $status == 2 ]] && grep -q '^Usage:' "$log" || fail "an unknown option gives status $status"

  "${run[@]}" "$prefix/bin/corvane-cli" compute --shape trapezoidal --length 500 --discharge 500 --width 10 \
    --n 0.013 --slope 0.001 --side 2 --format json >"$tmp/worked.json" || fail "corvane-cli compute"
  cmp "$tmp/worked.json" "$DATA/worked-example.json" || fail "corvane-cli computes another worked example"
  # The report is drawn by the module installed under lib/corvane/, found from the program's place.
  "${run[@]}" "$prefix/bin/corvane-cli" open "$DATA/trapezoid.flo" --format pdf -o "$tmp/worked.pdf" ||
    fail "corvane-cli --format pdf"
  [[ $(head -c 5 "$tmp/worked.pdf") == %PDF- ]] || fail "corvane-cli --format pdf wrote no PDF"
}

# The module corvane where Debian's python3 finds packages (lib/python3/dist-packages), imported from
# there by that python3 and computing what corvane-cli computes.
check_python() {
  local prefix=$1
  local site="$prefix/lib/python3/dist-packages"
  local f
  for f in __init__.py __init__.pyi _show.py dask.py dask.pyi py.typed; do
    [[ -f "$site/corvane/$f" ]] || fail "corvane/$f is not installed"
  done
  compgen -G "$site/corvane/_corvane.cpython-*.so" >/dev/null || fail "the module's library is not installed"
  env -u LD_LIBRARY_PATH PYTHONPATH="$site" PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 - "$site" \
    "$DATA/worked-example.json" <<'PY' || fail "the installed module corvane"
import json, sys
import corvane
assert corvane.__file__.startswith(sys.argv[1]), corvane.__file__
p = corvane.compute(shape="trapezoidal", length=500, discharge=500, width=10, n=0.013, slope=0.001, side=2)
with open(sys.argv[2], encoding="utf-8") as f:
    assert p.texts == json.load(f), "the installed module computes another worked example"
PY
}

# The source as a Python package: `pip install --no-build-isolation .` into a virtual environment
# of Debian's python3, offline, with Debian's setuptools and wheel as the build backend, builds a
# wheel whose metadata names the project's version and whose module computes the worked example.
check_wheel() {
  local source=$1 tmp=$2
  /usr/bin/python3 -m venv --system-site-packages "$tmp/venv" || fail "python3 -m venv"
  (cd "$source" && env -u PYTHONPATH "$tmp/venv/bin/pip" install --no-build-isolation --no-index --quiet \
    --no-cache-dir .) >"$tmp/pip.log" 2>&1 || { cat "$tmp/pip.log" >&2; fail "pip install --no-build-isolation ."; }
  local version
  version=$(sed -n 's/^project(Corvane VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
  (cd "$tmp" && env -u PYTHONPATH PYTHONDONTWRITEBYTECODE=1 "$tmp/venv/bin/python" - "$tmp/venv" "$version" \
    "$DATA/worked-example.json") <<'PY' || fail "the module installed by pip"
import importlib.metadata, json, sys
import corvane
assert corvane.__file__.startswith(sys.argv[1]), corvane.__file__
assert importlib.metadata.version("corvane") == sys.argv[2] == corvane.__version__
files = {str(f) for f in importlib.metadata.files("corvane")}
assert {"corvane/__init__.pyi", "corvane/py.typed", "corvane/dask.py"} <= files, files
p = corvane.compute(shape="trapezoidal", length=500, discharge=500, width=10, n=0.013, slope=0.001, side=2)
with open(sys.argv[3], encoding="utf-8") as f:
    assert p.texts == json.load(f), "the module of the wheel computes another worked example"
PY
}
