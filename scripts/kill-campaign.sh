#!/usr/bin/env bash
# Kills headless autoplay at random moments N times (default 100) on one data directory and checks each
# restart: the store's integrity, balances within their caps, readable balls and record files, an exact
# restore, and play going on. Prints "kill campaign: K of N restarts consistent"; fails unless K = N.
# Builds the default preset first. Extra options go to scripts/kill_campaign.py (--help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-100}"
shift || true
cmake --preset default > /dev/null
cmake --build --preset default --target velmoor > /dev/null
exec python3 scripts/kill_campaign.py "$rounds" --binary build/default/app/velmoor "$@"
