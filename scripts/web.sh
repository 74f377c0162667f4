#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the web edition and serves it on http://127.0.0.1:PORT until interrupted.
#   scripts/web.sh [--port PORT] [--no-build]     (default port 8620; --no-build serves what is built)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
usage() { echo "usage: scripts/web.sh [--port PORT] [--no-build]" >&2; }

port=8620
build=1
while (($#)); do
  case $1 in
    --no-build) build=0; shift ;;
    --port) [[ $# -ge 2 ]] || { usage; exit 2; }; port=$2; shift 2 ;;
    --port=*) port=${1#--port=}; shift ;;
    -h|--help) usage; exit 0 ;;
    *) usage; exit 2 ;;
  esac
done
if ! [[ $port =~ ^[0-9]+$ ]] || ((port < 1 || port > 65535)); then
  echo "scripts/web.sh: the port is a number from 1 to 65535, not '$port'" >&2
  exit 2
fi

site="$root/build/web/site"
if ((build)); then
  "$root/scripts/setup.sh"
  cmake --preset web -S "$root" >/dev/null
  cmake --build "$root/build/web"
elif [[ ! -f $site/index.html ]]; then
  echo "scripts/web.sh: nothing built in $site: run it without --no-build" >&2
  exit 2
fi
# The project's own server: static files on the loopback interface, compressed, with ETags.
exec node "$root/web/page/serve.mjs" "$site" "$port"
