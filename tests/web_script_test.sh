#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/web.sh serves the built site on the loopback interface at the port asked for, the
# module with its type, and refuses a port that is none.
#   web_script_test.sh SCRIPT SITE_DIR     (77 when the web edition is not built)
set -uo pipefail
script=$1
site=$2
[[ -f $site/index.html && -f $site/corvane.wasm ]] || { echo "SKIP: no web build in $site"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }

for bad in 0 65536 abc ""; do
  "$script" --no-build --port "$bad" >/dev/null 2>&1
  [[ $? == 2 ]] || fail "--port '$bad' was not refused with status 2"
done

port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
log=$(mktemp)
"$script" --no-build --port "$port" >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$log"' EXIT
url="http://127.0.0.1:$port/"
for _ in $(seq 50); do
  grep -qF "$url" "$log" && /usr/bin/python3 -c "import urllib.request; urllib.request.urlopen('$url')" 2>/dev/null && break
  sleep 0.1
done
grep -qF "$url" "$log" || fail "the URL was not printed: $(cat "$log")"
/usr/bin/python3 - "$url" "$site" <<'PY' || exit 1
import sys, urllib.request
url, site = sys.argv[1], sys.argv[2]
for name, kind in [("", "text/html"), ("corvane.js", "text/javascript"), ("corvane.wasm", "application/wasm")]:
    with urllib.request.urlopen(url + name) as r:
        body = r.read()
        if r.headers.get_content_type() != kind:
            sys.exit(f"FAIL: {name or 'the page'} served as {r.headers.get_content_type()}, not {kind}")
        if body != open(f"{site}/{name or 'index.html'}", "rb").read():
            sys.exit(f"FAIL: {name or 'the page'} is not the built file")
# Compressed for a browser that takes it, and asked again cheaply: 304 while it is the same file.
import gzip, urllib.error
request = urllib.request.Request(url + "corvane.wasm", headers={"Accept-Encoding": "gzip"})
with urllib.request.urlopen(request) as r:
    tag, body = r.headers["ETag"], r.read()
    if r.headers["Content-Encoding"] != "gzip" or gzip.decompress(body) != open(f"{site}/corvane.wasm", "rb").read():
        sys.exit("FAIL: the module is not served gzip-compressed")
    if "no-cache" not in r.headers["Cache-Control"] or not tag:
        sys.exit(f"FAIL: cache headers {r.headers['Cache-Control']!r}, ETag {tag!r}")
try:
    urllib.request.urlopen(urllib.request.Request(url + "corvane.wasm", headers={"If-None-Match": tag}))
    sys.exit("FAIL: an unchanged file was sent again")
except urllib.error.HTTPError as e:
    if e.code != 304:
        sys.exit(f"FAIL: status {e.code} for an unchanged file")
PY
echo "PASS"
