#!/usr/bin/env bash
# Runs every libFuzzer harness of the fuzz build for SECONDS seconds each (default 60), one after the
# other, and prints per harness the inputs it ran and what it found. Each harness starts from its seed
# corpus and saved regression inputs; what it learns goes to a scratch corpus under build/fuzz, and each
# finding (crash, leak, time-out) to build/fuzz/findings/<name>/. Exits 1 when anything was found.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build=build/fuzz
found_any=0
for harness in "$build"/fuzz/fuzz_*; do
    [ -x "$harness" ] || continue
    name="$(basename "$harness")"
    name="${name#fuzz_}"
    work="$build/fuzz-corpus/$name"
    findings="$build/findings/$name"
    mkdir -p "$work" "$findings"
    log="$build/findings/$name.log"
    LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0" \
        "$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$findings/" "$work" "fuzz/corpus/$name" "fuzz/regressions/$name" >"$log" 2>&1
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)"
    count="$(find "$findings" -type f | wc -l)"
    if [ "$count" -gt 0 ]; then
        found_any=1
        echo "$name: ${runs:-?} inputs, $count finding(s) in $findings (log $log)"
    else
        echo "$name: ${runs:-?} inputs, nothing found"
    fi
done
exit "$found_any"
