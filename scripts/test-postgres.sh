#!/usr/bin/env bash
# A throwaway PostgreSQL on loopback in a folder, for the leaderboard server's tests and load runs.
#   scripts/test-postgres.sh start DIR    initdb in DIR, start on a free port of 127.0.0.1, print the URL
#   scripts/test-postgres.sh stop DIR     stop it (the folder is the caller's to remove)
# Exits 77 when no PostgreSQL binaries are installed (scripts/setup.sh installs them).
set -euo pipefail
cmd=${1:?start or stop}
dir=${2:?folder}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
  echo "test-postgres: no PostgreSQL binaries (install the postgresql package: scripts/setup.sh)" >&2
  exit 77
fi
# PostgreSQL refuses to run as root: then it runs as the package's postgres user.
as=()
if [ "$(id -u)" -eq 0 ]; then as=(runuser -u postgres --); fi
case "$cmd" in
start)
  mkdir -p "$dir"
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres "$dir"
    chmod o+x "$(dirname "$dir")" # a private temp folder: postgres must pass through it
  fi
  "${as[@]}" "$bin/initdb" -D "$dir/data" -A trust -U lb --no-sync -E UTF8 >"$dir/initdb.log" 2>&1
  for attempt in 1 2 3 4 5 6 7 8; do
    port=$((20000 + RANDOM % 20000))
    if "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
         -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c max_connections=300" start >/dev/null 2>&1; then
      "${as[@]}" "$bin/createdb" -h 127.0.0.1 -p "$port" -U lb leaderboard
      echo "postgresql://lb@127.0.0.1:$port/leaderboard"
      exit 0
    fi
  done
  echo "test-postgres: PostgreSQL did not start (see $dir/server.log)" >&2
  exit 1
  ;;
stop)
  if [ -d "$dir/data" ]; then "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true; fi
  ;;
*)
  echo "test-postgres: start or stop" >&2
  exit 2
  ;;
esac
