#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Crafted profile files of long fields cost what an ordinary one does: 1 MiB cells are refused at
# once, and a 1 MiB title (a profile file holds one) opens, prints and draws in little memory.
#   cli_crafted_file_test.sh CLI DATA_DIR
set -uo pipefail
cli=$1
data=$2
status=0
fail() { echo "FAIL: $*"; status=1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The worked example's file with line N (3 the title, 10 the first row) made of what the command
# after it writes.
craft() {
  local line=$1 out=$2
  shift 2
  { head -n $((line - 1)) "$data/trapezoid.flo"; "$@"; printf '\r\n'; tail -n +$((line + 1)) "$data/trapezoid.flo"; } >"$out"
}
mebibyte() { head -c 1048000 /dev/zero | tr '\0' x; }
words() { yes word | head -c 1048000 | tr '\n' ' '; }
cells() { for i in 1 2 3 4 5 6 7; do mebibyte; [[ $i == 7 ]] || printf ,; done; }
craft 3 "$tmp/title.flo" mebibyte
craft 3 "$tmp/words.flo" words
craft 10 "$tmp/cells.flo" cells
[[ $(stat -c %s "$tmp/cells.flo") -gt 7000000 ]] || fail "the crafted file of long cells was not made"

# Peak memory (KB) of a run under a cap of 1 GiB of address space and 20 s.
peak() {
  (ulimit -v 1048576 && exec /usr/bin/time -f %M -o "$tmp/peak" timeout 20 "$@") >"$tmp/out" 2>"$tmp/err"
  echo "$? $(tail -n 1 "$tmp/peak")"
}
draws=$([[ -e $(dirname "$cli")/corvane-cli-draw.so ]] && echo yes)
for file in title words cells; do
  for format in text json pdf long-section-svg; do
    [[ $format == pdf || $format == long-section-svg ]] && [[ -z $draws ]] && continue
    output=()
    [[ $format == pdf || $format == long-section-svg ]] && output=(-o "$tmp/out.$format")
    read -r rc kb < <(peak "$cli" open "$tmp/$file.flo" --format $format "${output[@]}")
    if [[ $file == cells ]]; then
      [[ $rc == 1 ]] && cat "$tmp/out" "$tmp/err" | grep -q "File cannot be opened" || fail "$file.flo as $format: exit $rc"
    else
      [[ $rc == 0 ]] || fail "$file.flo as $format: exit $rc, $(head -c 300 "$tmp/err")"
    fi
    [[ $kb -lt 102400 ]] || fail "$file.flo as $format took $kb KB"
  done
done
# The title comes back whole where a file's bytes are written, cut only on the printed page.
"$cli" open "$tmp/title.flo" --format flo | cmp -s - "$tmp/title.flo" || fail "title.flo does not save as it was"
if [[ -n $draws ]] && command -v pdftotext >/dev/null; then
  "$cli" open "$tmp/words.flo" --format pdf -o "$tmp/words.pdf" 2>/dev/null
  pdftotext -layout "$tmp/words.pdf" "$tmp/words.txt"
  [[ $(grep -c '^ *word word' "$tmp/words.txt") == 3 ]] && grep -q '^word.*…$' "$tmp/words.txt" ||
    fail "the report does not wrap a long title onto three lines, the last cut: $(head -c 500 "$tmp/words.txt")"
  awk 'length > 200' "$tmp/words.txt" | grep -q . && fail "the report runs a line off the page"
fi

[[ $status == 0 ]] && echo "PASS: crafted files of long fields open, print and draw in bounded memory"
exit $status
