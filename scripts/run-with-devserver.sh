#!/usr/bin/env bash
# Plays the game against the local development server: starts velmoor-devserver on 127.0.0.1:8765 (the
# address of the shipped settings), waits until its port answers, runs the game with the arguments given,
# and stops the server when the game ends, also on Ctrl-C. Builds nothing (`make run-dev` builds first).
#
#   scripts/run-with-devserver.sh [--db FILE] [game args...]
#
# The server's store is FILE, or devserver.db in the game's data directory (--data-dir DIR among the game's
# arguments, else $XDG_DATA_HOME/velmoor). Without a display and without arguments the game plays a minute
# of headless autoplay, as `make run` does. VELMOOR_DEVSERVER_PORT=N serves on another port and points the
# game's address settings there through their environment variables (the switch page's address comes from
# the configuration table "config" and keeps its port).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
server="$root/build/default/tools/devserver/velmoor-devserver"
game="$root/build/default/app/velmoor"
port="${VELMOOR_DEVSERVER_PORT:-8765}"
if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
    echo "run-with-devserver: VELMOOR_DEVSERVER_PORT must be a port, not \"$port\"" >&2
    exit 2
fi
if [ "$port" != 8765 ]; then
    base="http://127.0.0.1:$port"
    export VELMOOR_RESOURCEURL="$base/config/" VELMOOR_EXCHANGEURL="$base/cash.html?"
    export VELMOOR_MARKETACTIVITYURL="$base/Prod/marketingActivity/" VELMOOR_PLATFORMSWITCHURL="$base/index.html?a="
    export VELMOOR_MARKETURL="$base"
fi

for program in "$server" "$game"; do
    if [ ! -x "$program" ]; then
        echo "run-with-devserver: $program is not built (run: make build)" >&2
        exit 1
    fi
done

db=""
if [ "${1:-}" = "--db" ]; then
    if [ $# -lt 2 ]; then
        echo "run-with-devserver: --db needs a file" >&2
        exit 2
    fi
    db="$2"
    shift 2
fi
if [ -z "$db" ]; then
    data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/velmoor"
    args=("$@")
    for ((i = 0; i < ${#args[@]}; i++)); do
        if [ "${args[$i]}" = "--data-dir" ] && [ $((i + 1)) -lt ${#args[@]} ]; then
            data_dir="${args[$((i + 1))]}"
        fi
    done
    db="$data_dir/devserver.db"
fi
mkdir -p "$(dirname "$db")"

if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    echo "run-with-devserver: port $port is already in use (another server still running?)" >&2
    exit 1
fi

"$server" --port "$port" --db "$db" &
server_pid=$!

stop_server() {
    if kill -0 "$server_pid" 2>/dev/null; then
        kill -TERM "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
}
trap stop_server EXIT
trap 'stop_server; exit 130' INT
trap 'stop_server; exit 143' TERM

# Up to 10 s for the port to answer; a server that exits (a port it cannot have) ends the wait at once.
for _ in $(seq 100); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
        break
    fi
    if ! kill -0 "$server_pid" 2>/dev/null; then
        echo "run-with-devserver: the development server did not start" >&2
        exit 1
    fi
    sleep 0.1
done
if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    echo "run-with-devserver: the development server does not answer on port $port" >&2
    exit 1
fi

if [ $# -eq 0 ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "no display: playing a minute of headless autoplay"
    set -- --headless --autoplay --seconds 60
fi
status=0
"$game" "$@" || status=$?
exit "$status"
