#!/usr/bin/env bash
# Runs a command on a private Xvfb server. Unlike xvfb-run the server picks a
# free display itself, never resets when its last client leaves and needs no
# cookie file: under xvfb-run a GUI test of the parallel suite now and then
# could not connect, and the cookie folder's clean-up failed the whole run.
set -euo pipefail

ready=$(mktemp /tmp/zo-xvfb.XXXXXX)
# The server's own messages are kept apart and shown only when it fails to start.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$ready" 2>"$ready.log" &
server=$!
stop_server() {
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -f "$ready" "$ready.log"
}
trap stop_server EXIT

give_up() {
  echo "with-xvfb: $1" >&2
  cat "$ready.log" >&2
  exit 1
}
for _ in $(seq 1 100); do
  [ -s "$ready" ] && break
  kill -0 "$server" 2>/dev/null || give_up "Xvfb did not start"
  sleep 0.1
done
[ -s "$ready" ] || give_up "Xvfb gave no display within 10 s"

export DISPLAY=":$(head -n 1 "$ready")"
unset XAUTHORITY
"$@"
