#!/usr/bin/env bash
# Runs a command against a private PostgreSQL cluster on loopback: initdb into
# a temporary folder, start on a free port, run, stop and remove the cluster.
# The command finds the server through ZO_PG_HOST, ZO_PG_PORT and ZO_PG_USER.
set -euo pipefail

bindir=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
cluster=$(mktemp -d /tmp/zo-pg.XXXXXX)
port=$(( 40000 + RANDOM % 20000 ))

as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  chown postgres: "$cluster"
  as_owner=(runuser -u postgres --)
fi

stop_cluster() {
  "${as_owner[@]}" "$bindir/pg_ctl" -D "$cluster/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$cluster"
}
trap stop_cluster EXIT

"${as_owner[@]}" "$bindir/initdb" -D "$cluster/data" -U zo --auth=trust -E UTF8 --locale=C.UTF-8 >"$cluster/initdb.log"
"${as_owner[@]}" "$bindir/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w \
  -o "-h 127.0.0.1 -p $port -k $cluster" start >/dev/null

export ZO_PG_HOST=127.0.0.1 ZO_PG_PORT=$port ZO_PG_USER=zo
"$@"
