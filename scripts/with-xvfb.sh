#!/usr/bin/env bash
# Runs a command on a private Xvfb server. Unlike xvfb-run the server picks a
# free display itself, never resets when its last client leaves and needs no
# cookie file: under xvfb-run a GUI test of the parallel suite now and then
# could not connect, and the cookie folder's clean-up failed the whole run.
set -euo pipefail

ready=$(mktemp /tmp/zo-xvfb.XXXXXX)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$ready" 2>/dev/null &
server=$!
stop_server() {
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -f "$ready"
}
trap stop_server EXIT

for _ in $(seq 1 100); do
  [ -s "$ready" ] && break
  kill -0 "$server" 2>/dev/null || { echo "with-xvfb: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$ready" ] || { echo "with-xvfb: Xvfb gave no display within 10 s" >&2; exit 1; }

export DISPLAY=":$(head -n 1 "$ready")"
unset XAUTHORITY
"$@"
