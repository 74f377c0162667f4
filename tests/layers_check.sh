#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails on an #include that crosses a layer the wrong way, or on files that include each other:
#   layers_check.sh SOURCE_DIR QT_INCLUDE_DIR
# Every folder of sources must be one the check knows. The engine (the hydraulics), the form above it, the messages and the files core include no Qt
# and no higher layer; files, report and
# the analysis windows include nothing of the main window; the report and the headless program nothing that needs
# widgets. A folder inside a layer with a CMakeLists.txt of its own is a layer of its own, named by
# its path (files/qt).
set -uo pipefail
src=$1
qt=$2
status=0

# Headers of the Qt modules that need a widgets application.
declare -A widgetsHeader=()
for module in QtWidgets QtPrintSupport QtCharts QtSvgWidgets QtOpenGLWidgets; do
  [[ -d "$qt/$module" ]] || continue
  for header in "$qt/$module"/*; do widgetsHeader[$(basename "$header")]=$module; done
done
if ((${#widgetsHeader[@]} == 0)); then
  echo "no Qt widgets headers under $qt" >&2
  exit 2
fi

# check FOLDER QT (none, gui) ALLOWED_FOLDERS...
check() {
  local folder=$1 qtLevel=$2
  shift 2
  local allowed=" $folder $* "
  local file line target
  while IFS= read -r -d '' file; do
    while IFS= read -r line; do
      if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)/[^/\"]+\" ]]; then
        target=${BASH_REMATCH[1]}
        if [[ $allowed != *" $target "* ]]; then
          echo "${file#"$src"/}: $folder may not include $target/: $line"
          status=1
        fi
      elif [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<(Q[A-Za-z0-9_]*)(/([A-Za-z0-9_]+))? ]]; then
        local name=${BASH_REMATCH[1]} sub=${BASH_REMATCH[3]}
        if [[ $qtLevel == none ]]; then
          echo "${file#"$src"/}: $folder includes no Qt: $line"
          status=1
        elif [[ $qtLevel == gui ]] && { [[ -n ${widgetsHeader[$name]:-} ]] || [[ -n $sub && -d "$qt/$name" &&
               $name =~ ^Qt(Widgets|PrintSupport|Charts|SvgWidgets|OpenGLWidgets)$ ]]; }; then
          echo "${file#"$src"/}: $folder includes nothing that needs widgets: $line"
          status=1
        fi
      fi
    done <"$file"
  done < <(find "$src/$folder" \( -path "$src/$folder/*" -type d -exec test -e "{}/CMakeLists.txt" \; -prune \) -o \
              -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
}

check messages none
check engine none messages
check form none engine messages
check files none form engine messages
check files/qt gui form engine messages files
check report gui form engine messages files
check outputs none form engine messages files
check cli gui outputs form engine messages files report
check web none cli outputs form engine messages files
check widgets any messages
check windows any widgets report form engine messages files files/qt
check python none outputs form engine messages files
check ui any windows widgets report files files/qt form engine messages

# Every folder of sources is a layer the check knows: a new one is named above, with what it may
# include, before its first file is built. Tests, benchmarks and the build's own helpers are not layers.
known=" messages engine form files report outputs cli web widgets windows python ui tests bench cmake "
while IFS= read -r -d '' dir; do
  name=${dir#"$src"/}
  if [[ $known != *" $name "* ]]; then
    echo "$name/: a folder of sources that the layering check does not know"
    status=1
  fi
done < <(find "$src" -mindepth 1 -maxdepth 1 -type d \( -name build -o -name node_modules -o -name '.?*' \) -prune -o \
              -type d -exec sh -c 'find "$1" \( -name node_modules -o -name build \) -prune -o -type f \( -name "*.h" -o -name "*.cpp" \) -print -quit | grep -q .' _ {} \; -print0)

# A file and its header are one unit; units whose includes form a loop cannot be understood or
# built one at a time, so any loop between them fails too.
unitEdges=$(
  find "$src" \( -name build -o -name node_modules -o -name '.?*' \) -prune -o \
       -type f \( -name '*.h' -o -name '*.cpp' \) -print | sort | while IFS= read -r file; do
    unit=${file#"$src"/}
    unit=${unit%.*}
    echo "$unit $unit"
    while IFS= read -r line; do
      if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\.(h|cpp)\" ]]; then
        target=${BASH_REMATCH[1]}
        [[ $target != "$unit" && -f "$src/$target.${BASH_REMATCH[2]}" ]] && echo "$target $unit"
      fi
    done <"$file"
  done
)
if ! loops=$(tsort <<<"$unitEdges" 2>&1 >/dev/null) || [[ -n $loops ]]; then
  echo "files whose includes form a loop:"
  sed -n '/input contains a loop/d; s/^tsort: /  /p' <<<"$loops"
  status=1
fi

[[ $status == 0 ]] && echo "PASS: every include stays within its layer"
exit $status
