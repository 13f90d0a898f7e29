#!/usr/bin/env bash
# Writes damaged values (integer limits, below 0, wrong types, over-long or broken ball strings and lists,
# dates in the future) into fresh data directories through the script driver and plays autoplay on each
# in the sanitizer build. Prints "stored-state campaign: K of N rounds play on"; fails unless all do.
# Builds the sanitize preset first. Extra options go to scripts/stored_state_campaign.py (--help).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset sanitize > /dev/null
cmake --build --preset sanitize --target velmoor > /dev/null
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
export LP_NUM_THREADS=0
exec python3 scripts/stored_state_campaign.py --binary build/sanitize/app/velmoor "$@"
